#!/usr/bin/python3
"""A server on 127.0.0.1 that gets HTTP wrong on purpose, for tests of Nubo's network seam.

    python3 tests/caldav/misbehaving_server.py MODE

prints "port=N" and "ready", then takes connections one at a time, at most 10 of them and for 60
seconds at most, and behaves by MODE:

    silent   reads the request and never answers
    drip     announces a long body and sends one byte of it every 100 ms
    endless  sends a body without a length that never ends (until the client hangs up)
    cut      announces 100000 bytes, sends half and closes the connection
"""

import signal
import socket
import sys
import time

LIFETIME_SECONDS = 60
CONNECTIONS = 10


def read_request(connection):
    connection.settimeout(5)
    data = b""
    try:
        while b"\r\n\r\n" not in data:
            part = connection.recv(4096)
            if not part:
                break
            data += part
    except OSError:
        pass
    return data


def silent(connection, deadline):
    while time.monotonic() < deadline:
        try:
            connection.settimeout(max(0.1, deadline - time.monotonic()))
            if not connection.recv(4096):
                return  # the client gave up
        except socket.timeout:
            return
        except OSError:
            return


def drip(connection, deadline):
    connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n")
    while time.monotonic() < deadline:
        connection.sendall(b"x")
        time.sleep(0.1)


def endless(connection, deadline):
    connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/calendar\r\n\r\n")
    block = b"BEGIN:VEVENT\r\n" * 4096
    while time.monotonic() < deadline:
        connection.sendall(block)


def cut(connection, deadline):
    connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + b"x" * 50000)


MODES = {"silent": silent, "drip": drip, "endless": endless, "cut": cut}


def main(argv):
    if len(argv) != 1 or argv[0] not in MODES:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    behave = MODES[argv[0]]
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(0))
    deadline = time.monotonic() + LIFETIME_SECONDS
    with socket.socket() as listener:
        listener.bind(("127.0.0.1", 0))
        listener.listen(4)
        print(f"port={listener.getsockname()[1]}\nready", flush=True)
        for _ in range(CONNECTIONS):
            listener.settimeout(max(0.1, deadline - time.monotonic()))
            try:
                connection, _ = listener.accept()
            except OSError:
                return 0  # the lifetime is over
            with connection:
                read_request(connection)
                try:
                    behave(connection, deadline)
                except OSError:
                    pass  # the client hung up, as it should
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
