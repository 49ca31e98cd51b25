#!/usr/bin/python3
"""The sync as a whole process against a real server: Debian's Radicale on 127.0.0.1 (started and
stopped here), a sheet of 1000 items. Prints the first sync (1000 puts), the median of several
syncs with nothing changed, the same for a server-side change of one item, and, for scale, what
the server takes for the same puts from a plain client and what starting nubo takes.

Usage: sync_radicale.py PATH_TO_NUBO [ITEMS]
"""
import base64
import http.client
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "caldav"))
from radicale_server import RadicaleServer  # noqa: E402

NUBO = os.path.abspath(sys.argv[1])
ITEMS = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
WORK = tempfile.mkdtemp(prefix="nubo-syncbench-")
ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
ENV.update(HOME=WORK, XDG_DATA_HOME=os.path.join(WORK, "share"), DBUS_SESSION_BUS_ADDRESS="disabled:")


def timed(*args, password=None):
    env = dict(ENV, NUBO_SYNC_PASSWORD=password) if password else ENV
    start = time.monotonic()
    r = subprocess.run([NUBO, *args], env=env, capture_output=True, timeout=600)
    took = time.monotonic() - start
    if r.returncode:
        sys.exit("nubo %s failed: %s" % (" ".join(args), (r.stdout + r.stderr).decode()))
    return took


def plain_puts(server, count):
    """The same number of puts from a plain client, one connection each, into a second collection."""
    server.request("MKCALENDAR", "/%s/plain/" % server.user)
    token = base64.b64encode(("%s:%s" % (server.user, server.password)).encode()).decode()
    start = time.monotonic()
    for i in range(count):
        c = http.client.HTTPConnection("127.0.0.1", server.port, timeout=60)
        c.request("PUT", "/%s/plain/p%d.ics" % (server.user, i),
                  "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VTODO\r\nUID:p%d\r\n"
                  "DTSTAMP:20261212T000000Z\r\nDTSTART;VALUE=DATE:20261212\r\nSUMMARY:Item %d\r\n"
                  "END:VTODO\r\nEND:VCALENDAR\r\n" % (i, i),
                  {"Authorization": "Basic " + token, "Content-Type": "text/calendar", "If-None-Match": "*"})
        c.getresponse().read()
        c.close()
    return time.monotonic() - start


def main():
    folder = os.path.join(WORK, "data")
    os.makedirs(folder)
    with open(os.path.join(folder, "data11.sch"), "wb") as d, open(os.path.join(folder, "datat11.sch"), "wb") as t:
        for i in range(ITEMS):
            d.write(b"%d|%d|%d|1|-1|0|\r\n" % (3267 + i % 20, 3268 + i % 20, 20 + 50 * (i % 13)))
            t.write(b"Item %d|second line|||\r\n" % i)
    with RadicaleServer() as server:
        timed("--data-dir", folder, "--sync-setup", server.calendar, "--user", server.user)
        pw = server.password
        print("first sync, %d puts: %.2f s" % (ITEMS, timed("--data-dir", folder, "--sync", password=pw)))
        timed("--data-dir", folder, "--sync", password=pw)  # agrees on the collection's version
        idle = [timed("--data-dir", folder, "--sync", password=pw) for _ in range(7)]
        each = " ".join("%.0f" % (t * 1000) for t in idle)
        print("sync with nothing changed, median of 7: %.0f ms (%s)" % (statistics.median(idle) * 1000, each))
        start = [timed("--version") for _ in range(7)]
        print("starting nubo (--version), median of 7: %.0f ms" % (statistics.median(start) * 1000))
        print("the server, %d puts from a plain client: %.2f s" % (ITEMS, plain_puts(server, ITEMS)))


try:
    main()
finally:
    shutil.rmtree(WORK, ignore_errors=True)
