#!/usr/bin/python3
"""A stand-in update server on 127.0.0.1 for the end-to-end tests.

usage: update_server.py FOLDER
Listens on a free loopback port and writes it to FOLDER/port. Each request line goes to
FOLDER/requests, one per line; the answer is the content of FOLDER/reply (empty if missing).
"""
import http.server
import os
import sys

folder = sys.argv[1]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0") or "0")
        if length:
            self.rfile.read(length)
        with open(os.path.join(folder, "requests"), "a") as log:
            log.write(self.requestline + "\n")
        try:
            with open(os.path.join(folder, "reply"), "rb") as reply:
                body = reply.read()
        except FileNotFoundError:
            body = b""
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
with open(os.path.join(folder, "port.tmp"), "w") as port:
    port.write(str(server.server_address[1]))
os.rename(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
server.serve_forever()
