#!/usr/bin/env bash
# Which desktop user the package's postinst adds to the talvik group (a
# network administrator's rights): only the one who installs the package for
# the first time with sudo; nobody on an upgrade or through pkexec.
set -euo pipefail

postinst="$(dirname "$0")/../../packaging/debian/postinst"
eval "$(sed -n '/^installing_user() {$/,/^}$/p' "$postinst")"
if [ "$(type -t installing_user)" != function ]; then
  echo "FAIL: no installing_user function in $postinst" >&2
  exit 1
fi

failures=0
# case | SUDO_USER | PKEXEC_UID | version configured before | user added
while IFS='|' read -r name sudo_user pkexec_uid previous expected; do
  got=$(SUDO_USER=$sudo_user PKEXEC_UID=$pkexec_uid installing_user configure $previous)
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $name: added '$got', expected '$expected'" >&2
    failures=$((failures + 1))
  fi
done <<'CASES'
first installation with sudo|alice|||alice
upgrade with sudo|alice||0.1.0|
self-update through pkexec||1000|0.1.0|
first installation through pkexec||1000||
sudo inside pkexec|alice|1000||
root's own sudo|root|||
root without sudo||||
CASES

[ "$failures" -eq 0 ] || exit 1
echo "postinst adds only a first installation's sudo user"
