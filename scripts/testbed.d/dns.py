#!/usr/bin/env python3
"""A tiny UDP DNS responder for the network test bed.

usage: dns.py NAME=ADDRESS[@DELAY_MS][,NAME=ADDRESS[@DELAY_MS]...] DEFAULT_ADDRESS LISTEN_ADDRESS...

Answers every A query: NAME (case-insensitive) with its ADDRESS, any other
name with DEFAULT_ADDRESS. Other query types get an empty NOERROR answer.
A name given with @DELAY_MS gets its A answer only after that many
milliseconds: the test bed has no link delay, so this is what makes regions
near and far for the client's latency probe, which counts name resolution.
A delayed answer waits in a queue of due times served by the same loop
that reads the questions, so it holds up no other query, and hundreds of
questions at once cost no thread each. Every query is logged on standard output as "<listen address>
<client> <name> <type>" when it is answered, so a test can see which resolver
was asked."""
import heapq
import select
import socket
import struct
import sys
import time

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
    """The reply, the name asked for, its type and the seconds to wait before
    sending; a reply of None means the packet is not a question."""
    ident, flags, qdcount = struct.unpack("!HHH", packet[:6])
    if qdcount != 1 or flags & 0x8000:
        return None, None, None, 0
    name, offset = parse_name(packet, 12)
    qtype, qclass = struct.unpack("!HH", packet[offset:offset + 4])
    question = packet[12:offset + 4]
    rd = flags & 0x0100
    header_flags = 0x8000 | 0x0400 | rd | 0x0080  # response, authoritative, RD copied, RA
    records = b""
    count = 0
    delay = 0
    if qtype == 1 and qclass == 1:
        address, delay = table.get(name.lower().rstrip("."), (default, 0))
        records = (b"\xc0\x0c" + struct.pack("!HHIH", 1, 1, 60, 4)
                   + socket.inet_aton(address))
        count = 1
    reply = struct.pack("!HHHHHH", ident, header_flags, 1, count, 0, 0) + question + records
    return reply, name, qtype, delay


def send(sock, listen_address, reply, peer, name, qtype):
    sock.sendto(reply, peer)
    print("%s %s %s %s" % (listen_address, peer[0], name, qtype), flush=True)


def parse_table(text):
    table = {}
    for item in filter(None, text.split(",")):
        name, target = item.split("=", 1)
        address, _, delay_ms = target.partition("@")
        socket.inet_aton(address)  # refuses a malformed address at start
        table[name.lower().rstrip(".")] = (address, int(delay_ms or 0) / 1000.0)
    return table


def main():
    table = parse_table(sys.argv[1])
    default = sys.argv[2]
    sockets = {}
    for address in sys.argv[3:]:
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.bind((address, 53))
        sockets[s] = address
    print("answering on %s" % " ".join(sys.argv[3:]), flush=True)
    due = []  # (time, sequence, arguments of send), a heap
    sequence = 0
    while True:
        now = time.monotonic()
        while due and due[0][0] <= now:
            send(*heapq.heappop(due)[2])
        wait = max(0.0, due[0][0] - now) if due else None
        ready, _, _ = select.select(list(sockets), [], [], wait)
        for s in ready:
            packet, peer = s.recvfrom(4096)
            try:
                reply, name, qtype, delay = answer(packet, table, default)
            except (ValueError, IndexError, struct.error):
                continue
            if reply is None:
                continue
            arguments = (s, sockets[s], reply, peer, name, qtype)
            if delay > 0:
                sequence += 1
                heapq.heappush(due, (time.monotonic() + delay, sequence, arguments))
            else:
                send(*arguments)


if __name__ == "__main__":
    main()
