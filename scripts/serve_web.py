#!/usr/bin/env python3
"""Serves the browser build (build/web) on loopback with the standard library's HTTP server.

Usage: serve_web.py [--port N] [FOLDER]   (port 8080; 0 picks a free one)
Prints the address once it listens.
"""
import argparse
import functools
import http.server
import sys


class GameFiles(http.server.SimpleHTTPRequestHandler):
    # the browser compiles the game while it downloads only when the type says WebAssembly
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".js": "text/javascript",
    }

    def end_headers(self):
        # a rebuilt game is picked up on the next reload
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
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
