#!/usr/bin/env python3
"""The test bed nodes' stand-in for a server on port 443: accepts every TCP
connection and closes it at once, which is all the client's latency probe
needs (it measures the connect and sends nothing).
usage: accept443.py ADDRESS [PORT]   (PORT defaults to 443)"""
import socket
import sys


def main():
    address = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 443
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind((address, port))
    server.listen(128)
    print("listening on %s:%d" % (address, port), flush=True)
    while True:
        connection, _ = server.accept()
        connection.close()


if __name__ == "__main__":
    main()
