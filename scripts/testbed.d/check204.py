#!/usr/bin/env python3
"""Connectivity-check page for the network test bed: answers every GET/HEAD
with 204 No Content. usage: check204.py ADDRESS PORT"""
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class NoContent(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def _answer(self):
        self.send_response(204)
        self.send_header("Content-Length", "0")
        self.send_header("Cache-Control", "no-store")
        self.end_headers()

    do_GET = _answer
    do_HEAD = _answer

    def log_message(self, fmt, *args):
        sys.stderr.write("%s %s\n" % (self.client_address[0], fmt % args))
        sys.stderr.flush()


if __name__ == "__main__":
    server = ThreadingHTTPServer((sys.argv[1], int(sys.argv[2])), NoContent)
    print("listening on http://%s:%s" % (sys.argv[1], sys.argv[2]), flush=True)
    server.serve_forever()
