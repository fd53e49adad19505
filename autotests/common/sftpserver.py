#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Vistrel contributors
# SPDX-License-Identifier: GPL-2.0-or-later
"""An SFTP server on 127.0.0.1 for the tests, serving one folder.

It accepts one user with a password (and, when given, one public key), can
slow the writes down to a rate and can drop a connection after a number of
bytes were written, while it goes on accepting new connections. It listens
on a port the system picks and writes that port into --port-file.
"""

import argparse
import ctypes
import os
import signal
import socket
import sys
import threading
import time

import paramiko
from paramiko import SFTPAttributes, SFTPHandle, SFTPServer, SFTPServerInterface
from paramiko.sftp import SFTP_FAILURE, SFTP_NO_SUCH_FILE, SFTP_OK, SFTP_PERMISSION_DENIED


class Written:
    """The bytes written through every connection, for the rate and the drop."""

    def __init__(self, rate, drop_after):
        self.lock = threading.Lock()
        self.rate = rate
        self.drop_after = drop_after
        self.total = 0
        self.started = None
        self.dropped = False

    def add(self, count):
        """Counts a write; answers whether the connection is to be dropped now."""
        with self.lock:
            if self.started is None:
                self.started = time.monotonic()
            self.total += count
            total = self.total
            drop = self.drop_after > 0 and not self.dropped and total >= self.drop_after
            if drop:
                self.dropped = True
        if self.rate > 0:
            due = self.started + total / self.rate
            delay = due - time.monotonic()
            if delay > 0:
                time.sleep(delay)
        return drop


def errno_to_sftp(error):
    return SFTPServer.convert_errno(error.errno)


class Handle(SFTPHandle):
    def __init__(self, transport, written, flags=0):
        super().__init__(flags)
        self.transport = transport
        self.written = written

    def write(self, offset, data):
        if self.written.add(len(data)):
            print("dropping the connection after %d bytes" % self.written.total, flush=True)
            self.transport.close()
            return SFTP_FAILURE
        return super().write(offset, data)


class Folder(SFTPServerInterface):
    """The served folder as the root of the file system."""

    def __init__(self, server, *args, **kwargs):
        super().__init__(server, *args, **kwargs)
        self.options = server.options
        self.transport = server.transport

    def local(self, path):
        root = os.path.realpath(self.options.root)
        full = os.path.realpath(os.path.join(root, path.lstrip("/")))
        if full != root and not full.startswith(root + os.sep):
            raise PermissionError()
        return full

    def canonicalize(self, path):
        normal = os.path.normpath("/" + path.lstrip("/"))
        return normal if normal.startswith("/") else "/" + normal

    def list_folder(self, path):
        try:
            folder = self.local(path)
            entries = []
            for name in os.listdir(folder):
                attributes = SFTPAttributes.from_stat(os.lstat(os.path.join(folder, name)))
                attributes.filename = name
                entries.append(attributes)
            return entries
        except OSError as error:
            return errno_to_sftp(error)

    def stat(self, path):
        try:
            return SFTPAttributes.from_stat(os.stat(self.local(path)))
        except OSError as error:
            return errno_to_sftp(error)

    def lstat(self, path):
        try:
            return SFTPAttributes.from_stat(os.lstat(self.local(path)))
        except OSError as error:
            return errno_to_sftp(error)

    def open(self, path, flags, attr):
        try:
            local = self.local(path)
            mode = getattr(attr, "st_mode", None) or 0o644
            descriptor = os.open(local, flags | getattr(os, "O_BINARY", 0), mode & 0o7777)
        except OSError as error:
            return errno_to_sftp(error)
        if flags & os.O_WRONLY:
            fmode = "ab" if flags & os.O_APPEND else "wb"
        elif flags & os.O_RDWR:
            fmode = "a+b" if flags & os.O_APPEND else "r+b"
        else:
            fmode = "rb"
        try:
            stream = os.fdopen(descriptor, fmode)
        except OSError as error:
            return errno_to_sftp(error)
        handle = Handle(self.transport, self.options.written, flags)
        handle.filename = local
        handle.readfile = stream
        handle.writefile = stream
        return handle

    def remove(self, path):
        try:
            os.remove(self.local(path))
        except OSError as error:
            return errno_to_sftp(error)
        return SFTP_OK

    def rename(self, oldpath, newpath):
        try:
            if os.path.exists(self.local(newpath)):
                return SFTP_FAILURE
            os.rename(self.local(oldpath), self.local(newpath))
        except OSError as error:
            return errno_to_sftp(error)
        return SFTP_OK

    def posix_rename(self, oldpath, newpath):
        try:
            os.rename(self.local(oldpath), self.local(newpath))
        except OSError as error:
            return errno_to_sftp(error)
        return SFTP_OK

    def mkdir(self, path, attr):
        try:
            os.mkdir(self.local(path), (getattr(attr, "st_mode", None) or 0o755) & 0o7777)
        except OSError as error:
            return errno_to_sftp(error)
        return SFTP_OK

    def rmdir(self, path):
        try:
            os.rmdir(self.local(path))
        except OSError as error:
            return errno_to_sftp(error)
        return SFTP_OK

    def chattr(self, path, attr):
        try:
            local = self.local(path)
            if attr.st_mode is not None:
                os.chmod(local, attr.st_mode & 0o7777)
            if attr.st_atime is not None and attr.st_mtime is not None:
                os.utime(local, (attr.st_atime, attr.st_mtime))
        except OSError as error:
            return errno_to_sftp(error)
        return SFTP_OK

    def readlink(self, path):
        return SFTP_NO_SUCH_FILE

    def symlink(self, target_path, path):
        return SFTP_PERMISSION_DENIED


class Server(paramiko.ServerInterface):
    def __init__(self, options, transport):
        self.options = options
        self.transport = transport

    def get_allowed_auths(self, username):
        return "password,publickey" if self.options.authorized_key else "password"

    def check_auth_password(self, username, password):
        if username == self.options.user and password == self.options.password:
            print("accepted the password of %s" % username, flush=True)
            return paramiko.AUTH_SUCCESSFUL
        print("refused the password of %s" % username, flush=True)
        return paramiko.AUTH_FAILED

    def check_auth_publickey(self, username, key):
        if username == self.options.user and self.options.authorized_key and key.get_base64() == self.options.authorized_key:
            print("accepted the key of %s" % username, flush=True)
            return paramiko.AUTH_SUCCESSFUL
        return paramiko.AUTH_FAILED

    def check_channel_request(self, kind, chanid):
        if kind == "session":
            return paramiko.OPEN_SUCCEEDED
        return paramiko.OPEN_FAILED_ADMINISTRATIVELY_PROHIBITED


def load_public_key(path):
    """The key's base64 text, as in an authorized_keys line."""
    with open(path, encoding="ascii") as file:
        return file.read().split()[1]


def serve(connection, options):
    transport = paramiko.Transport(connection)
    transport.add_server_key(options.host_key)
    transport.set_subsystem_handler("sftp", SFTPServer, Folder)
    server = Server(options, transport)
    try:
        transport.start_server(server=server)
    except (paramiko.SSHException, EOFError, OSError) as error:
        print("handshake failed: %s" % error, flush=True)
        return
    while transport.is_active():
        time.sleep(0.1)


def load_host_key(path):
    for kind in (paramiko.Ed25519Key, paramiko.ECDSAKey, paramiko.RSAKey):
        try:
            return kind.from_private_key_file(path)
        except paramiko.SSHException:
            continue
    raise SystemExit("cannot read the host key %s" % path)


def end_with_parent():
    """Ends this server with the test that started it, also when the test crashes."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def main():
    end_with_parent()
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--host-key", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--authorized-key")
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--rate", type=int, default=0, help="bytes per second written, 0 for no limit")
    parser.add_argument("--drop-after", type=int, default=0, help="drop the connection after this many bytes")
    options = parser.parse_args()
    options.host_key = load_host_key(options.host_key)
    options.authorized_key = load_public_key(options.authorized_key) if options.authorized_key else None
    options.written = Written(options.rate, options.drop_after)

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    temporary = options.port_file + ".new"
    with open(temporary, "w", encoding="ascii") as file:
        file.write("%d\n" % listener.getsockname()[1])
    os.rename(temporary, options.port_file)

    while True:
        connection, _ = listener.accept()
        threading.Thread(target=serve, args=(connection, options), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
