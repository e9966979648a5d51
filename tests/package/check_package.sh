#!/usr/bin/env bash
# Builds the Debian package and checks it: lintian finds no error and no
# binary without Debian's hardening, the package holds every file the README
# lists, and its systemd unit, desktop entry and AppStream metadata pass
# their validators.
#
#   tests/package/check_package.sh BUILD_DIR
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "$1")

# The package has its own optimised build folder inside the test's.
"$root/scripts/package" --build "$build/deb"
deb=$(ls "$build"/deb/package/talvik_*.deb)
work=$(mktemp -d /tmp/talvik-package-check.XXXXXX)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

echo "== lintian"
# Errors fail the check; the warnings that remain are printed for the record.
if ! lintian --fail-on error --tag-display-limit 0 "$deb"; then
  fail "lintian reports errors"
fi

echo "== hardening"
# Every program and library is built with Debian's hardening flags; some of
# these tags are only informational, so they are asked for by name.
hardening=$(lintian --tags hardening-no-fortify-functions,hardening-no-relro,hardening-no-bindnow,hardening-no-pie \
  --tag-display-limit 0 "$deb" || true)
[ -z "$hardening" ] || fail "built without hardening: $hardening"

echo "== contents against the README"
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's#^\./#/#' >"$work/contents"
awk '/^The package installs:/ {found = 1; next}
     found && /^```text/ {inside = 1; next}
     inside && /^```/ {exit}
     inside {print}' "$root/README.md" >"$work/listed"
[ -s "$work/listed" ] || fail "no list of installed files found in README.md"
while IFS= read -r path; do
  grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done <"$work/listed"
for script in postinst prerm postrm; do
  dpkg-deb --info "$deb" "$script" >/dev/null 2>&1 || fail "the package lacks its $script script"
done

echo "== systemd-analyze verify"
dpkg-deb -x "$deb" "$work/root"
# The unit names the installed binary; point it at the unpacked one. Its
# Documentation= man page is looked up among the unpacked ones.
sed "s#/usr/sbin/talvik-helper#$work/root/usr/sbin/talvik-helper#" \
  "$work/root/lib/systemd/system/talvik-helper.service" >"$work/talvik-helper.service"
if ! MANPATH="$work/root/usr/share/man" systemd-analyze verify "$work/talvik-helper.service"; then
  fail "systemd-analyze verify rejects the unit"
fi

echo "== desktop entry and AppStream metadata"
desktop-file-validate "$work/root/usr/share/applications/app.talvik.Talvik.desktop" \
  || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/app.talvik.Talvik.metainfo.xml" \
  || fail "appstreamcli rejects the metadata"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package checks passed: $(basename "$deb")"
