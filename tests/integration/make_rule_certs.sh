#!/usr/bin/env bash
# Adds two certificates for the certificate rule of IP endpoints to the
# development certificates in DIR:
#   name-only.crt  signed by the development CA, naming only the host NAME (no
#                  IP address), so a connection to 127.0.0.1 fails the usual
#                  name check;
#   untrusted.crt  self-signed for NAME and 127.0.0.1: a chain nobody trusts.
# Usage: make_rule_certs.sh DIR NAME
set -euo pipefail
dir=$1 name=$2
cd "$dir"
if [ ! -s untrusted.crt ] || ! openssl x509 -in untrusted.crt -noout -checkend 86400 >/dev/null 2>&1; then
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout untrusted.key \
      -subj "/CN=$name" -addext "subjectAltName=DNS:$name,IP:127.0.0.1" -days 30 -out untrusted.crt 2>/dev/null
fi
[ -s name-only.crt ] && openssl verify -CAfile ca.crt name-only.crt >/dev/null 2>&1 \
  && openssl x509 -in name-only.crt -noout -checkend 86400 >/dev/null 2>&1 && exit 0
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out name-only.key 2>/dev/null
openssl req -new -key name-only.key -subj "/CN=$name" -out name-only.csr 2>/dev/null
printf 'subjectAltName=DNS:%s\nbasicConstraints=CA:FALSE\n' "$name" > name-only.ext
openssl x509 -req -in name-only.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 30 -sha256 \
    -extfile name-only.ext -out name-only.crt 2>/dev/null
rm -f name-only.csr name-only.ext
