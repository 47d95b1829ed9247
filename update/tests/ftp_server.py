"""A loopback FTP server for the update library's tests.

Usage: ftp_server.py ROOT USER PASSWORD [BYTES_PER_SECOND]
Serves ROOT on 127.0.0.1 at a free port (sending files at most BYTES_PER_SECOND fast,
in small bursts, when given), prints "PORT <n>" once it listens, and ends
when its standard input closes (the test ended) or after five minutes at the latest.
A file whose name starts with "short-" is sent only in its first half, though SIZE
gives its whole size and the transfer ends as complete.
"""
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


class HalfFile:
    """Reads a file as if it ended halfway."""

    def __init__(self, file):
        self._file = file
        self._left = os.fstat(file.fileno()).st_size // 2
        self.name = file.name
        self.closed = False

    def read(self, size=-1):
        size = self._left if size < 0 else min(size, self._left)
        data = self._file.read(size)
        self._left -= len(data)
        return data

    def close(self):
        self.closed = True
        self._file.close()


class ShortFilesFS(AbstractedFS):
    def open(self, filename, mode):
        file = super().open(filename, mode)
        if "r" in mode and os.path.basename(filename).startswith("short-"):
            return HalfFile(file)
        return file


def main():
    root, user, password = sys.argv[1:4]
    bytes_per_second = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    logging.basicConfig(level=logging.WARNING)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0.1  # a refused login answers at once
    handler.abstracted_fs = ShortFilesFS
    handler.use_sendfile = False  # every file is read through the file system above
    if bytes_per_second > 0:
        ThrottledDTPHandler.write_limit = bytes_per_second
        handler.dtp_handler = ThrottledDTPHandler
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.address[1], flush=True)

    threading.Thread(target=server.serve_forever, kwargs={"timeout": 0.2}, daemon=True).start()
    stdin_closed = threading.Thread(target=sys.stdin.read, daemon=True)
    stdin_closed.start()
    stdin_closed.join(timeout=300)
    os._exit(0)


if __name__ == "__main__":
    main()
