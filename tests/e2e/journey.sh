#!/usr/bin/env bash
# The user's journey end to end in the network test bed, through talvik-cli
# with the real helper, service and WireGuard nodes: sign in with the mailed
# code, connect to the region, see the node's address on the public-IP echo,
# disconnect, see the own address again with no adapter and no rules left.
# Needs root. Usage: tests/e2e/journey.sh [BUILD_DIR]
set -u

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-${TALVIK_BUILD_DIR:-$root/build}}" && pwd)
export TALVIK_BUILD_DIR=$build
passed=0 failed=0
check() { # name, then a command that must succeed
    local name=$1; shift
    if "$@"; then passed=$((passed + 1)); echo "ok   $name"; else failed=$((failed + 1)); echo "FAIL $name"; fi
}

trap '"$root/scripts/testbed" down >/dev/null 2>&1' EXIT
"$root/scripts/testbed" up >/dev/null || { echo "0 passed, 1 failed"; exit 1; }
# shellcheck disable=SC1091
. /run/talvik-testbed/env 2>/dev/null || true
run=${TALVIK_TESTBED_DIR:-/run/talvik-testbed}

# Everything on the client side runs inside the client namespace, with a
# keyring of its own.
inside() { ip netns exec talvik-tb-client "$root/tests/integration/with_private_keyring.sh" "$@"; }
cat > "$run/journey-client.sh" <<SCRIPT
#!/usr/bin/env bash
export TALVIK_HELPER_SOCKET=$run/helper.sock TALVIK_DEPLOYMENT_FILE=$run/deployment.json
export HOME=$run/journey-home; mkdir -p "\$HOME"
cli=$build/src/talvik-cli mb=$run/mailbox email=journey-\$(date +%s)@example.test
echo_ip() { curl -s --max-time 5 --cacert $run/certs/ca.crt --connect-to api.talvik.app:443:198.18.0.10:443 "https://api.talvik.app/ip?format=json"; }
( for i in \$(seq 100); do [ -s "\$mb/\$email.txt" ] && break; sleep 0.2; done
  sed -n 's/^Code: //p' "\$mb/\$email.txt" ) | \$cli login "\$email" >/dev/null
echo "login=\$?"
timeout 90 \$cli connect --region tb-region --until connected > $run/journey-states.jsonl
echo "connect=\$?"
echo "status=\$(\$cli status)"
echo "tunnel_ip=\$(echo_ip)"
timeout 60 \$cli disconnect >/dev/null
echo "disconnect=\$?"
echo "after_ip=\$(echo_ip)"
ip link show Talvik0 >/dev/null 2>&1 && echo "adapter=present" || echo "adapter=gone"
nft list table inet talvik >/dev/null 2>&1 && echo "rules=present" || echo "rules=gone"
SCRIPT
chmod +x "$run/journey-client.sh"
out=$(inside "$run/journey-client.sh" 2>/dev/null)
value() { printf '%s\n' "$out" | sed -n "s/^$1=//p"; }

check "sign in with the mailed code" test "$(value login)" = 0
check "connect to the region until connected" test "$(value connect)" = 0
check "state is connected to a node of the region" grep -q '"status":"connected"' <<<"$(value status)"
check "public address is a node's" grep -Eq '"ip":"198\.18\.(1|2)\.10"' <<<"$(value tunnel_ip)"
check "disconnect" test "$(value disconnect)" = 0
check "public address is the client's own again" grep -q '"ip":"198.18.100.2"' <<<"$(value after_ip)"
check "no adapter left" test "$(value adapter)" = gone
check "no firewall rules left" test "$(value rules)" = gone

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
