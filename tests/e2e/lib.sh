# Shared steps of the end-to-end scenarios, sourced by the scenario scripts.
#
# A scenario script calls e2e_enter first. Outside the test bed that checks
# the machine (root and network namespaces, or exit 77: skipped), brings the
# test bed up, runs the same script again inside the client namespace with a
# private keyring, and takes the test bed down when it ends, whatever the
# outcome. Inside, e2e_enter returns and the script runs its scenarios with
# the helpers below. Usage of a scenario script: SCRIPT [BUILD_DIR [ARGS...]]
# (ARGS reach the script's run inside the test bed after BUILD_DIR).
# shellcheck shell=bash

e2e_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
e2e_skip=77
NS_CLIENT=talvik-tb-client NS_INET=talvik-tb-inet NS_ROUTER=talvik-tb-router
CLIENT_ADDR=198.18.100.2
# The connectivity-check page, which also serves downloads (/bytes/N).
CHECK_ADDR=198.18.0.20

e2e_enter() {
    local script=$1 build
    build=$(cd "${2:-${TALVIK_BUILD_DIR:-$e2e_root/build}}" && pwd) || exit 1
    export TALVIK_BUILD_DIR=$build
    run=${TALVIK_TESTBED_DIR:-/run/talvik-testbed}
    cli="$build/src/talvik-cli"
    if [ -n "${TALVIK_E2E_INSIDE:-}" ]; then
        # shellcheck disable=SC1091
        . "$run/env"
        export TALVIK_HELPER_SOCKET TALVIK_DEPLOYMENT_FILE
        passed=0 failed=0
        return 0
    fi

    if [ "$(id -u)" -ne 0 ]; then
        echo "skipped: the test bed needs root"
        exit $e2e_skip
    fi
    local probe=talvik-e2e-probe-$$
    if ! ip netns add "$probe" 2> /dev/null; then
        echo "skipped: this kernel or container cannot make network namespaces"
        exit $e2e_skip
    fi
    ip netns del "$probe"

    trap '"$e2e_root/scripts/testbed" down > /dev/null 2>&1' EXIT
    trap 'exit 1' INT TERM
    local up_log
    up_log=$(mktemp)
    if ! "$e2e_root/scripts/testbed" up > "$up_log" 2>&1; then
        cat "$up_log"
        rm -f "$up_log"
        echo "FAIL the test bed did not come up"
        exit 1
    fi
    rm -f "$up_log"
    TALVIK_E2E_INSIDE=1 ip netns exec "$NS_CLIENT" \
        "$e2e_root/tests/integration/with_private_keyring.sh" "$script" "$build" "${@:3}"
    local code=$?
    [ "$code" -eq 0 ] || e2e_show_logs
    exit "$code"
}

# The test bed's logs, for a failed run.
e2e_show_logs() {
    local name
    for name in helper service; do
        echo "---- $name.log (last lines)"
        tail -n 30 "$run/$name.log" 2> /dev/null
    done
}

check() { # NAME COMMAND...: one verdict line
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
        echo "ok   $name"
    else
        failed=$((failed + 1))
        echo "FAIL $name"
    fi
}

e2e_finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}

wait_until() { # SECONDS COMMAND...: polls every 0.2 s, fails once the time is up
    local deadline=$((SECONDS + $1))
    shift
    until "$@" > /dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

holds_for() { # SECONDS COMMAND...: the command succeeds at every poll for that long
    local deadline=$((SECONDS + $1))
    shift
    while [ "$SECONDS" -lt "$deadline" ]; do
        "$@" > /dev/null 2>&1 || return 1
        sleep 0.5
    done
}

# Signs in with a new address and the code from the mailbox.
# The file the service "mails" an address's sign-in code to: it is named by
# the SHA-256 of the address.
mailbox_file() { # EMAIL
    echo "$run/mailbox/$(printf %s "$1" | sha256sum | cut -c1-64).txt"
}

sign_in() {
    local email mail
    email="e2e-$$-$RANDOM@example.test"
    mail=$(mailbox_file "$email")
    (wait_until 20 grep -q '^Code: ' "$mail" && sed -n 's/^Code: //p' "$mail") | "$cli" login "$email" > /dev/null 2> "$run/login.err"
}

# The address the public-IP echo sees, or nothing when it cannot be reached.
echo_ip() {
    curl -s --max-time 3 --cacert "$run/certs/ca.crt" --connect-to api.talvik.app:443:198.18.0.10:443 \
        "https://api.talvik.app/ip?format=json" | sed -n 's/.*"ip":"\([^"]*\)".*/\1/p'
}
echo_ip_is() { [ "$(echo_ip)" = "$1" ]; }
echo_unreachable() { [ -z "$(echo_ip)" ]; }
# Whether the check page (an "internet" address that is neither the backend
# nor a resolver) cannot be reached: what the kill switch holds back from
# everyone.
internet_unreachable() { ! curl -s --max-time 3 -o /dev/null "http://$CHECK_ADDR/"; }

node_address() { # node1 -> 198.18.1.10
    echo "198.18.${1#node}.10"
}

# talvik-cli connect ARGS... supervising in the background, one state per line
# in the file OUT; its pid in $supervisor.
supervise() { # OUT ARGS...
    local out=$1
    shift
    : > "$out"
    "$cli" connect --json "$@" > "$out" 2> "$out.err" &
    supervisor=$!
}

# The last state the supervisor printed is STATUS (and on NODE when given).
state_is() { # OUT STATUS [NODE]
    local line
    line=$(tail -n 1 "$1" 2> /dev/null)
    grep -q "\"status\":\"$2\"" <<< "$line" || return 1
    [ -z "${3:-}" ] || grep -q "\"node_id\":\"$3\"" <<< "$line"
}
current_node() { # OUT
    tail -n 1 "$1" | sed -n 's/.*"node_id":"\([^"]*\)".*/\1/p'
}
# Connected, and the node is known (a stage event may publish "connected"
# before the attempt has filled in its node).
on_a_node() { # OUT
    state_is "$1" connected && [ -n "$(current_node "$1")" ]
}

# Ends the supervisor as an interrupt does (it disconnects on the way out).
stop_supervisor() {
    kill -TERM "$supervisor" 2> /dev/null || return 0
    wait_until 30 bash -c "! kill -0 $supervisor"
    wait "$supervisor" 2> /dev/null
}

# The pid of the tunnel's WireGuard daemon for Talvik0, if it runs.
tunnel_daemon_pid() {
    local pid
    for pid in $(ip netns pids "$NS_CLIENT"); do
        if tr '\0' ' ' < "/proc/$pid/cmdline" 2> /dev/null \
            | grep -Eq '(^|/)(wireguard-go|amneziawg-go) .*Talvik0'; then
            echo "$pid"
            return 0
        fi
    done
    return 1
}

adapter_present() { ip link show Talvik0 > /dev/null 2>&1; }
rules_present() { nft list table inet talvik > /dev/null 2>&1; }
rule_present() { nft list table inet talvik 2> /dev/null | grep -q "comment \"$1\""; }

# The service's admin endpoint: METHOD PATH [JSON].
admin() {
    ip netns exec "$NS_INET" curl -s -f --max-time 5 -X "$1" \
        -H "X-Admin-Token: $(cat "$run/admin.token")" -H "Content-Type: application/json" \
        ${3:+--data "$3"} "http://127.0.0.1:8080$2" > /dev/null
}

# IPv6 neighbour and router discovery: it never leaves the link (no router
# forwards a hop limit of 255), and the kill switch lets it pass on purpose.
LINK_ONLY_ICMPV6='icmpv6 type { nd-router-solicit, nd-neighbor-solicit, nd-neighbor-advert } ip6 hoplimit 255'

# A counter on the router for every packet the client sends, except UDP to
# the nodes' WireGuard port, neighbour discovery and the client's own way to
# the backend under the kill switch (HTTPS to the service, DNS to its
# resolver: the test bed's helper.conf): what would be a leak while the
# tunnel is down.
count_leaks() {
    ip netns exec "$NS_ROUTER" nft -f - << NFT
table inet talvik_e2e {
    chain forward {
        type filter hook forward priority filter; policy accept;
        iifname "cl" udp dport 51820 return
        iifname "cl" ip daddr 198.18.0.10 tcp dport 443 return
        iifname "cl" ip daddr 1.1.1.1 meta l4proto { tcp, udp } th dport 53 return
        iifname "cl" counter comment "leak"
    }
    chain input {
        type filter hook input priority filter; policy accept;
        iifname "cl" $LINK_ONLY_ICMPV6 return
        iifname "cl" counter comment "leak"
    }
}
NFT
}
leaked_packets() {
    ip netns exec "$NS_ROUTER" nft list table inet talvik_e2e \
        | sed -n 's/.*counter packets \([0-9]*\) .*comment "leak".*/\1/p' | awk '{n += $1} END {print n + 0}'
}
