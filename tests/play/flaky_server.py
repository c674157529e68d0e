#!/usr/bin/env python3
"""A content server for the plays that fails on purpose: it serves one app folder as the root configuration on
a free loopback port and answers 404 for one file the first few times it is asked. It writes its base address
to a file once it listens and logs every request to standard error."""
import argparse
import http.server
import pathlib
import sys
import urllib.parse

PREFIX = "/Partners/VUD/WINDLEHARBOR/"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder", type=pathlib.Path)
    parser.add_argument("--address-file", type=pathlib.Path, required=True)
    parser.add_argument("--fail", default="", help="the file that fails")
    parser.add_argument("--times", type=int, default=0, help="how many times it fails before it is served")
    args = parser.parse_args()
    root = args.folder.resolve()
    failures = {"left": args.times}

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
            name = path[len(PREFIX):] if path.startswith(PREFIX) else None
            file = (root / name).resolve() if name else None
            status = 404
            body = b""
            if file and file.is_relative_to(root) and file.is_file():
                if name == args.fail and failures["left"] > 0:
                    failures["left"] -= 1
                else:
                    status, body = 200, file.read_bytes()
            self.send_response(status)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            print(f"flaky: GET {path} {status}", file=sys.stderr, flush=True)

        def log_message(self, *_):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    args.address_file.write_text(f"http://127.0.0.1:{server.server_address[1]}/Partners/\n")
    server.serve_forever()


if __name__ == "__main__":
    main()
