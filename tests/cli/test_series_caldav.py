#!/usr/bin/python3
"""Repeating items between Nubo and another CalDAV client (Debian's python3-caldav) through Debian's
Radicale, started for the test on 127.0.0.1:

1. A series made in Nubo shows every occurrence there, from one resource.
2. A series made there comes into Nubo as one repeating item, its removed day left out.
3. A weekly job: an occurrence concluded here goes to the server as a completed override inside the
   same resource; one the other client completes (python3-caldav's two ways: an override of the
   occurrence, or a completed copy and the series moved on) is concluded here.
Nothing is ever sent as a copy per occurrence.

Usage: test_series_caldav.py PATH_TO_NUBO
"""
import datetime
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "caldav"))
sys.path.insert(0, os.path.join(HERE, ".."))
from checklist import FAILURES, check, summary  # noqa: E402
try:
    import caldav
    import icalendar
    from radicale_server import RadicaleServer
except ImportError as e:
    print("skipped: %s (Debian packages radicale, python3-caldav, python3-icalendar)" % e)
    sys.exit(77)

NUBO = os.path.abspath(sys.argv[1])
WORK = tempfile.mkdtemp(prefix="nubo-series-")
ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "NUBO_SYNC_PASSWORD")}
ENV.update(HOME=WORK, TZ="UTC", NO_PROXY="127.0.0.1,localhost", DBUS_SESSION_BUS_ADDRESS="disabled:")
TODAY = datetime.date.today()


def day_number(d):
    """Nubo's day number of a date: day 1 is 1 January 2018."""
    return (d - datetime.date(2017, 12, 31)).days


def date_of(n):
    return datetime.date(2017, 12, 31) + datetime.timedelta(days=n)


def next_weekday(weekday, weeks=1):
    return TODAY + datetime.timedelta(days=(weekday - TODAY.weekday()) % 7 + 7 * weeks)


def said(r):
    return (r.stdout + r.stderr).decode(errors="replace").strip()


class Folder:
    """A Nubo data folder whose sheet 1 syncs the server's collection."""

    def __init__(self, name, server):
        self.path = os.path.join(WORK, name)
        os.makedirs(self.path)
        self.server = server
        r = self.nubo("--sync-setup", server.calendar, "--user", server.user)
        check("%s: nubo --sync-setup" % name, r.returncode == 0, said(r))

    def nubo(self, *args):
        env = dict(ENV, NUBO_SYNC_PASSWORD=self.server.password)
        return subprocess.run([NUBO, "--data-dir", self.path, *args], env=env, capture_output=True, timeout=120)

    def sync(self):
        r = self.nubo("--sync")
        check("%s: nubo --sync" % os.path.basename(self.path), r.returncode == 0, said(r))
        return r

    def lines(self, name):
        path = os.path.join(self.path, name)
        return [l for l in open(path, "rb").read().split(b"\r\n") if l] if os.path.exists(path) else []

    def items(self):
        """(data fields, text fields) of each item of sheet 1."""
        return [(d.split(b"|", 6), t.split(b"|", 4)) for d, t in zip(self.lines("data11.sch"), self.lines("datat11.sch"))]

    def repeats(self):
        """{item: (rule, [variant fields])} of sheet 1's repeats file."""
        out, lines = {}, self.lines("repeat11.sch")[1:]
        while lines:
            item, _shift, rule, n = lines.pop(0).split(b"|")
            out[int(item)] = (rule.decode(), [lines.pop(0).split(b"|") for _ in range(int(n))])
        return out

    def write(self, items, repeats):
        with open(os.path.join(self.path, "data11.sch"), "wb") as f:
            f.write(b"".join(b"|".join(d) + b"\r\n" for d, _ in items))
        with open(os.path.join(self.path, "datat11.sch"), "wb") as f:
            f.write(b"".join(b"|".join(t) + b"\r\n" for _, t in items))
        with open(os.path.join(self.path, "repeat11.sch"), "wb") as f:
            f.write(b"nubo-repeats 1\r\n")
            for item, (rule, variants) in sorted(repeats.items()):
                f.write(b"%d|0|%s|%d\r\n" % (item, rule.encode(), len(variants)))
                f.write(b"".join(b"|".join(v) + b"\r\n" for v in variants))


def resources(calendar):
    """Each resource of the collection, as an icalendar.Calendar."""
    return [icalendar.Calendar.from_ical(o.data) for o in calendar.objects(load_objects=True)]


def with_summary(calendar, title):
    return [c for c in resources(calendar)
            if any(str(x.get("SUMMARY")) == title for x in c.walk() if x.name in ("VEVENT", "VTODO"))]


def main_part(cal):
    return [x for x in cal.walk() if x.name in ("VEVENT", "VTODO") and "RECURRENCE-ID" not in x][0]


def overrides(cal):
    return [x for x in cal.walk() if x.name in ("VEVENT", "VTODO") and "RECURRENCE-ID" in x]


def as_date(v):
    v = v.dt
    return v.date() if isinstance(v, datetime.datetime) else v


def made_here(server, calendar):
    """A weekly note made in Nubo, six times: every occurrence there, one resource."""
    folder = Folder("made-here", server)
    first = next_weekday(0)
    n = day_number(first)
    item = ([b"%d" % n, b"%d" % n, b"70", b"2", b"-1", b"0", b""], [b"Team lunch", b"", b"", b"", b""])
    folder.write([item], {0: ("FREQ=WEEKLY;COUNT=6;BYDAY=MO", [])})
    folder.sync()
    mine = with_summary(calendar, "Team lunch")
    check("a series made here is one resource there", len(mine) == 1, "%d resources" % len(mine))
    found = calendar.date_search(start=datetime.datetime.combine(first, datetime.time()),
                                 end=datetime.datetime.combine(first + datetime.timedelta(weeks=8), datetime.time()),
                                 compfilter="VEVENT", expand=True)
    days = sorted(as_date(x.get("DTSTART")) for o in found for x in icalendar.Calendar.from_ical(o.data).walk()
                  if x.name == "VEVENT" and str(x.get("SUMMARY")) == "Team lunch")
    wanted = [first + datetime.timedelta(weeks=k) for k in range(6)]
    check("the other client sees each of its six occurrences", days == wanted, "%r against %r" % (days, wanted))


def made_there(server, calendar):
    """A series made by the other client: one repeating item here, its removed day left out."""
    first = next_weekday(1)
    removed = first + datetime.timedelta(weeks=2)
    calendar.save_event(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//python3-caldav test//EN\r\nBEGIN:VEVENT\r\n"
        "UID:yoga@peer\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:%s\r\nDTEND;VALUE=DATE:%s\r\n"
        "RRULE:FREQ=WEEKLY;COUNT=5\r\nEXDATE;VALUE=DATE:%s\r\nSUMMARY:Yoga\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"
        % (first.strftime("%Y%m%d"), (first + datetime.timedelta(days=1)).strftime("%Y%m%d"),
           removed.strftime("%Y%m%d")))
    folder = Folder("made-there", server)
    folder.sync()
    yoga = [k for k, (d, t) in enumerate(folder.items()) if t[0] == b"Yoga"]
    check("a series made there is one item here", len(yoga) == 1, "%d items" % len(yoga))
    if len(yoga) == 1:
        rule, variants = folder.repeats().get(yoga[0], ("", []))
        check("its rule and its removed day come with it",
              rule == "FREQ=WEEKLY;COUNT=5" and [(v[0], v[1]) for v in variants] == [(b"%d" % day_number(removed), b"1")],
              "%r %r" % (rule, variants))
    return folder


def weekly_job(server, calendar):
    """A weekly job made there, concluded one occurrence at a time on either side."""
    first = next_weekday(2, weeks=-2)
    due = first.strftime("%Y%m%d")
    calendar.save_todo(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//python3-caldav test//EN\r\nBEGIN:VTODO\r\n"
        "UID:bins@peer\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:%s\r\nDUE;VALUE=DATE:%s\r\n"
        "RRULE:FREQ=WEEKLY;COUNT=10\r\nSUMMARY:Bins out\r\nCATEGORIES:HOME\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"
        % (due, due))
    folder = Folder("weekly-job", server)
    folder.sync()
    bins = [k for k, (d, t) in enumerate(folder.items()) if t[0] == b"Bins out"]
    check("a weekly job made there is one open job here", len(bins) == 1 and folder.items()[bins[0]][0][3] == b"1",
          repr(folder.items()))
    if len(bins) != 1:
        return
    k = bins[0]

    # There, the first one is completed as python3-caldav completes an occurrence of a series: a
    # completed override of it, and one for the rest, pending.
    todo = [o for o in calendar.todos(include_completed=True) if "Bins out" in o.data][0]
    todo.complete(handle_rrule=True, rrule_mode="thisandfuture")
    folder.sync()
    rule, variants = folder.repeats().get(k, ("", []))
    states = {int(v[0]): v[5] for v in variants}
    check("an occurrence the other client completed is concluded here", states.get(day_number(first)) == b"6",
          "%r" % variants)
    check("still one job here for the series", len([1 for d, t in folder.items() if t[0] == b"Bins out"]) == 1,
          repr(folder.items()))

    # Here, the sixth is concluded (as the board's CLOSE does: a variant of its own).
    sixth = first + datetime.timedelta(weeks=5)
    d, t = folder.items()[k]
    variant = [b"%d" % day_number(sixth), b"0", b"%d" % day_number(sixth), b"%d" % day_number(sixth), d[2], b"6",
               d[4], d[5], d[6], *t]
    repeats = folder.repeats()
    rule, variants = repeats[k]
    repeats[k] = (rule, sorted(variants + [variant], key=lambda v: int(v[0])))
    before = len(overrides(with_summary(calendar, "Bins out")[0]))
    folder.write(folder.items(), repeats)
    r = folder.sync()
    mine = with_summary(calendar, "Bins out")
    ok = len(mine) == 1
    done = [o for o in overrides(mine[0]) if as_date(o["RECURRENCE-ID"]) == sixth] if ok else []
    check("an occurrence concluded here is a completed override in the same resource, the others kept",
          ok and len(done) == 1 and str(done[0].get("STATUS")) == "COMPLETED"
          and len(overrides(mine[0])) == before + 1 and str(main_part(mine[0]).get("CATEGORIES").cats[0]) == "HOME",
          said(r) + " / %d resources; %r" % (len(mine), [o.to_ical() for o in done]))


def rolling_job(server, calendar):
    """python3-caldav's other way (as phone to-do apps do): the occurrence a completed copy of its own,
    the series moved on."""
    first = next_weekday(3)
    due = first.strftime("%Y%m%d")
    calendar.save_todo(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//python3-caldav test//EN\r\nBEGIN:VTODO\r\n"
        "UID:plants@peer\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:%s\r\nDUE;VALUE=DATE:%s\r\n"
        "RRULE:FREQ=WEEKLY;COUNT=4\r\nSUMMARY:Water the plants\r\nEND:VTODO\r\nEND:VCALENDAR\r\n" % (due, due))
    folder = Folder("rolling-job", server)
    folder.sync()
    todo = [o for o in calendar.todos(include_completed=True) if "Water the plants" in o.data][0]
    todo.complete(handle_rrule=True, rrule_mode="safe")
    folder.sync()
    plants = [(d, t) for d, t in folder.items() if t[0] == b"Water the plants"]
    closed = [d for d, t in plants if d[3] == b"6"]
    open_ = [d for d, t in plants if d[3] == b"1"]
    # The series goes on from where the other client moved it (a week after the completion).
    moved = [as_date(main_part(c)["DTSTART"]) for c in with_summary(calendar, "Water the plants")
             if "RRULE" in main_part(c)]
    check("a completed copy comes in concluded on its day, the series goes on from its new start",
          len(closed) == 1 and int(closed[0][0]) == day_number(first) and len(open_) == 1 and len(moved) == 1
          and int(open_[0][0]) == day_number(moved[0]) and moved[0] != first, repr(plants) + " " + repr(moved))


def main():
    with RadicaleServer() as server:
        client = caldav.DAVClient(server.calendar, username=server.user, password=server.password, timeout=20)
        calendar = caldav.Calendar(client=client, url=server.calendar)
        made_here(server, calendar)
        made_there(server, calendar)
        weekly_job(server, calendar)
        rolling_job(server, calendar)
        # One resource for each series, and the rolling job's completed copy.
        names = sorted(str(main_part(c).get("SUMMARY")) for c in resources(calendar))
        check("no series was sent as copies",
              names == sorted(["Team lunch", "Yoga", "Bins out", "Water the plants", "Water the plants"]), repr(names))
    summary()
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
