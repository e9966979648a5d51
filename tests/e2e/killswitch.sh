#!/usr/bin/env bash
# The kill switch and DNS leak protection in the network test bed, with a
# supervising talvik-cli connected to the region:
#   - while connected, DNS to a resolver that is not allowed is blocked and
#     DNS to an allowed one passes;
#   - the node dies, the tunnel dies, and every reconnection fails (the
#     client still reaches the backend through the helper's exception for
#     its address and resolver, and the service refuses credentials): the
#     client keeps holding, the rules stay, the state says connecting
#     throughout, and the router sees no packet from the client except the
#     tunnel's transport and that way to the backend.
# Needs root. Usage: tests/e2e/killswitch.sh [BUILD_DIR]
set -u
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_enter "$0" "${1:-}"

states="$run/killswitch-states.jsonl"

check "sign in with the mailed code" sign_in
"$cli" settings kill-switch on > /dev/null && "$cli" settings leak-protection on > /dev/null
check "both protections switched on" test $? -eq 0
supervise "$states" --region tb-region
check "connected to the region" wait_until 60 on_a_node "$states"
check "kill switch rules in force" rule_present Talvik-KillSwitch
check "DNS leak protection rules in force" rule_present Talvik-BlockDNS-UDP
check "DNS to a resolver that is not allowed is blocked" bash -c "! '$e2e_root/tests/e2e/dns_query.py' 198.18.0.53 example.test 2"
check "DNS to an allowed resolver passes" "$e2e_root/tests/e2e/dns_query.py" 1.1.1.1 example.test 2

# --- the tunnel dies and cannot come back ----------------------------------------
# The node goes (its WireGuard process ends, the service marks it offline),
# and so does the client's own tunnel process; the service refuses
# credentials. The kill switch lets the client ask the backend for another
# node (its address on 443, its resolver on 53) and nothing else.
node=$(current_node "$states")
admin POST /admin/faults '{"path": "/v1/credentials", "status": 503}'
check "the service refuses credentials from now on" test $? -eq 0
kill -TERM "$(cat "$run/pids/$node-wireguard.pid")"
admin POST "/admin/nodes/$node" '{"online": false}'
credential_requests=$(grep -c "/v1/credentials " "$run/service.log")
count_leaks
kill -KILL "$(tunnel_daemon_pid)"
check "the state goes to connecting" wait_until 20 state_is "$states" connecting
check "the adapter is gone" wait_until 10 bash -c '! ip link show Talvik0'
# Traffic of our own that would leave if the rules let it: a page, a ping,
# DNS to a resolver that is not the backend's.
check "the check page cannot be reached" internet_unreachable
ping -c 1 -W 1 198.18.0.20 > /dev/null 2>&1
"$e2e_root/tests/e2e/dns_query.py" 8.8.8.8 example.test 1

# The client keeps retrying on every watchdog tick, is refused each time,
# and goes back to holding.
mark=$(($(wc -l < "$states") + 1))
holding() {
    rule_present Talvik-KillSwitch && ! grep -Eq '"status":"(error|disconnected)"' "$states" \
        && state_is "$states" connecting && ! sed -n "$mark,\$p" "$states" | grep -q '"status":"connected"'
}
check "the kill switch holds while the reconnections fail" holds_for 30 holding
check "  the requests for another node reached the backend" \
    test "$(grep -c "/v1/credentials " "$run/service.log")" -gt "$credential_requests"
check "no packet left the client but the tunnel's and the backend's" test "$(leaked_packets)" -eq 0

admin DELETE /admin/faults
stop_supervisor
check "the interrupted supervisor disconnects" state_is "$states" disconnected
check "no rules left" bash -c '! nft list table inet talvik'
check "public address is the client's own" echo_ip_is "$CLIENT_ADDR"

e2e_finish
