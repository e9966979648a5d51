#!/usr/bin/env bash
# Fail-over in the network test bed, with a supervising talvik-cli connected
# to the region (two nodes):
#   - the client's own tunnel process dies: the helper reports the tunnel
#     lost and the engine asks the backend for the region again, excluding
#     the lost node, and comes up on the other node;
#   - the node in use dies (its WireGuard process ends, the service marks it
#     offline): within two watchdog rounds the client is back on the other
#     node and traffic flows.
# Needs root. Usage: tests/e2e/failover.sh [BUILD_DIR]
set -u
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_enter "$0" "${1:-}"

states="$run/failover-states.jsonl"
other() { [ "$1" = node1 ] && echo node2 || echo node1; }

check "sign in with the mailed code" sign_in
supervise "$states" --region tb-region
check "connected to the region" wait_until 60 on_a_node "$states"
first=$(current_node "$states")
check "traffic flows through $first" wait_until 10 echo_ip_is "$(node_address "$first")"

# --- the client's own tunnel process dies ---------------------------------------
second=$(other "$first")
daemon=$(tunnel_daemon_pid)
check "the tunnel daemon runs" test -n "$daemon"
kill -KILL "$daemon"
check "fail-over to $second" wait_until 30 state_is "$states" connected "$second"
check "the service was asked to exclude $first" \
    grep -q "credentials: region=tb-region exclude_node_id=$first -> $second" "$run/service.log"
check "traffic flows through $second" wait_until 10 echo_ip_is "$(node_address "$second")"

# --- the node in use dies -------------------------------------------------------
dead=$second
kill -TERM "$(cat "$run/pids/$dead-wireguard.pid")"
admin POST "/admin/nodes/$dead" '{"online": false}'
check "the service marks $dead offline" test $? -eq 0
# Two watchdog rounds are 20 s; the reconnection itself takes a few more.
check "back on $first within two watchdog rounds" wait_until 35 state_is "$states" connected "$first"
check "traffic flows through $first again" wait_until 10 echo_ip_is "$(node_address "$first")"

stop_supervisor
check "the interrupted supervisor disconnects" state_is "$states" disconnected
check "no adapter left" bash -c '! ip link show Talvik0'
check "public address is the client's own" echo_ip_is "$CLIENT_ADDR"

e2e_finish
