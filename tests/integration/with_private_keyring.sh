#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with its own unlocked
# gnome-keyring, so tests use a real Secret Service without touching the
# user's keyring. Usage: with_private_keyring.sh COMMAND [ARGS...]
set -euo pipefail

if [ -z "${_TALVIK_IN_PRIVATE_BUS:-}" ]; then
  export _TALVIK_IN_PRIVATE_BUS=1
  exec dbus-run-session -- "$0" "$@"
fi

runtime=$(mktemp -d)
trap 'kill "${keyring_pid:-}" 2>/dev/null || true; rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime" HOME="$runtime" XDG_DATA_HOME="$runtime/data"
mkdir -p "$XDG_DATA_HOME"

# --unlock reads the new keyring's password from standard input and creates
# the default ("login") collection with it.
eval "$(printf 'talvik-test' | gnome-keyring-daemon --unlock --components=secrets)"
keyring_pid=${GNOME_KEYRING_PID:-}

"$@"
