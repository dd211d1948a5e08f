#!/usr/bin/python3
"""Loopback servers that misbehave on purpose, for the update check's tests.

    hostile_server.py pop3 MODE LOG
    hostile_server.py http MODE LOG

Listens on a free loopback port, prints it on the first line of standard
output, and appends one line per event to LOG ("connected", "command TOP 1 10",
"closed", ...). Runs until it is killed.

POP3 modes (any login is accepted unless the mode says otherwise):
  stall-greeting   accepts the connection and says nothing
  stall-stat       logs in, then never answers STAT
  stall-mid-mail   starts sending mail 1 and stops halfway
  drop-mid-mail    starts sending mail 1 and closes the connection inside a line
  drop-after-line  sends the first lines of mail 1, then closes the connection
  huge-line        mail 1 is an address mail whose one body line is 8 MiB; mail 2 the version mail
  lying-stat       claims more mails than 64 bits can count; every TOP gets a small unrelated mail
  missing-mail     claims 5 mails, has 2
  garbage-stat     answers STAT with no count
  reject-login     refuses every password
HTTP modes: ok, zero-first, empty, not-found, stall
"""

import socket
import socketserver
import sys
import threading
import time

VERSION = "森码通版本验证邮件3.9".encode("utf-8")
ADDRESS = "更新地址".encode("utf-8")

log_lock = threading.Lock()


def log(line):
    with log_lock:
        with open(LOG, "a") as f:
            f.write(line + "\n")


def mail(subject, body):
    return (b"From: maker@caisuanbao.test\r\nSubject: " + subject +
            b"\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body + b"\r\n")


def stall():
    while True:
        time.sleep(60)


class Pop3(socketserver.StreamRequestHandler):
    def send(self, data):
        self.wfile.write(data)
        self.wfile.flush()

    def send_mail(self, data):
        self.send(b"+OK\r\n" + data + b".\r\n")

    def handle(self):
        log("connected")
        try:
            self.session()
        except (ConnectionError, OSError):
            pass
        log("closed")

    def session(self):
        if MODE == "stall-greeting":
            stall()
        self.send(b"+OK hostile ready\r\n")
        while True:
            line = self.rfile.readline()
            if not line:
                return
            command = line.decode("latin-1").strip()
            log("command " + command)
            verb = command.split(" ")[0].upper()
            if verb == "CAPA":
                self.send(b"+OK\r\nUSER\r\n.\r\n")
            elif verb == "USER":
                self.send(b"+OK\r\n")
            elif verb == "PASS":
                self.send(b"-ERR no\r\n" if MODE == "reject-login" else b"+OK logged in\r\n")
            elif verb == "NOOP":
                self.send(b"+OK\r\n")
            elif verb == "QUIT":
                self.send(b"+OK bye\r\n")
                return
            elif verb == "STAT":
                self.stat()
            elif verb == "TOP":
                if not self.top(int(command.split(" ")[1])):
                    return
            else:
                self.send(b"-ERR unknown\r\n")

    def stat(self):
        if MODE == "stall-stat":
            stall()
        answers = {"huge-line": b"+OK 2 9000000\r\n", "lying-stat": b"+OK 99999999999999999999999 1\r\n",
                   "missing-mail": b"+OK 5 500\r\n", "garbage-stat": b"+OK lots of mail\r\n"}
        self.send(answers.get(MODE, b"+OK 1 100\r\n"))

    def top(self, n):
        """Answers TOP n; False ends the session."""
        if MODE in ("stall-mid-mail", "drop-mid-mail", "drop-after-line"):
            self.send(b"+OK\r\nFrom: maker@caisuanbao.test\r\nSubject: ")
            if MODE == "stall-mid-mail":
                stall()
            if MODE == "drop-after-line":
                self.send(b"x\r\n\r\nthe body\r\n")
            self.connection.shutdown(socket.SHUT_RDWR)
            return False
        if MODE == "huge-line":
            if n == 1:
                self.send(b"+OK\r\n" + mail(ADDRESS, b"")[:-2])
                chunk = b"a" * (1 << 20)
                for _ in range(8):
                    self.send(chunk)
                self.send(b"\r\n.\r\n")
            else:
                self.send_mail(mail(VERSION, b"x"))
            return True
        if MODE == "missing-mail" and n > 2:
            self.send(b"-ERR no such message\r\n")
            return True
        self.send_mail(mail(("本周行情 %d" % n).encode("utf-8"), b"nothing"))
        return True


class Http(socketserver.StreamRequestHandler):
    def handle(self):
        log("connected")
        try:
            request = self.rfile.readline()
            while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                pass
            log("request " + request.decode("latin-1").strip())
            if MODE == "stall":
                stall()
            status, body = {"ok": (200, b"online"), "zero-first": (200, b"\0online"), "empty": (200, b""),
                            "not-found": (404, b"<html>no such page</html>")}[MODE]
            self.wfile.write(b"HTTP/1.1 %d X\r\nContent-Length: %d\r\nConnection: close\r\n\r\n" %
                             (status, len(body)) + body)
            self.wfile.flush()
        except (ConnectionError, OSError):
            pass
        log("closed")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    global MODE, LOG
    kind, MODE, LOG = sys.argv[1:4]
    server = Server(("127.0.0.1", 0), Pop3 if kind == "pop3" else Http)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
