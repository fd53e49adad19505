#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
"""An FTP server (pyftpdlib) on 127.0.0.1 for the tests, serving one folder.

It accepts one user with a password, or anonymous logins when no user is
given; it can slow uploads down to a rate and drop the connection of an
upload after a number of bytes, while it goes on accepting new connections.
It listens on --port, or on a port the system picks, and writes that port
into --port-file. Each login, accepted or refused, is written to standard
output with its user (and the refused password: test passwords only).
"""

import argparse
import ctypes
import os
import signal
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

WRITE_PERMISSIONS = "elradfmwMT"
READ_PERMISSIONS = "elr"


class Received:
    total = 0
    drop_after = 0
    dropped = False


class DataChannel(ThrottledDTPHandler):
    """Upload data, slowed down to read_limit bytes a second; dropped on demand.

    The rate is kept evenly, as over a slow link: small reads, each followed
    by the pause it is due, instead of pyftpdlib's bursts of a second's worth
    of data followed by a second of nothing.
    """

    def __init__(self, sock, cmd_channel):
        super().__init__(sock, cmd_channel)
        if self.read_limit:
            self.ac_in_buffer_size = max(1024, min(self.ac_in_buffer_size, self.read_limit // 20))
        self._started = None
        self._counted = 0

    def _throttle_bandwidth(self, len_chunk, max_speed):
        now = time.monotonic()
        if self._started is None:
            self._started = now
        self._counted += len_chunk
        due = self._started + self._counted / max_speed
        if due <= now:
            return

        def unsleep():
            self.add_channel(events=self.ioloop.READ if self.receive else self.ioloop.WRITE)

        self.del_channel()
        self._cancel_throttler()
        self._throttler = self.ioloop.call_later(due - now, unsleep, _errback=self.handle_error)

    def recv(self, buffer_size):
        chunk = super().recv(buffer_size)
        Received.total += len(chunk)
        if Received.drop_after and not Received.dropped and Received.total >= Received.drop_after:
            Received.dropped = True
            print("dropping the connection after %d bytes" % Received.total, flush=True)
            control = self.cmd_channel
            self.close()
            control.close()
        return chunk


class LoggingHandler(FTPHandler):
    """Tells each login, for the tests to read who logged in with what."""

    def on_login(self, username):
        print("login of %s accepted" % username, flush=True)

    def on_login_failed(self, username, password):
        print("login of %s refused, password %r" % (username, password), flush=True)


def end_with_parent():
    """Ends this server with the test that started it, also when the test crashes."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def main():
    end_with_parent()
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", help="without it, anonymous logins")
    parser.add_argument("--password", default="")
    parser.add_argument("--read-only", action="store_true")
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--port", type=int, default=0, help="the port to listen on, 0 for one the system picks")
    parser.add_argument("--rate", type=int, default=0, help="bytes per second received, 0 for no limit")
    parser.add_argument("--drop-after", type=int, default=0, help="drop the upload's connection after this many bytes")
    options = parser.parse_args()

    permissions = READ_PERMISSIONS if options.read_only else WRITE_PERMISSIONS
    authorizer = DummyAuthorizer()
    if options.user:
        authorizer.add_user(options.user, options.password, options.root, perm=permissions)
    else:
        authorizer.add_anonymous(options.root, perm=permissions)

    DataChannel.read_limit = options.rate
    Received.drop_after = options.drop_after
    handler = LoggingHandler
    handler.authorizer = authorizer
    handler.dtp_handler = DataChannel
    # A wrong password is answered at once, not after pyftpdlib's pause.
    handler.auth_failed_timeout = 0
    handler.permit_foreign_addresses = False

    server = FTPServer(("127.0.0.1", options.port), handler)
    temporary = options.port_file + ".new"
    with open(temporary, "w", encoding="ascii") as file:
        file.write("%d\n" % server.socket.getsockname()[1])
    os.rename(temporary, options.port_file)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
