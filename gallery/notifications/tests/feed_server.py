"""A loopback stand-in for the announcements service, for the tests.

Serves the files of a folder over HTTP on 127.0.0.1 and appends each
request line to a log. Routes:
  /api/v2/...            the file "feed-v2.xml" (production endpoint)
  /api/...               the file "feed-v1.xml" (beta and alpha endpoints)
  /files/NAME            the file NAME
  /chunked/NAME          the file NAME in chunked transfer encoding
  /cut/NAME              the file NAME announced longer than it is, then the
                         connection closes
  /status/CODE           that status with a short HTML body

usage: feed_server.py FOLDER PORT_FILE LOG_FILE
"""
import http.server
import os
import sys

folder, port_file, log_file = sys.argv[1:4]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def body_of(self, name):
        path = os.path.join(folder, os.path.basename(name))
        with open(path, "rb") as f:
            return f.read()

    def send(self, code, body, length=None, chunked=False):
        self.send_response(code)
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(len(body) if length is None else length))
        self.send_header("Connection", "close")
        self.end_headers()
        if chunked:
            half = len(body) // 2
            for part in (body[:half], body[half:]):
                if part:
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
            self.wfile.write(b"0\r\n\r\n")
        else:
            self.wfile.write(body)
        self.wfile.flush()
        self.close_connection = True

    def do_GET(self):
        with open(log_file, "a") as log:
            log.write(self.requestline + "\n")
        path = self.path.split("?")[0]
        try:
            if path.startswith("/api/v2/"):
                self.send(200, self.body_of("feed-v2.xml"))
            elif path.startswith("/api/"):
                self.send(200, self.body_of("feed-v1.xml"))
            elif path.startswith("/files/"):
                self.send(200, self.body_of(path[len("/files/"):]))
            elif path.startswith("/chunked/"):
                self.send(200, self.body_of(path[len("/chunked/"):]), chunked=True)
            elif path.startswith("/cut/"):
                body = self.body_of(path[len("/cut/"):])
                self.send(200, body, length=len(body) + 1000)
            elif path.startswith("/status/"):
                self.send(int(path[len("/status/"):]), b"<html><body>no</body></html>")
            else:
                self.send(404, b"<html><body>not found</body></html>")
        except OSError:
            self.send(404, b"<html><body>missing</body></html>")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
