#!/usr/bin/env python3
"""Serves the browser build (build/web/site) for a phone to play.

By default it listens on this machine only (127.0.0.1). --lan listens on every address and
prints the one a phone on the same network opens. HTTPS (--cert/--key) makes the page a
secure context there, which installing, the offline start and the wake lock need.
Files are sent gzip-compressed to browsers that take it, as a web server would.
"""
import argparse
import gzip
import http.server
import io
import os
import socket
import ssl
import subprocess
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".js": "text/javascript",
    ".webmanifest": "application/manifest+json",
}
COMPRESSED = {".wasm", ".data", ".js", ".html", ".css", ".webmanifest"}


def lan_address():
    """This machine's first address on the local network, as `hostname -I` lists them."""
    try:
        out = subprocess.run(["hostname", "-I"], capture_output=True, text=True, check=True).stdout.split()
    except (OSError, subprocess.CalledProcessError):
        out = []
    return next((a for a in out if "." in a and not a.startswith("127.")), None)


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    compressed = {}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        if ext not in COMPRESSED or "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path):
            return super().send_head()
        stamp = os.stat(path).st_mtime_ns
        cached = self.compressed.get(path)
        if not cached or cached[0] != stamp:
            with open(path, "rb") as f:
                cached = (stamp, gzip.compress(f.read(), 9))
            self.compressed[path] = cached
        body = cached[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return io.BytesIO(body)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--port", type=int, default=8443)
    parser.add_argument("--lan", action="store_true", help="listen on every address, for a phone on this network")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "tidewell.wasm")):
        print(f"serve: no build in {args.root} (./scripts/web.sh)", file=sys.stderr)
        return 2
    host = "0.0.0.0" if args.lan else "127.0.0.1"
    handler = lambda *a, **k: Handler(*a, directory=args.root, **k)  # noqa: E731
    server = http.server.ThreadingHTTPServer((host, args.port), handler)
    scheme = "http"
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    print(f"serve: {scheme}://localhost:{args.port}/ (this machine)", flush=True)
    if args.lan:
        address = lan_address()
        if address:
            print(f"serve: {scheme}://{address}:{args.port}/ (a phone on this network)", flush=True)
        else:
            print("serve: no network address found for a phone", file=sys.stderr)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
