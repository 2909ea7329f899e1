#!/usr/bin/env bash
# Makes throw-away TLS material for the loopback service peers in DIR:
#   ca.pem / ca.key            test CA
#   server.pem / server.key    signed by the CA for IP:127.0.0.1, DNS:localhost
#   other.pem / other.key      signed by the CA for DNS:other.invalid only
#   stranger.pem / stranger.key self-signed for 127.0.0.1, outside the CA
# EC P-256, valid 2 days. Nothing of it is kept in the repository.
set -euo pipefail
dir=${1:?usage: make-test-certs.sh DIR}
mkdir -p "$dir"
cd "$dir"
key () { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1" 2>/dev/null; }

key ca.key
openssl req -x509 -new -key ca.key -sha256 -days 2 -subj "/CN=Ardeno test CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -out ca.pem 2>/dev/null

leaf () { # name subject-alt-names
    key "$1.key"
    openssl req -new -key "$1.key" -subj "/CN=$1" -out "$1.csr" 2>/dev/null
    printf 'basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\nextendedKeyUsage=serverAuth\nsubjectAltName=%s\n' "$2" > "$1.ext"
    openssl x509 -req -in "$1.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -sha256 \
        -extfile "$1.ext" -out "$1.pem" 2>/dev/null
    rm -f "$1.csr" "$1.ext"
}
leaf server "IP:127.0.0.1,DNS:localhost"
leaf other "DNS:other.invalid"

key stranger.key
openssl req -x509 -new -key stranger.key -sha256 -days 2 -subj "/CN=stranger" \
    -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" -out stranger.pem 2>/dev/null
