#!/usr/bin/python3
"""The sync as a whole process against a second real server: Debian's xandikos on 127.0.0.1 (started
and stopped here), a collection of 1000 items another program made. Prints the first sync of an
empty data folder, which brings every item in (a few runs, each into a fresh folder), the median of
several syncs with nothing changed, and, for scale, what the server takes to answer one query of the
whole collection and multigets of it by name, 100 hrefs each, from a plain client.

The items are stored as one commit of xandikos's git store rather than put one by one, which
would take it minutes and is not what is measured.

Usage: sync_xandikos.py PATH_TO_NUBO [ITEMS] [RUNS]
"""
import http.client
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "caldav"))
from xandikos_server import XandikosServer  # noqa: E402

NUBO = os.path.abspath(sys.argv[1])
ITEMS = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
RUNS = int(sys.argv[3]) if len(sys.argv) > 3 else 3
WORK = tempfile.mkdtemp(prefix="nubo-syncbench-")
ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
ENV.update(HOME=WORK, XDG_DATA_HOME=os.path.join(WORK, "share"), DBUS_SESSION_BUS_ADDRESS="disabled:")


def timed(*args, password=None):
    env = dict(ENV, NUBO_SYNC_PASSWORD=password) if password else ENV
    start = time.monotonic()
    r = subprocess.run([NUBO, *args], env=env, capture_output=True, timeout=900)
    took = time.monotonic() - start
    if r.returncode:
        sys.exit("nubo %s failed: %s" % (" ".join(args), (r.stdout + r.stderr).decode()))
    return took


def resources():
    """Half events, half to-dos, as another program writes them."""
    out = {}
    for i in range(ITEMS):
        kind = "VEVENT" if i % 2 else "VTODO"
        day = 14 + i % 14
        out["other-%d.ics" % i] = (
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:%s\r\nUID:other-%d\r\n"
            "DTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:202612%02d\r\nSUMMARY:Item %d\r\n"
            "DESCRIPTION:second line\r\nEND:%s\r\nEND:VCALENDAR\r\n" % (kind, i, day, i, kind))
    return out


def first_sync(server, run):
    folder = os.path.join(WORK, "data%d" % run)
    os.makedirs(folder)
    timed("--data-dir", folder, "--sync-setup", server.calendar, "--user", server.user)
    took = timed("--data-dir", folder, "--sync", password=server.password)
    with open(os.path.join(folder, "data11.sch"), "rb") as f:
        came = sum(1 for line in f if line.strip())
    if came != ITEMS:
        sys.exit("the first sync brought %d items, not %d" % (came, ITEMS))
    return folder, took


def report(server, body):
    c = http.client.HTTPConnection("127.0.0.1", server.port, timeout=600)
    start = time.monotonic()
    c.request("REPORT", "/user/calendars/calendar/", body, {"Depth": "1", "Content-Type": "application/xml"})
    answer = c.getresponse()
    answer.read()
    c.close()
    if answer.status != 207:
        sys.exit("the server answered a REPORT with %d" % answer.status)
    return time.monotonic() - start


def plain_fetches(server, names):
    prop = '<D:prop><D:getetag/><C:calendar-data/></D:prop>'
    ns = 'xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav"'
    query = report(server, '<?xml version="1.0" encoding="utf-8"?><C:calendar-query %s>%s<C:filter>'
                           '<C:comp-filter name="VCALENDAR"/></C:filter></C:calendar-query>' % (ns, prop))
    multigets = sum(report(server, '<?xml version="1.0" encoding="utf-8"?><C:calendar-multiget %s>%s%s'
                                   '</C:calendar-multiget>' % (ns, prop, "".join(
                                       "<D:href>/user/calendars/calendar/%s</D:href>" % n
                                       for n in names[i:i + 100])))
                    for i in range(0, len(names), 100))
    return query, multigets


def main():
    with XandikosServer() as server:
        items = resources()
        server.preload(items)
        firsts = []
        for run in range(RUNS):
            folder, took = first_sync(server, run)
            firsts.append(took)
        each = " ".join("%.2f" % t for t in firsts)
        print("first sync, %d items in: median of %d %.2f s (%s)" % (ITEMS, RUNS, statistics.median(firsts), each))
        timed("--data-dir", folder, "--sync", password=server.password)  # agrees on the collection's version
        idle = [timed("--data-dir", folder, "--sync", password=server.password) for _ in range(7)]
        each = " ".join("%.0f" % (t * 1000) for t in idle)
        print("sync with nothing changed, median of 7: %.0f ms (%s)" % (statistics.median(idle) * 1000, each))
        query, multigets = plain_fetches(server, sorted(items))
        print("the server, from a plain client: one query of all %d: %.2f s; multigets of 100: %.2f s"
              % (ITEMS, query, multigets))


try:
    main()
finally:
    shutil.rmtree(WORK, ignore_errors=True)
