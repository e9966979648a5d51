#!/usr/bin/env bash
# Runs a command with a display and an accessibility bus of its own, so that
# the client's windows show up on the accessibility bus as a screen reader
# sees them: a private D-Bus session (unless the caller already runs in one of
# ours, as tests/integration/with_private_keyring.sh makes), a virtual X
# display on the first free number, the accessibility bus launcher, and Qt
# told to expose its accessibility tree without a screen reader asking.
# Usage: with_accessibility_bus.sh COMMAND [ARGS...]
set -euo pipefail

if [ -z "${_TALVIK_IN_PRIVATE_BUS:-}" ]; then
  export _TALVIK_IN_PRIVATE_BUS=1
  exec dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 5 -screen 0 1440x900x24 -nolisten tcp 5> "$work/display" 2> /dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "with_accessibility_bus: the virtual display did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

/usr/libexec/at-spi-bus-launcher --launch-immediately > /dev/null 2>&1 &
pids+=($!)

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"
