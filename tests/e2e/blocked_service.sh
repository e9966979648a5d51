#!/usr/bin/env bash
# Only the service is blocked, in the network test bed, with a supervising
# talvik-cli connected to the region: the router drops every packet to the
# service's address (its name and its fallback address alike), while the
# connectivity-check page and the nodes stay reachable.
#   - the tunnel still carries traffic, so the watchdog's probes (which must
#     not depend on the service) keep passing: no recovery starts and the
#     state stays connected;
#   - the client's diagnosis says the service is unreachable, not that there
#     is no internet.
# Needs root. Usage: tests/e2e/blocked_service.sh [BUILD_DIR]
set -u
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_enter "$0" "${1:-}"

states="$run/blocked-service-states.jsonl"
NS_ROUTER=talvik-tb-router SERVICE_ADDR=198.18.0.10

check "sign in with the mailed code" sign_in
supervise "$states" --region tb-region
check "connected to the region" wait_until 60 on_a_node "$states"
node=$(current_node "$states")
check "traffic flows through $node" wait_until 10 echo_ip_is "$(node_address "$node")"

ip -n "$NS_ROUTER" route add blackhole "$SERVICE_ADDR/32"
check "the service can no longer be reached" echo_unreachable
mark=$(($(wc -l < "$states") + 1))
# Still connected, and never connecting since the block: two failed probes
# in a row (20 s) would have started a recovery.
kept() {
    state_is "$states" connected "$node" \
        && ! sed -n "$mark,\$p" "$states" | grep -q '"status":"connecting"'
}
check "the tunnel is kept through three watchdog rounds" holds_for 35 kept

diagnosis=$("$cli" diagnose)
check "the diagnosis says the service is unreachable" grep -q '"network":"api_unreachable"' <<< "$diagnosis"
check "  while the tunnel is still kept" kept

ip -n "$NS_ROUTER" route del blackhole "$SERVICE_ADDR/32"
check "the service answers again" wait_until 10 echo_ip_is "$(node_address "$node")"
stop_supervisor
check "the interrupted supervisor disconnects" state_is "$states" disconnected
check "no adapter left" bash -c '! ip link show Talvik0'
check "public address is the client's own" echo_ip_is "$CLIENT_ADDR"

e2e_finish
