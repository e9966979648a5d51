#!/usr/bin/env python3
"""Asks RESOLVER for the A record of NAME over UDP; exits 0 when an answer
arrives within the time-out, 1 otherwise.

usage: dns_query.py RESOLVER NAME [SECONDS]"""
import os
import socket
import struct
import sys


def main():
    resolver, name = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 2.0
    ident = int.from_bytes(os.urandom(2), "big")
    question = b"".join(bytes([len(label)]) + label.encode("ascii") for label in name.split(".")) + b"\0"
    packet = struct.pack("!HHHHHH", ident, 0x0100, 1, 0, 0, 0) + question + struct.pack("!HH", 1, 1)
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sock:
        sock.settimeout(seconds)
        try:
            sock.sendto(packet, (resolver, 53))
            reply, _ = sock.recvfrom(512)
        except OSError:
            return 1
    return 0 if reply[:2] == struct.pack("!H", ident) else 1


if __name__ == "__main__":
    sys.exit(main())
