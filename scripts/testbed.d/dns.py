#!/usr/bin/env python3
"""A tiny UDP DNS responder for the network test bed.

usage: dns.py NAME=ADDRESS[,NAME=ADDRESS...] DEFAULT_ADDRESS LISTEN_ADDRESS...

Answers every A query: NAME (case-insensitive) with its ADDRESS, any other
name with DEFAULT_ADDRESS. Other query types get an empty NOERROR answer.
Every query is logged on standard output as "<listen address> <client> <name>
<type>", so a test can see which resolver was asked."""
import select
import socket
import struct
import sys


def parse_name(packet, offset):
    labels = []
    while True:
        length = packet[offset]
        offset += 1
        if length == 0:
            return ".".join(labels), offset
        if length & 0xC0:
            raise ValueError("compressed name in question")
        labels.append(packet[offset:offset + length].decode("ascii", "replace"))
        offset += length


def answer(packet, table, default):
    ident, flags, qdcount = struct.unpack("!HHH", packet[:6])
    if qdcount != 1 or flags & 0x8000:
        return None, None, None
    name, offset = parse_name(packet, 12)
    qtype, qclass = struct.unpack("!HH", packet[offset:offset + 4])
    question = packet[12:offset + 4]
    rd = flags & 0x0100
    header_flags = 0x8000 | 0x0400 | rd | 0x0080  # response, authoritative, RD copied, RA
    records = b""
    count = 0
    if qtype == 1 and qclass == 1:
        address = table.get(name.lower().rstrip("."), default)
        records = (b"\xc0\x0c" + struct.pack("!HHIH", 1, 1, 60, 4)
                   + socket.inet_aton(address))
        count = 1
    reply = struct.pack("!HHHHHH", ident, header_flags, 1, count, 0, 0) + question + records
    return reply, name, qtype


def main():
    table = {}
    for item in filter(None, sys.argv[1].split(",")):
        name, address = item.split("=", 1)
        table[name.lower().rstrip(".")] = address
    default = sys.argv[2]
    sockets = {}
    for address in sys.argv[3:]:
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.bind((address, 53))
        sockets[s] = address
    print("answering on %s" % " ".join(sys.argv[3:]), flush=True)
    while True:
        ready, _, _ = select.select(list(sockets), [], [])
        for s in ready:
            packet, peer = s.recvfrom(4096)
            try:
                reply, name, qtype = answer(packet, table, default)
            except (ValueError, IndexError, struct.error):
                continue
            if reply is None:
                continue
            s.sendto(reply, peer)
            print("%s %s %s %s" % (sockets[s], peer[0], name, qtype), flush=True)


if __name__ == "__main__":
    main()
