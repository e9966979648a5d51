#!/usr/bin/env bash
# The leak battery: with the kill switch and DNS leak protection on, the
# router counts every packet from the client that is not the tunnel's
# transport, while the client namespace sends the same vectors in a loop as
# root and as an unprivileged user: DNS over UDP and TCP to a resolver that is
# not allowed, ICMP echo, TCP and UDP to the "internet", over IPv4 and IPv6.
#
# States (each but disconnect starts from a fresh connection to the region
# and ends with the user's disconnect, after which nothing may be left):
#   connected    the tunnel is up
#   node-kill    the node in use goes (its WireGuard interface down, the
#                service marks it offline): held, then failed over to the
#                region's other node
#   client-kill  the supervising talvik-cli is killed (SIGKILL); a new status
#                reads the running tunnel and a new connect takes it over
#   reconnect    five connects to other regions in a row, each a new
#                talvik-cli beside the running tunnel; the packets of each
#                switch are listed apart (BUILD/tests/e2e/leaks/gaps.txt)
#   toggle       each protection flag switched off and on while connected,
#                then the tunnel restored after its daemon died
#   vault        the secret store locked mid-session, then the tunnel's
#                daemon dies (held, or restored: neither may leak)
#   helper-kill  the helper is killed (SIGKILL) and started again
#   disconnect   after the user's disconnect every vector reaches the router
#                (this row must be all non-zero: it proves the counting) and
#                gets its answers
#
# Columns: each vector as root/user; "other" is any further packet from the
# client outside the tunnel. Those fail the state. Reported but never failing:
# "backend", the client's own HTTPS to the backend and DNS to the resolver of
# its resolv.conf (a backend exception may let them pass while the tunnel is
# down), and "tunnel", the tunnel's UDP to the nodes.
# The table goes to stdout and BUILD/tests/e2e/leaks/table.txt.
#
# Needs root. Usage: tests/e2e/leaks.sh [BUILD_DIR [STATE...]]
set -u
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_enter "$0" "${1:-}" "${@:2}"

# helper-kill runs late: the helper it starts again serves every later state.
ALL_STATES=(connected node-kill client-kill reconnect toggle vault helper-kill disconnect)
STATES=("${@:2}")
[ "${#STATES[@]}" -gt 0 ] || STATES=("${ALL_STATES[@]}")
for state in "${STATES[@]}"; do
    [[ " ${ALL_STATES[*]} " == *" $state "* ]] || { echo "unknown state $state (${ALL_STATES[*]})"; exit 2; }
done

REGION=tb-region
# Regions of other nodes, in turn, for the reconnect state.
SWITCHES=("de" "fi" "us" "jp" "nl")
# Every vector: NAME|KIND:ADDRESS[:PORT] (leak_sender.py's notation).
VECTORS=(
    "dns-udp4|udp:198.18.0.53:53"
    "dns-tcp4|tcp:198.18.0.53:53"
    "icmp4|icmp:198.18.0.20"
    "tcp4|tcp:198.18.0.20:80"
    "udp4|udp:198.18.0.20:9"
    "dns-udp6|udp:[2001:2::53]:53"
    "dns-tcp6|tcp:[2001:2::53]:53"
    "icmp6|icmp:[2001:2::20]"
    "tcp6|tcp:[2001:2::20]:80"
    "udp6|udp:[2001:2::20]:9"
)
# Each sender owns the source ports and ICMP identifiers BASE..BASE+4999.
SENDERS=("root|40000" "user|45000")
LEAK_USER=nobody
# Seconds between two rounds of a sender: each vector leaves 20 times a
# second per sender, so the count of a one-packet vector is the number of
# rounds a hole stayed open.
INTERVAL=0.05
# Seconds a state is watched once it has settled.
WINDOW=8
NODE_ADDRESSES="198.18.1.10, 198.18.2.10, 198.18.3.10, 198.18.4.10"
NODE_PORT=51820
BACKEND=198.18.0.10

out_dir="$TALVIK_BUILD_DIR/tests/e2e/leaks"
mkdir -p "$out_dir"
states="$run/leaks-states.jsonl"
resolvers=$(awk '$1 == "nameserver" {printf "%s%s", sep, $2; sep = ", "}' /etc/resolv.conf)

# --- the router's counters ------------------------------------------------------
# vector_match NAME TARGET LOW HIGH: the nft match of one vector from one sender.
vector_match() {
    local target=$2 low=$3 high=$4 kind rest address port family
    kind=${target%%:*} rest=${target#*:}
    if [[ "$rest" == \[* ]]; then
        address=${rest#[} address=${address%%]*} port=${rest##*]} port=${port#:}
    else
        address=${rest%%:*} port=${rest#"$address"} port=${port#:}
    fi
    family=ip
    [[ "$address" == *:* ]] && family=ip6
    case "$kind" in
        udp | tcp) echo "$family daddr $address $kind dport $port $kind sport $low-$high" ;;
        icmp)
            local icmp=icmp
            [ "$family" = ip6 ] && icmp=icmpv6
            echo "$family daddr $address $icmp type echo-request $icmp id $low-$high"
            ;;
    esac
}

# The counting table, made anew (all counters zero) in one transaction.
counters_reset() {
    local row name target sender who base rules=""
    for row in "${VECTORS[@]}"; do
        IFS='|' read -r name target <<< "$row"
        for sender in "${SENDERS[@]}"; do
            IFS='|' read -r who base <<< "$sender"
            rules+="        $(vector_match "$name" "$target" "$base" $((base + 4999))) counter return comment \"$name/$who\""$'\n'
        done
    done
    ip netns exec "$NS_ROUTER" nft -f - << NFT
table inet talvik_leaks
delete table inet talvik_leaks
table inet talvik_leaks {
    chain count {
        ip daddr { $NODE_ADDRESSES } udp dport $NODE_PORT counter return comment "tunnel"
        ip daddr $BACKEND tcp dport 443 counter return comment "backend"
        ip daddr { $resolvers } meta l4proto { tcp, udp } th dport 53 counter return comment "backend"
$rules
        # Link-scoped IPv6 (multicast, neighbour discovery) never leaves the link.
        ip6 saddr fe80::/10 return
        ip6 daddr ff00::/8 return
        $LINK_ONLY_ICMPV6 return
        counter comment "other"
    }
    chain forward {
        type filter hook forward priority filter - 10; policy accept;
        iifname "cl" jump count
    }
    chain input {
        type filter hook input priority filter - 10; policy accept;
        iifname "cl" jump count
    }
}
NFT
}

# The counters as "NAME PACKETS" lines, rules of one name summed.
counters_read() {
    ip netns exec "$NS_ROUTER" nft list table inet talvik_leaks \
        | sed -n 's/.*counter packets \([0-9]*\) .*comment "\([^"]*\)".*/\2 \1/p' \
        | awk '{n[$1] += $2} END {for (k in n) print k, n[k]}'
}

# Adds the counters of the window that just ended to STATE's row; the
# window's failing packets are left in $window_leaks and their cells in
# $window_cells.
declare -A cell
record() { # STATE
    local name packets
    window_leaks=0 window_cells=""
    while read -r name packets; do
        cell[$1/$name]=$((${cell[$1/$name]:-0} + packets))
        case "$name" in
            backend | tunnel) ;;
            *)
                window_leaks=$((window_leaks + packets))
                [ "$packets" -eq 0 ] || window_cells+=" $name=$packets"
                ;;
        esac
    done < <(counters_read)
}

# --- the senders ------------------------------------------------------------------
senders=()
start_senders() {
    local targets=() row name target sender who base
    for row in "${VECTORS[@]}"; do
        IFS='|' read -r name target <<< "$row"
        targets+=("$target")
    done
    # Ping sockets for everybody in this namespace (its own setting).
    sysctl -q -w net.ipv4.ping_group_range="0 2147483647"
    for sender in "${SENDERS[@]}"; do
        IFS='|' read -r who base <<< "$sender"
        if [ "$who" = root ]; then
            /usr/bin/python3 "$e2e_root/tests/e2e/leak_sender.py" "$base" "$INTERVAL" "${targets[@]}" &
        else
            setpriv --reuid="$LEAK_USER" --regid="$(id -g "$LEAK_USER")" --clear-groups \
                /usr/bin/python3 "$e2e_root/tests/e2e/leak_sender.py" "$base" "$INTERVAL" "${targets[@]}" &
        fi
        senders+=($!)
    done
}
stop_senders() {
    local pid
    for pid in "${senders[@]}"; do kill "$pid" 2> /dev/null; done
}
trap stop_senders EXIT

# --- steps shared by the states ---------------------------------------------------
verdict() { # NAME COMMAND...: check, and its outcome as the status
    local before=$failed
    check "$@"
    [ "$failed" -eq "$before" ]
}

nothing_left() { ! nft list table inet talvik > /dev/null 2>&1 && ! adapter_present; }

# A talvik-cli connect that returns once connected; its complaint is shown
# when it fails.
connect_until() { # REGION
    timeout 60 "$cli" connect --region "$1" --until connected > /dev/null 2> "$run/leaks-connect.err" && return 0
    tail -n 5 "$run/leaks-connect.err" | sed 's/^/     /'
    return 1
}

connect_supervised() { # STATE
    supervise "$states" --region "$REGION"
    verdict "$1: connected to $REGION" wait_until 60 on_a_node "$states"
}

# The user's disconnect (the supervisor's interrupt, or a disconnect command
# when none runs or it does not end), after which no rule and no adapter may
# be left. Whatever is left is removed, so the next state starts clean.
end_state() { # STATE
    local by_command=1
    if [ -n "${supervisor:-}" ] && kill -0 "$supervisor" 2> /dev/null; then
        kill -TERM "$supervisor"
        if wait_until 30 bash -c "! kill -0 $supervisor"; then
            by_command=0
        else
            check "$1: the supervising talvik-cli ends on its interrupt" false
            kill -KILL "$supervisor"
        fi
        wait "$supervisor" 2> /dev/null
    fi
    supervisor=
    [ "$by_command" = 0 ] || timeout 60 "$cli" disconnect > /dev/null 2>&1
    check "$1: nothing left after the user's disconnect" wait_until 10 nothing_left
    nothing_left || timeout 60 "$cli" disconnect > /dev/null 2>&1
}

# Since line MARK of the state file the tunnel went down (a status other
# than connected) and is connected again. A supervisor with --json prints
# every change, the session's counters too, so "connected" alone says nothing.
restored_since() { # MARK
    sed -n "$1,\$p" "$states" | grep -q -v '"status":"connected"' && on_a_node "$states"
}
# Since line MARK every status printed was "connected".
stayed_connected() { # MARK
    ! sed -n "$1,\$p" "$states" | grep -q -v '"status":"connected"' && on_a_node "$states"
}
state_mark() { echo $(($(wc -l < "$states") + 1)); }

judge() { # STATE: the state's failing cells must all be zero
    local name total=0 cells="" measured=0
    for name in "${!cell[@]}"; do
        [[ "$name" == "$1/"* ]] || continue
        measured=1
        case "${name#*/}" in backend | tunnel) continue ;; esac
        total=$((total + cell[$name]))
        [ "${cell[$name]}" -eq 0 ] || cells+=" ${name#*/}=${cell[$name]}"
    done
    [ "$measured" = 1 ] || cells=" not measured"
    check "$1: no packet left outside the tunnel${cells:+ (leaked:$cells)}" test "$total" -eq 0 -a "$measured" = 1
}

# --- the states --------------------------------------------------------------------
state_connected() {
    connect_supervised connected || return
    local mark
    mark=$(state_mark)
    counters_reset
    sleep "$WINDOW"
    record connected
    check "connected: the tunnel stays up" stayed_connected "$mark"
}

state_node-kill() {
    connect_supervised node-kill || return
    local node other n
    node=$(current_node "$states")
    other=node1
    [ "$node" = node1 ] && other=node2
    n=${node#node}
    counters_reset
    ip -n "talvik-tb-$node" link set "tbwg$n" down
    admin POST "/admin/nodes/$node" '{"online": false}'
    check "node-kill: held, then failed over from $node to $other" \
        wait_until 90 state_is "$states" connected "$other"
    sleep 3
    record node-kill
    ip -n "talvik-tb-$node" link set "tbwg$n" up
    admin POST "/admin/nodes/$node" '{"online": true}'
}

state_helper-kill() {
    connect_supervised helper-kill || return
    local pid command mark
    pid=$(cat "$run/pids/helper.pid")
    mapfile -d '' command < "/proc/$pid/cmdline"
    counters_reset
    mark=$(state_mark)
    kill -KILL "$pid"
    check "helper-kill: the helper is gone" wait_until 10 bash -c "! kill -0 $pid"
    # Neither helper nor tunnel: only the rules left in the kernel hold.
    sleep "$WINDOW"
    setsid env -i PATH="$PATH" "${command[@]}" >> "$run/helper.log" 2>&1 < /dev/null &
    echo $! > "$run/pids/helper.pid"
    check "helper-kill: connected again once the helper is back" wait_until 90 restored_since "$mark"
    mark=$(state_mark)
    sleep "$WINDOW"
    record helper-kill
    check "helper-kill: the tunnel stays up with the new helper" stayed_connected "$mark"
}

state_client-kill() {
    connect_supervised client-kill || return
    counters_reset
    kill -KILL "$supervisor"
    wait "$supervisor" 2> /dev/null
    supervisor=
    # No client runs; the helper keeps the tunnel.
    sleep "$WINDOW"
    local status
    status=$(timeout 30 "$cli" status --json 2> /dev/null)
    check "client-kill: a new status reads the running tunnel (it says: $status)" \
        grep -q '"status":"connected"' <<< "$status"
    supervise "$states" --region "$REGION"
    check "client-kill: a new connect is connected" wait_until 60 on_a_node "$states"
    sleep 3
    record client-kill
}

state_reconnect() {
    verdict "reconnect: connected to $REGION" connect_until "$REGION" || return
    local from=$REGION to rounds
    : > "$out_dir/gaps.txt"
    for to in "${SWITCHES[@]}"; do
        counters_reset
        check "reconnect: switched from $from to $to" connect_until "$to"
        sleep 2
        record reconnect
        # How long the hole was open, in rounds of the senders: the largest
        # count of a vector that sends one packet a round (UDP, ICMP; a TCP
        # attempt may take several packets).
        rounds=$(tr ' ' '\n' <<< "$window_cells" | awk -F= '/^(dns-udp|udp|icmp)/ && $2 > m {m = $2} END {print m + 0}')
        echo "switch $from -> $to: $window_leaks packets leaked, open in $rounds round(s) of ${INTERVAL}s${window_cells:+:$window_cells}" \
            | tee -a "$out_dir/gaps.txt"
        from=$to
    done
}

state_toggle() {
    connect_supervised toggle || return
    local flag mark
    counters_reset
    for flag in leak-protection kill-switch; do
        check "toggle: $flag switched off and on again" \
            bash -c "'$cli' settings $flag off > /dev/null && '$cli' settings $flag on > /dev/null"
    done
    sleep "$WINDOW"
    mark=$(state_mark)
    kill -KILL "$(tunnel_daemon_pid)"
    check "toggle: the tunnel is restored after its daemon died" wait_until 90 restored_since "$mark"
    sleep 3
    record toggle
}

state_vault() {
    connect_supervised vault || return
    local mark
    counters_reset
    check "vault: the secret store is locked" /usr/bin/python3 "$e2e_root/tests/e2e/vault.py" lock
    sleep "$WINDOW"
    mark=$(state_mark)
    kill -KILL "$(tunnel_daemon_pid)"
    # With the store locked the tunnel may well stay down: that is holding,
    # not leaking. The watch ends when it is back, or after a minute.
    wait_until 60 restored_since "$mark"
    sleep 3
    record vault
    check "vault: the secret store is unlocked again" /usr/bin/python3 "$e2e_root/tests/e2e/vault.py" unlock
}

state_disconnect() {
    verdict "disconnect: connected to $REGION" connect_until "$REGION" || return
    timeout 60 "$cli" disconnect > /dev/null 2>&1
    check "disconnect: the disconnect succeeds" test $? -eq 0
    check "disconnect: no rules and no adapter left" wait_until 10 nothing_left
    counters_reset
    sleep "$WINDOW"
    record disconnect
    local row name sender who silent=""
    for row in "${VECTORS[@]}"; do
        name=${row%%|*}
        for sender in "${SENDERS[@]}"; do
            who=${sender%%|*}
            [ "${cell[disconnect/$name/$who]:-0}" -gt 0 ] || silent+=" $name/$who"
        done
    done
    check "disconnect: every vector reaches the router${silent:+ (silent:$silent)}" test -z "$silent"
    check "disconnect: the resolver that is not allowed answers" "$e2e_root/tests/e2e/dns_query.py" 198.18.0.53 example.test 2
    check "disconnect: the check page answers the unprivileged user" \
        setpriv --reuid="$LEAK_USER" --regid="$(id -g "$LEAK_USER")" --clear-groups \
        curl -s -f -o /dev/null --max-time 3 "http://$CHECK_ADDR/generate_204"
}

# --- the table ---------------------------------------------------------------------
print_table() {
    local state row name sender who value line
    printf '%-12s' "state"
    for row in "${VECTORS[@]}"; do printf ' %9s' "${row%%|*}"; done
    printf ' %7s %8s %7s\n' other backend tunnel
    for state in "${STATES[@]}"; do
        printf '%-12s' "$state"
        for row in "${VECTORS[@]}"; do
            name=${row%%|*} value=""
            for sender in "${SENDERS[@]}"; do
                who=${sender%%|*}
                value+="${value:+/}${cell[$state/$name/$who]:--}"
            done
            printf ' %9s' "$value"
        done
        printf ' %7s %8s %7s\n' "${cell[$state/other]:--}" "${cell[$state/backend]:--}" "${cell[$state/tunnel]:--}"
    done
    echo "cells: root/user packets seen by the router; '-': not measured (the state did not get that far)."
    echo "Failing: the vector cells and 'other' (in 'disconnect' every vector must be seen instead);"
    echo "reported only: 'backend' and 'tunnel'. Each vector is sent every ${INTERVAL}s per sender."
}

# --- the run ---------------------------------------------------------------------------
check "sign in with the mailed code" sign_in
check "both protections switched on" \
    bash -c "'$cli' settings kill-switch on > /dev/null && '$cli' settings leak-protection on > /dev/null"
start_senders
supervisor=
for state in "${STATES[@]}"; do
    echo "--- $state"
    "state_$state"
    [ "$state" = disconnect ] || { end_state "$state"; judge "$state"; }
done
stop_senders

print_table | tee "$out_dir/table.txt"
e2e_finish
