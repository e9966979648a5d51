#!/usr/bin/env bash
# What the regions panel sees in the network test bed:
#   - the catalogue: every region with its country, an unavailable region,
#     one without a ping host;
#   - latency: each region's ping host resolves after its own delay and its
#     node accepts on port 443, so near regions measure faster than far ones
#     even when probed all at once; the ping host in the black hole times out;
#   - flags: the picture of a region's country under the deployment's flag
#     base URL;
#   - regions served by the third and fourth node carry traffic through them,
#     and a region without an online node is refused.
# Needs root. Usage: tests/e2e/regions.sh [BUILD_DIR]
set -u
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_enter "$0" "${1:-}"

# --- the catalogue ----------------------------------------------------------
check "sign in with the mailed code" sign_in
regions=$("$cli" regions)
field() { # SLUG FIELD: one field of a region's record, as JSON text
    grep "\"slug\":\"$1\"" <<< "$regions" | sed -n "s/.*\"$2\":\(\"[^\"]*\"\|[a-z0-9]*\).*/\1/p"
}
check "at least sixteen regions are listed" test "$(grep -c '"slug"' <<< "$regions")" -ge 16
countries_are_codes() { ! grep -v '"country_code":"[A-Z][A-Z]"' <<< "$regions" > /dev/null; }
check "every region has a two-letter country" countries_are_codes
check "the region of the scenarios is still there" test "$(field tb-region is_available)" = true
check "Brazil has no online node" test "$(field br is_available)/$(field br nodes_online)" = false/0
check "Kazakhstan has no ping host" test "$(field kz ping_host)" = '""'
check "Sweden has one of its two nodes online" \
    test "$(field se nodes_online)/$(field se nodes_total)" = 1/2

# --- latency: DNS delay per name, port 443 on the nodes, the black hole ------
# One host per test-bed node, nearest first (10, 70, 120 and 180 ms of DNS
# delay), all probed at once.
near_to_far=(testbed.ping.talvik.app fi.ping.talvik.app us.ping.talvik.app jp.ping.talvik.app)
delays=(10 70 120 180)
probe() { probes=$("$e2e_root/tests/e2e/tcp_probe.py" "$@"); }
ms() { awk -v h="$1" '$1 == h { print $2 }' <<< "$probes"; }
all_answered() {
    local host
    for host in "${near_to_far[@]}"; do [ "$(ms "$host")" != - ] || return 1; done
}
none_faster_than_its_delay() {
    local i
    for i in "${!near_to_far[@]}"; do [ "$(ms "${near_to_far[i]}")" -ge "${delays[i]}" ] || return 1; done
}
# Near before far, and the farthest done well before the 380 ms that the four
# names would take answered one after another. Timing on a busy machine can
# be thrown off by a moment's load, so this gets three tries.
near_before_far_at_once() {
    local try i
    for try in 1 2 3; do
        probe "${near_to_far[@]}"
        echo "     probes: $(tr '\n' ' ' <<< "$probes")"
        for i in 1 2 3; do
            [ "$(ms "${near_to_far[i - 1]}")" -lt "$(ms "${near_to_far[i]}")" ] || continue 2
        done
        [ "$(ms jp.ping.talvik.app)" -lt 360 ] && return 0
    done
    return 1
}
probe "${near_to_far[@]}"
check "every node accepts the probe on port 443" all_answered
check "no probe is faster than its name's delay" none_faster_than_its_delay
check "near regions measure faster than far ones, and a delayed name holds up no other" \
    near_before_far_at_once
started=$SECONDS
probe ae.ping.talvik.app
check "the ping host in the black hole times out" test "$(ms ae.ping.talvik.app)" = -
check "  after the probe's 3 s" test $((SECONDS - started)) -ge 3

# --- flags ---------------------------------------------------------------------
base=$(sed -n 's/.*"flag_image_base_url": *"\([^"]*\)".*/\1/p' "$TALVIK_DEPLOYMENT_FILE")
flag_fetch() { # URL: prints "STATUS CONTENT-TYPE WIDTH"
    local file
    file=$(mktemp)
    curl -s --max-time 5 --cacert "$run/certs/ca.crt" -o "$file" -w '%{http_code} %{content_type} ' "$1"
    # The width is the big-endian number at bytes 16..19 of a PNG.
    od -An -tu1 -j16 -N4 "$file" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'
    rm -f "$file"
}
check "the flag base URL is the backend's" test "$base" = "https://api.talvik.app/"
check "a region's flag comes from the base URL" test "$(flag_fetch "${base}w40/jp.png")" = "200 image/png 40"
check "an unknown country has no flag" test "$(flag_fetch "${base}w40/xx.png" | cut -d' ' -f1)" = 404

# --- tunnels through the other nodes -------------------------------------------
for target in us:198.18.3.10 jp:198.18.4.10; do
    region=${target%%:*} address=${target#*:}
    timeout 60 "$cli" connect --region "$region" --until connected > /dev/null
    check "connect to region $region" test $? -eq 0
    check "  public address is its node's ($address)" echo_ip_is "$address"
    timeout 60 "$cli" disconnect
    check "  disconnect" test $? -eq 0
done
timeout 60 "$cli" connect --region br --until connected > /dev/null 2>&1
check "a region without an online node is refused" test $? -ne 0
check "  and leaves no adapter behind" bash -c '! ip link show Talvik0'
check "public address is the client's own" echo_ip_is "$CLIENT_ADDR"

e2e_finish
