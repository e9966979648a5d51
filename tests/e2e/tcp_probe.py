#!/usr/bin/env python3
"""Probes HOSTs the way the client's latency probe does: resolve the name and
open a TCP connection to port 443 within 3 seconds, all hosts at once, the
time counted from the start and including name resolution. Prints one line
per host, in the order given: "HOST MILLISECONDS", or "HOST -" on failure.

usage: tcp_probe.py HOST..."""
import socket
import sys
import threading
import time

TIMEOUT = 3.0


def probe(host, results, start):
    try:
        with socket.create_connection((host, 443), timeout=TIMEOUT):
            results[host] = int((time.monotonic() - start) * 1000)
    except OSError:
        results[host] = None


def main():
    # The first look-up of a process loads the resolver's libraries, which
    # takes longer than the delays measured here; the client has looked up
    # its backend's name long before it probes.
    socket.getaddrinfo("api.talvik.app", 443)
    results = {}
    start = time.monotonic()
    threads = [threading.Thread(target=probe, args=(host, results, start)) for host in sys.argv[1:]]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for host in sys.argv[1:]:
        print("%s %s" % (host, "-" if results[host] is None else results[host]))


if __name__ == "__main__":
    main()
