#!/usr/bin/env python3
"""A stand-in for the promotion service on loopback, for end-to-end runs: it answers the game-info post
with an icon, a picture and a link of its own, and serves the two pictures (small PNGs). It prints the
port it listens on, then serves until it is killed. Usage: promotion_server.py"""
import http.server
import struct
import sys
import zlib


def png(width, height, rgba):
    rows = b"".join(b"\x00" + bytes(rgba) * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


PICTURES = {"/icon.png": png(8, 8, (230, 40, 40, 255)), "/picture.png": png(64, 32, (40, 80, 230, 255))}


class Handler(http.server.BaseHTTPRequestHandler):
    def reply(self, body, kind):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", "0")))
        base = "http://127.0.0.1:%d" % self.server.server_address[1]
        self.reply(("%s/icon.png^%s/picture.png^https://example.com/another-game" % (base, base)).encode(), "text/plain")

    def do_GET(self):
        if self.path in PICTURES:
            self.reply(PICTURES[self.path], "image/png")
        else:
            self.send_error(404)

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
