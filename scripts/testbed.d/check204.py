#!/usr/bin/env python3
"""Connectivity-check page for the network test bed: answers every GET/HEAD
with 204 No Content, except /bytes/N, which answers N bytes (at most 10 MB)
for the scenarios that download something. usage: check204.py ADDRESS PORT"""
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class NoContent(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def _answer(self):
        size = self._download_size()
        self.send_response(204 if size is None else 200)
        self.send_header("Content-Length", str(size or 0))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        if size and self.command == "GET":
            chunk = b"\0" * 65536
            while size > 0:
                self.wfile.write(chunk[:size])
                size -= len(chunk)

    def _download_size(self):
        prefix = "/bytes/"
        if not self.path.startswith(prefix) or not self.path[len(prefix):].isdigit():
            return None
        return min(int(self.path[len(prefix):]), 10_000_000)

    do_GET = _answer
    do_HEAD = _answer

    def log_message(self, fmt, *args):
        sys.stderr.write("%s %s\n" % (self.client_address[0], fmt % args))
        sys.stderr.flush()


if __name__ == "__main__":
    server = ThreadingHTTPServer((sys.argv[1], int(sys.argv[2])), NoContent)
    print("listening on http://%s:%s" % (sys.argv[1], sys.argv[2]), flush=True)
    server.serve_forever()
