#!/usr/bin/env bash
# The user's journey in the network test bed, through talvik-cli with the
# real helper, service and WireGuard nodes:
#   - sign in with the mailed code, connect to the region, the public-IP echo
#     answers with the node's address; status in a new process names the node;
#   - disconnect: no adapter, no rules, the echo answers with the client's own
#     address;
#   - a second front end is refused while a supervising talvik-cli runs;
#   - the supervising talvik-cli is killed (SIGKILL) with the kill switch in
#     force: the rules stay, and the next start removes them before it does
#     anything else.
# Needs root. Usage: tests/e2e/journey.sh [BUILD_DIR]
set -u
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_enter "$0" "${1:-}"

# --- sign in, connect, disconnect ------------------------------------------
check "sign in with the mailed code" sign_in
timeout 60 "$cli" connect --region tb-region --until connected --json > "$run/journey-states.jsonl"
check "connect to the region until connected" test $? -eq 0
status=$("$cli" status --json)
node=$(current_node "$run/journey-states.jsonl")
check "state is connected to a node of the region" grep -Eq '"status":"connected".*' <<< "$status"
check "  and names that node, adopted by this new process" grep -q "\"node_id\":\"${node:-no node in the connect output}\"" <<< "$status"
check "public address is the node's ($node)" echo_ip_is "$(node_address "$node")"

timeout 60 "$cli" disconnect
check "disconnect" test $? -eq 0
check "public address is the client's own again" echo_ip_is "$CLIENT_ADDR"
check "no adapter left" bash -c '! ip link show Talvik0'
check "no firewall rules left" bash -c '! nft list table inet talvik'

# --- one front end at a time --------------------------------------------------
"$cli" settings kill-switch on > /dev/null
supervise "$run/journey-supervised.jsonl" --region tb-region
check "supervised connection comes up" wait_until 60 on_a_node "$run/journey-supervised.jsonl"
refusal=$("$cli" disconnect 2>&1)
check "a second front end that would change the tunnel is refused" test $? -eq 1
check "  with a message naming the other command" grep -q "talvik-cli" <<< "$refusal"
check "reading the state is still allowed" bash -c "'$cli' status --json | grep -q '\"status\":\"connected\"'"
check "kill switch rules in force" rule_present Talvik-KillSwitch

# --- killed with the kill switch in force --------------------------------------
kill -KILL "$supervisor"
wait "$supervisor" 2> /dev/null
old_node=$(current_node "$run/journey-supervised.jsonl")
daemon=$(tunnel_daemon_pid) && kill -TERM "$daemon"
check "the tunnel of the killed front end ends" wait_until 10 bash -c '! ip link show Talvik0'
check "its kill switch rules stay behind" rule_present Talvik-KillSwitch
check "  and hold every packet back but the backend's" internet_unreachable
# The other node: neither the backend nor that node can be reached through
# the stale rules, so this start works only if it removes them first.
other_node=node1
[ "$old_node" = node1 ] && other_node=node2
timeout 60 "$cli" connect --node "$other_node" --until connected > /dev/null
check "the next start removes the stale rules and connects to $other_node" test $? -eq 0
check "public address is $other_node's" echo_ip_is "$(node_address "$other_node")"

timeout 60 "$cli" disconnect
check "disconnect with the kill switch on" test $? -eq 0
check "no rules left after it" bash -c '! nft list table inet talvik'
check "no adapter left after it" bash -c '! ip link show Talvik0'
check "public address is the client's own" echo_ip_is "$CLIENT_ADDR"

e2e_finish
