#!/usr/bin/python3
"""A stand-in update server on 127.0.0.1 for the end-to-end tests.

usage: update_server.py FOLDER
Listens on a free loopback port and writes it to FOLDER/port. Each request line goes to
FOLDER/requests, one per line; the answer is the content of FOLDER/reply (empty if missing).
With FOLDER/endless holding "chunks", "length" (a 10 GB Content-Length) or "header-line", the
answer never ends instead: the server sends as fast as the client takes it, and when the client
ends the connection, writes how many bytes the kernel took to FOLDER/sent.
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
        endless = os.path.join(folder, "endless")
        if os.path.exists(endless):
            with open(endless) as kind:
                self.send_endless(kind.read().strip())
            return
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

    def send_endless(self, kind):
        head = b"HTTP/1.1 200 OK\r\n"
        if kind == "chunks":
            head += b"Transfer-Encoding: chunked\r\n\r\n"
            more = (b"4000\r\n" + b"x" * 0x4000 + b"\r\n") * 4
        elif kind == "length":
            head += b"Content-Length: 10000000000\r\n\r\n"
            more = b"x" * 0x10000
        else:
            head += b"X-Long: "
            more = b"a" * 0x10000
        sent = 0
        data = head
        sock = self.connection
        try:
            while True:
                while data:
                    n = sock.send(data)
                    sent += n
                    data = data[n:]
                data = more
        except OSError:
            pass
        with open(os.path.join(folder, "sent.tmp"), "w") as out:
            out.write(str(sent))
        os.rename(os.path.join(folder, "sent.tmp"), os.path.join(folder, "sent"))
        self.close_connection = True

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
with open(os.path.join(folder, "port.tmp"), "w") as port:
    port.write(str(server.server_address[1]))
os.rename(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
server.serve_forever()
