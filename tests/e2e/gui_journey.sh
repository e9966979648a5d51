#!/usr/bin/env bash
# The user's journey through the client's window in the network test bed,
# driven as a person with a screen reader drives it: every control is found
# on the accessibility bus by its role and name (tests/atspi/atspi_driver.py)
# and activated through its accessible action or the keyboard. The client runs
# on a private virtual display with its own accessibility bus.
#   - sign in with the mailed code through the sign-in screen;
#   - the regions panel shows the catalogue with measured latencies;
#   - activating a region connects: the dashboard shows the node's address as
#     the external address, which the public-IP echo confirms;
#   - the traffic figures grow while something is downloaded through the tunnel;
#   - the node dies: the dashboard shows the recovery, then the other node;
#   - the kill switch is turned on from the features panel; while the tunnel is
#     down the test bed sees no packet from the client outside the tunnel;
#   - disconnect, and sign out from the settings.
# A picture of the window is saved at every step into the build's
# tests/e2e/gui-journey folder. Needs root. Usage: tests/e2e/gui_journey.sh [BUILD_DIR]
set -u
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
e2e_enter "$0" "${1:-}"

# The client gets a display and an accessibility bus of its own.
if [ -z "${TALVIK_GUI_JOURNEY_READY:-}" ]; then
    export TALVIK_GUI_JOURNEY_READY=1
    exec "$e2e_root/tests/atspi/with_accessibility_bus.sh" "$0" "$@"
fi

shots="$TALVIK_BUILD_DIR/tests/e2e/gui-journey"
rm -rf "$shots" && mkdir -p "$shots"
export LANG=C.UTF-8
ui() { /usr/bin/python3 "$e2e_root/tests/atspi/atspi_driver.py" "$@"; }
step=0
shot() { # NAME: a picture of the window as it is now
    step=$((step + 1))
    import -display "$DISPLAY" -window root "$(printf '%s/%02d-%s.png' "$shots" "$step" "$1")" 2> /dev/null
}

# The figure of a traffic line ("Downloaded: 1.5 KB") in bytes.
traffic_bytes() { # LABEL_NAME_PATTERN
    ui name label "$1" | awk '{
        value = $(NF - 1); unit = $NF
        factor = unit == "KB" ? 1024 : unit == "MB" ? 1048576 : unit == "GB" ? 1073741824 : 1
        printf "%d\n", value * factor }'
}
# The node whose address the dashboard shows as the external address.
shown_address() { ui name label '~^External IP: ' --timeout 5 | sed -n 's/^External IP: //p'; }
node_of_address() { sed -n 's/^198\.18\.\([0-9]*\)\.10$/node\1/p' <<< "$1"; }

"$TALVIK_BUILD_DIR/src/talvik" > "$run/gui-client.log" 2>&1 &
client=$!
trap 'kill $client 2> /dev/null' EXIT

# --- sign in through the sign-in screen ----------------------------------------
email="gui-$$-$RANDOM@example.test"
mail=$(mailbox_file "$email")
check "the sign-in screen asks for the address" ui wait text '~(?i)e-?mail' --timeout 30
shot sign-in
ui type text '~(?i)e-?mail' "$email" && ui key Return
check "a code is mailed to the address typed" wait_until 20 grep -q '^Code: ' "$mail"
check "the screen asks for the code" ui wait text '~(?i)code'
shot code
ui type text '~(?i)code' "$(sed -n 's/^Code: //p' "$mail")" && ui key Return

# --- the regions panel ----------------------------------------------------------
check "signed in: the regions panel lists the test bed's region" ui wait any '~^Test bed, ' --timeout 40
# Latencies arrive as the probes answer; near regions answer within a second.
check "the region shows its measured latency" ui wait any '~^Test bed, .*[0-9]+ ms$' --timeout 20
measured=$(ui names any '~, [0-9]+ ms$' | wc -l)
check "several regions show a latency ($measured)" test "$measured" -ge 3
shot regions

# --- connect by activating the region -------------------------------------------
ui press any '~^Test bed, '
check "the dashboard shows the connection" ui wait label "VPN connected" --timeout 60
address=$(shown_address)
first=$(node_of_address "$address")
check "the external address shown is a node's ($address)" test -n "$first"
check "  and the public-IP echo sees it" wait_until 10 echo_ip_is "$address"
shot connected

# --- traffic -------------------------------------------------------------------
before=$(traffic_bytes '~^Downloaded: ')
check "a download of 300 KB through the tunnel" \
    curl -sf -o /dev/null --max-time 20 "http://$CHECK_ADDR/bytes/300000"
grown() { [ "$(traffic_bytes '~^Downloaded: ')" -gt $((before + 250000)) ]; }
check "the downloaded figure grows with the download" wait_until 10 grown
shot traffic

# --- the node dies: recovery, then the region's other node ----------------------
kill -TERM "$(cat "$run/pids/$first-wireguard.pid")"
admin POST "/admin/nodes/$first" '{"online": false}'
check "the dashboard shows the recovery" ui wait label "Connecting..." --timeout 40
shot recovering
check "  then the connection again" ui wait label "VPN connected" --timeout 60
second=$(node_of_address "$(shown_address)")
check "  on the region's other node ($second)" test -n "$second" -a "$second" != "$first"
check "  which the echo confirms" wait_until 10 echo_ip_is "$(node_address "$second")"
shot failed-over

# --- the kill switch, turned on from the features panel -------------------------
ui press "check box" "Kill Switch"
check "the kill switch shows as on" ui wait "check box" "Kill Switch" --state checked
check "  and its rules are in force" wait_until 10 rule_present Talvik-KillSwitch
shot kill-switch
count_leaks
kill -KILL "$(tunnel_daemon_pid)"
check "the tunnel goes down" wait_until 10 bash -c '! ip link show Talvik0'
# Traffic of our own that would leave if the rules let it.
check "  and nothing gets out meanwhile" internet_unreachable
ping -c 1 -W 1 198.18.0.10 > /dev/null 2>&1
shot tunnel-down
check "the tunnel comes back" ui wait label "VPN connected" --timeout 60
check "no packet left the client outside the tunnel" test "$(leaked_packets)" -eq 0

# --- disconnect and sign out ---------------------------------------------------
ui press "push button" "Disconnect"
check "disconnected" ui wait label "VPN disconnected" --timeout 30
check "  the public address is the client's own again" wait_until 10 echo_ip_is "$CLIENT_ADDR"
check "  and no rules are left" bash -c '! nft list table inet talvik 2> /dev/null'
shot disconnected
ui press "page tab" "Settings" && ui press "push button" "Sign out"
shot sign-out
check "signed out: the sign-in screen is back" ui wait text '~(?i)e-?mail' --timeout 20
shot signed-out

e2e_finish
