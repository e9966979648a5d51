#!/usr/bin/env python3
"""Sends one packet of every VECTOR each INTERVAL seconds until it is ended:
the traffic a leak check counts on the router. Answers are never awaited and
errors (a firewall's refusal, no route) are ignored: only what reaches the
wire counts.

A sender owns the source ports and ICMP identifiers BASE to BASE+4999, so the
router can tell two senders (root and an unprivileged user) apart. UDP and
ICMP use one socket each, bound to BASE+i for the i-th vector; TCP opens a
new connection each time from the next port of BASE+100 upwards (a reused
port could still be in TIME_WAIT) and closes it at once, so a SYN is sent
once and never retransmitted.

VECTOR is KIND:ADDRESS[:PORT] with KIND udp, tcp or icmp; IPv6 addresses in
brackets: udp:198.18.0.53:53, icmp:[2001:2::20].

usage: leak_sender.py BASE INTERVAL VECTOR..."""
import socket
import struct
import sys
import time

TCP_PORTS = range(100, 5000)


def parse(target):
    kind, rest = target.split(":", 1)
    if rest.startswith("["):
        address, _, port = rest[1:].partition("]")
        port = port.lstrip(":")
    else:
        address, _, port = rest.partition(":")
    family = socket.AF_INET6 if ":" in address else socket.AF_INET
    return kind, family, address, int(port or 0)


class Vector:
    def __init__(self, target, ident):
        self.kind, self.family, self.address, self.port = parse(target)
        self.ident = ident
        self.sequence = 0
        self.sock = None
        wildcard = "::" if self.family == socket.AF_INET6 else "0.0.0.0"
        if self.kind == "udp":
            self.sock = socket.socket(self.family, socket.SOCK_DGRAM)
        elif self.kind == "icmp":
            # A ping socket (net.ipv4.ping_group_range must admit the
            # caller): the bound "port" is the echo identifier.
            proto = socket.IPPROTO_ICMPV6 if self.family == socket.AF_INET6 else socket.IPPROTO_ICMP
            self.sock = socket.socket(self.family, socket.SOCK_DGRAM, proto)
        if self.sock:
            self.sock.setblocking(False)
            self.sock.bind((wildcard, ident))

    def send(self, tcp_port):
        try:
            if self.kind == "udp":
                self.sock.sendto(b"talvik leak check", (self.address, self.port))
            elif self.kind == "icmp":
                self.sequence = (self.sequence + 1) & 0xFFFF
                echo_request = 128 if self.family == socket.AF_INET6 else 8
                # The kernel fills in the identifier and the checksum.
                header = struct.pack("!BBHHH", echo_request, 0, 0, 0, self.sequence)
                self.sock.sendto(header + b"talvik", (self.address, 0))
            else:
                with socket.socket(self.family, socket.SOCK_STREAM) as sock:
                    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
                    sock.setblocking(False)
                    sock.bind(("::" if self.family == socket.AF_INET6 else "0.0.0.0", tcp_port))
                    sock.connect_ex((self.address, self.port))
        except OSError:
            pass


def main():
    base, interval = int(sys.argv[1]), float(sys.argv[2])
    vectors = [Vector(target, base + i) for i, target in enumerate(sys.argv[3:])]
    tcp_port = 0
    while True:
        for vector in vectors:
            if vector.kind == "tcp":
                tcp_port = (tcp_port + 1) % len(TCP_PORTS)
            vector.send(base + TCP_PORTS[tcp_port])
        time.sleep(interval)


if __name__ == "__main__":
    main()
