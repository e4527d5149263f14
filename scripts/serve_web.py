#!/usr/bin/env python3
"""Serves the browser build (build/web) on loopback with the standard library's HTTP server,
compressed with gzip for browsers that accept it, as a real host would serve it.

Usage: serve_web.py [--port N] [FOLDER]   (port 8080; 0 picks a free one)
Prints the address once it listens.
"""
import argparse
import functools
import gzip
import http.server
import os
import sys
import threading

# The program, its packed content, the page and the manifest; the PNG icons are compressed already.
COMPRESSED_TYPES = (".wasm", ".data", ".js", ".html", ".webmanifest", ".json")


class GameFiles(http.server.SimpleHTTPRequestHandler):
    # the browser compiles the game while it downloads only when the type says WebAssembly
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
    }
    # path -> (modification time, size, gzipped bytes): each build's files are compressed once
    compressed = {}
    compressing = threading.Lock()

    def end_headers(self):
        # a rebuilt game is picked up on the next reload
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's own address
            path = os.path.join(path, "index.html")
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not path.endswith(COMPRESSED_TYPES):
            return super().send_head()
        body = self.gzipped(path)
        if body is None:
            return super().send_head()  # missing or unreadable: the usual answer
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return _Bytes(body)

    def gzipped(self, path):
        try:
            stat = os.stat(path)
            with self.compressing:
                known = self.compressed.get(path)
                if known and known[0] == stat.st_mtime_ns and known[1] == stat.st_size:
                    return known[2]
                with open(path, "rb") as source:
                    body = gzip.compress(source.read(), compresslevel=9, mtime=0)
                self.compressed[path] = (stat.st_mtime_ns, stat.st_size, body)
                return body
        except OSError:
            return None

    def log_message(self, format, *args):
        pass


class _Bytes:
    """What send_head hands to copyfile: the compressed body."""

    def __init__(self, body):
        self.body = body

    def read(self, size=-1):
        body, self.body = self.body, b""
        return body

    def close(self):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("folder", nargs="?", default="build/web")
    options = parser.parse_args()
    handler = functools.partial(GameFiles, directory=options.folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler)
    except OSError as error:
        sys.exit(f"serve_web: cannot listen on 127.0.0.1:{options.port}: {error.strerror}")
    print(f"City Patrol: http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
