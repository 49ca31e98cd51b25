#!/usr/bin/python3
"""Nubo among real terminal calendar programs, as a user would use them (Debian's vdirsyncer, khal,
todoman and calcurse, and Radicale started for the test on 127.0.0.1):

1. khal makes a weekly meeting (a place, an alarm) and a one-off late call; vdirsyncer carries them
   to the server, Nubo syncs them in (the meeting as one repeating item), its sheet files are edited
   (second lines, the call moved one day), Nubo syncs out, vdirsyncer brings it back: khal must
   show every meeting weekly at its times in its place with its alarm and Nubo's new second line,
   and the call at its own times, with Nubo's text, on its new day.
2. todoman makes a to-do with a due date and a priority; concluded in Nubo, todoman lists it as
   completed with its priority; reopened in todoman's own editor, Nubo shows it open again.
3. calcurse imports Nubo's export of the khal items without skipping any; calcurse's export
   imported twice into Nubo must not leave copies.

Usage: test_peers_cli.py PATH_TO_NUBO
"""
import base64
import datetime
import http.client
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zoneinfo

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "caldav"))
sys.path.insert(0, os.path.join(HERE, ".."))
from checklist import FAILURES, check, summary  # noqa: E402
try:
    from radicale_server import RadicaleServer
except ImportError as e:
    print("skipped: %s (Debian package radicale)" % e)
    sys.exit(77)
MISSING = [p for p in ("radicale", "vdirsyncer", "khal", "todoman", "calcurse", "tmux") if not shutil.which(p)]
if MISSING:
    print("skipped: %s not installed (Debian packages of the same names)" % ", ".join(MISSING))
    sys.exit(77)

NUBO = os.path.abspath(sys.argv[1])
WORK = tempfile.mkdtemp(prefix="nubo-peers-")
ZONE = "Europe/Rome"  # a zone with an offset, so a late call ends on the next local day
TODAY = datetime.datetime.now(zoneinfo.ZoneInfo(ZONE)).date()

# Every program in one clean home, one zone, UTF-8, no keyring and no display.
ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "NUBO_SYNC_PASSWORD", "TMUX")}
ENV.update(HOME=WORK, XDG_CONFIG_HOME=os.path.join(WORK, "config"), XDG_DATA_HOME=os.path.join(WORK, "share"),
           XDG_CACHE_HOME=os.path.join(WORK, "cache"), DBUS_SESSION_BUS_ADDRESS="disabled:", TZ=ZONE,
           LC_ALL="C.UTF-8", LANG="C.UTF-8", TERM="xterm")


def run(*args, stdin=None, timeout=120):
    return subprocess.run(list(args), env=ENV, input=stdin, capture_output=True, timeout=timeout)


def said(r):
    return (r.stdout + r.stderr).decode(errors="replace").strip()


def day_number(d):
    """Nubo's day number of a date: day 1 is 1 January 2018."""
    return (d - datetime.date(2017, 12, 31)).days


def ymd(d):
    return d.strftime("%Y-%m-%d")


# ---- Nubo and its sheet files ------------------------------------------------------------------

class Nubo:
    """A data folder with sheet 1 syncing one collection."""

    def __init__(self, name, server, collection_url):
        self.path = os.path.join(WORK, name)
        os.makedirs(self.path)
        self.server = server
        r = self.nubo("--sync-setup", collection_url, "--user", server.user)
        check("%s: nubo --sync-setup" % name, r.returncode == 0, said(r))

    def nubo(self, *args):
        env = dict(ENV, NUBO_SYNC_PASSWORD=self.server.password)
        return subprocess.run([NUBO, "--data-dir", self.path, *args], env=env, capture_output=True, timeout=120)

    def sync(self):
        return self.nubo("--sync")

    def read(self, sheet=1):
        """[data fields, text fields] of each item, as bytes."""
        def lines(name):
            path = os.path.join(self.path, name % sheet)
            if not os.path.exists(path):
                return []
            return [l for l in open(path, "rb").read().split(b"\r\n") if l]
        return [[d.split(b"|", 6), t.split(b"|", 4)] for d, t in zip(lines("data1%d.sch"), lines("datat1%d.sch"))]

    def write(self, items, sheet=1):
        with open(os.path.join(self.path, "data1%d.sch" % sheet), "wb") as f:
            f.write(b"".join(b"|".join(d) + b"\r\n" for d, _ in items))
        with open(os.path.join(self.path, "datat1%d.sch" % sheet), "wb") as f:
            f.write(b"".join(b"|".join(t) + b"\r\n" for _, t in items))

    def find(self, first_line, sheet=1):
        """The items whose first line is first_line (a str)."""
        return [i for i in self.read(sheet) if i[1][0] == first_line.encode("latin-1")]

    def edit(self, first_line, change):
        """change(data, text) on the first item with that first line, saved as a user's hand edit."""
        items = self.read()
        for d, t in items:
            if t[0] == first_line.encode("latin-1"):
                change(d, t)
                self.write(items)
                return True
        return False


def count_of(r, word):
    m = re.search(rb"(\d+) " + word.encode(), r.stdout)
    return int(m.group(1)) if m else -1


# ---- the server, read directly ------------------------------------------------------------------

def server_copies(server, collection):
    """SUMMARY -> (ETag, body) of each resource of a collection, as the server holds it."""
    token = base64.b64encode(("%s:%s" % (server.user, server.password)).encode()).decode()

    def request(method, path, body=None, headers=None):
        c = http.client.HTTPConnection("127.0.0.1", server.port, timeout=30)
        try:
            c.request(method, path, body=body, headers={"Authorization": "Basic " + token, **(headers or {})})
            r = c.getresponse()
            return r.getheader("ETag"), r.read()
        finally:
            c.close()
    _, listing = request("PROPFIND", collection, b'<?xml version="1.0"?><propfind xmlns="DAV:"><prop><getetag/>'
                                                 b'</prop></propfind>', {"Depth": "1"})
    out = {}
    for href in re.findall(r"<[^>]*href>([^<]+\.ics)</", listing.decode()):
        etag, body = request("GET", href)
        m = re.search(rb"(?m)^SUMMARY:([^\r\n]*)", body)
        out[m.group(1).decode() if m else href] = (etag, body)
    return out


def properties(body, names=("DTSTART", "DTEND", "DUE", "RRULE", "LOCATION", "DESCRIPTION", "TRIGGER", "STATUS",
                            "PRIORITY", "COMPLETED", "PERCENT-COMPLETE")):
    """The lines of the named properties of a resource outside its time zones, for a report."""
    text = re.sub(r"\r?\n[ \t]", "", (body or b"").decode(errors="replace"))
    text = re.sub(r"(?s)BEGIN:VTIMEZONE.*?END:VTIMEZONE\r?\n", "", text)
    return [l for l in text.splitlines() if l.split(";")[0].split(":")[0] in names]


# ---- vdirsyncer, khal, todoman ------------------------------------------------------------------

class Peers:
    """vdirsyncer mirroring two collections into local folders, khal on one, todoman on the other."""

    def __init__(self, server, calendar_url, tasks_url):
        self.dir = os.path.join(WORK, "peers")
        self.calendar = os.path.join(self.dir, "calendar")
        self.tasks = os.path.join(self.dir, "lists", "tasks")
        for d in (self.calendar, self.tasks, os.path.join(self.dir, "status")):
            os.makedirs(d)
        self.vdirsyncer_conf = os.path.join(self.dir, "vdirsyncer.conf")
        with open(self.vdirsyncer_conf, "w") as f:
            f.write('[general]\nstatus_path = "%s/status/"\n' % self.dir)
            for pair, local, url in (("cal", self.calendar, calendar_url), ("tasks", self.tasks, tasks_url)):
                f.write('[pair %s]\na = "%s_local"\nb = "%s_remote"\ncollections = null\n' % (pair, pair, pair))
                f.write('[storage %s_local]\ntype = "filesystem"\npath = "%s/"\nfileext = ".ics"\n' % (pair, local))
                f.write('[storage %s_remote]\ntype = "caldav"\nurl = "%s"\nusername = "%s"\npassword = "%s"\n'
                        % (pair, url, server.user, server.password))
        self.khal_conf = os.path.join(self.dir, "khal.conf")
        with open(self.khal_conf, "w") as f:
            # khal's own defaults follow the machine's locale: every format is named.
            f.write("[calendars]\n[[work]]\npath = %s\ntype = calendar\n[sqlite]\npath = %s/khal.db\n"
                    "[locale]\nlocal_timezone = %s\ndefault_timezone = %s\ntimeformat = %%H:%%M\n"
                    "dateformat = %%Y-%%m-%%d\nlongdateformat = %%Y-%%m-%%d\ndatetimeformat = %%Y-%%m-%%d %%H:%%M\n"
                    "longdatetimeformat = %%Y-%%m-%%d %%H:%%M\nfirstweekday = 0\n[default]\ndefault_calendar = work\n"
                    % (self.calendar, self.dir, ZONE, ZONE))
        self.todoman_conf = os.path.join(self.dir, "todoman.py")
        with open(self.todoman_conf, "w") as f:
            f.write('path = "%s/lists/*"\ndate_format = "%%Y-%%m-%%d"\ntime_format = "%%H:%%M"\n'
                    'default_list = "tasks"\ncache_path = "%s/todoman.sqlite"\n' % (self.dir, self.dir))
        r = run("vdirsyncer", "-c", self.vdirsyncer_conf, "discover", stdin=b"y\n" * 4)
        check("vdirsyncer discover", r.returncode == 0, said(r))

    def sync(self, pair):
        r = run("vdirsyncer", "-c", self.vdirsyncer_conf, "sync", pair)
        if r.returncode != 0:
            check("vdirsyncer sync %s" % pair, False, said(r))
        return r

    def khal(self, *args):
        return run("khal", "-c", self.khal_conf, *args)

    KHAL_FIELDS = ("start-date", "start-time", "end-date", "end-time", "all-day", "title", "location",
                   "alarm-symbol", "repeat-pattern", "description")

    def khal_list(self, first, last, once):
        """khal's list of the days first to last, one dict of KHAL_FIELDS per line, and its raw output."""
        fmt = "\x1f".join("{%s}" % k for k in self.KHAL_FIELDS)
        r = self.khal("list", *(["--once"] if once else []), "-df", "", "-f", fmt, ymd(first), ymd(last))
        out = r.stdout.decode(errors="replace")
        rows = [dict(zip(self.KHAL_FIELDS, (v.strip() for v in l.split("\x1f")))) for l in out.splitlines()
                if "\x1f" in l]
        return rows, (out + r.stderr.decode(errors="replace")).strip()

    def todoman(self, *args, **kw):
        return run("todoman", "-c", self.todoman_conf, *args, **kw)

    def todos(self):
        r = self.todoman("--porcelain", "list", "--status", "ANY")
        try:
            return json.loads(r.stdout or b"[]")
        except ValueError:
            return []

    def todo(self, summary_):
        found = [t for t in self.todos() if t["summary"] == summary_]
        return found[0] if len(found) == 1 else None

    def untick_completed(self, todo_id):
        """Reopens a to-do as a person does: todoman's editor, the Completed box unticked, Save."""
        sock, done = os.path.join(self.dir, "tmux.sock"), os.path.join(self.dir, "edit.status")
        tmux = ["tmux", "-S", sock]

        def screen():
            return run(*tmux, "capture-pane", "-p").stdout.decode(errors="replace")

        def wait_for(test, seconds=20):
            deadline = time.monotonic() + seconds
            while time.monotonic() < deadline:
                if test():
                    return True
                time.sleep(0.1)
            return False
        try:
            r = run(*tmux, "new-session", "-d", "-x", "100", "-y", "30",
                    "todoman -c '%s' edit -i %d; echo $? > '%s'" % (self.todoman_conf, todo_id, done))
            if r.returncode != 0:
                return "tmux did not start: " + said(r)
            if not wait_for(lambda: "Completed: [X]" in screen()):
                return "the editor did not show a ticked Completed box:\n" + screen()
            # Summary, Description, Location, Start, Due, then Completed.
            run(*tmux, "send-keys", *["Down"] * 5, "Space")
            if not wait_for(lambda: "Completed: [ ]" in screen(), 5):
                return "the Completed box did not untick:\n" + screen()
            # Priority, the list, then Save.
            run(*tmux, "send-keys", *["Down"] * 3, "Enter")
            if not wait_for(lambda: os.path.exists(done)):
                return "the editor did not save and end:\n" + screen()
            status = open(done).read().strip()
            return "" if status == "0" else "todoman ended with status %s" % status
        finally:
            run(*tmux, "kill-server")


# ---- 1. khal ------------------------------------------------------------------------------------

MEETING, CALL = "Weekly planning meeting", "Call with the Tokyo office"
MEETING_NOTE, CALL_NOTE = "Agenda: the week ahead", "Quarterly figures"
MEETING_LINE2, CALL_LINE2 = b"Budget first, edited in Nubo", b"Bring the Q4 figures, caff\xe8 first"


def describe(rows):
    return "\n      " + "\n      ".join(" | ".join("%s=%s" % (k, r[k]) for k in Peers.KHAL_FIELDS if r[k])
                                       for r in rows) if rows else " (none)"


def meeting_rows(peers, first, last):
    rows, raw = peers.khal_list(first, last, once=False)
    return [r for r in rows if r["title"] == MEETING], raw


def call_rows(peers, first, last):
    rows, raw = peers.khal_list(first, last, once=True)
    return [r for r in rows if r["title"] == CALL], raw


def khal_road(server, peers):
    """Returns the Nubo folder that holds the khal items."""
    # The series starts on a Monday after today: Nubo takes series in from today on.
    monday = TODAY + datetime.timedelta(days=7 - TODAY.weekday())
    until = monday + datetime.timedelta(weeks=8)
    call_day = TODAY + datetime.timedelta(days=3)
    span = (TODAY, until + datetime.timedelta(days=14))
    r1 = peers.khal("new", "-l", "Sala 3", "-m", "15m", "-r", "weekly", "-u", ymd(until), ymd(monday), "10:00",
                    "11:00", MEETING, "::", MEETING_NOTE)
    r2 = peers.khal("new", ymd(call_day), "23:30", "00:30", CALL, "::", CALL_NOTE)
    meeting_before, raw = meeting_rows(peers, *span)
    weekly = [ymd(monday + datetime.timedelta(weeks=k)) for k in range(len(meeting_before))]
    check("khal new: a weekly 10:00-11:00 meeting in Sala 3 with an alarm",
          r1.returncode == 0 and len(meeting_before) >= 8 and [r["start-date"] for r in meeting_before] == weekly
          and all((r["start-time"], r["end-time"], r["all-day"], r["location"], r["alarm-symbol"] != "")
                  == ("10:00", "11:00", "False", "Sala 3", True) for r in meeting_before),
          said(r1) + describe(meeting_before))
    call_before, raw = call_rows(peers, *span)
    call_expected = [ymd(call_day), "23:30", ymd(call_day + datetime.timedelta(days=1)), "00:30", "False"]
    check("khal new: a one-off 23:30-00:30 call", r2.returncode == 0 and len(call_before) == 1 and
          [call_before[0][k] for k in Peers.KHAL_FIELDS[:5]] == call_expected, said(r2) + describe(call_before))
    peers.sync("cal")
    calendar_path = "/%s/%s/" % (server.user, server.calendar_name)
    on_server = server_copies(server, calendar_path)
    check("vdirsyncer carries both to the server", sorted(on_server) == sorted([MEETING, CALL]),
          repr(sorted(on_server)))
    meeting_copy = on_server.get(MEETING)

    nubo = Nubo("nubo-calendar", server, server.calendar)
    r = nubo.sync()
    meetings, calls = nubo.find(MEETING), nubo.find(CALL)
    repeats = os.path.join(nubo.path, "repeat11.sch")
    rule = open(repeats, "rb").read() if os.path.exists(repeats) else b""
    check("Nubo syncs both in, the meeting as one repeating item",
          r.returncode == 0 and len(meetings) == 1 and len(calls) == 1 and b"FREQ=WEEKLY" in rule,
          said(r) + " / sheet: %r / repeats: %r" % ([t[0] for _, t in nubo.read()], rule))
    if calls:
        d = calls[0][0]
        check("the late call lies in Nubo on the two local days it touches",
              (int(d[0]), int(d[1])) == (day_number(call_day), day_number(call_day) + 1), repr(calls[0]))

    def series_untouched(when, meeting_copy):
        now = server_copies(server, calendar_path).get(MEETING)
        check("the series was not sent %s: the server copy is unchanged" % when, now == meeting_copy,
              "\n      came:  %s\n      now:   %s" % (properties(meeting_copy and meeting_copy[1]),
                                                      properties(now and now[1])) +
              ("\n      ETag %s -> %s" % (meeting_copy[0], now[0]) if meeting_copy and now else ""))

    # The user edits the second line of both in Nubo's sheet files.
    edited = [nubo.edit(MEETING, lambda d, t: t.__setitem__(1, MEETING_LINE2)),
              nubo.edit(CALL, lambda d, t: t.__setitem__(1, CALL_LINE2))]
    r = nubo.sync()
    check("Nubo sends both, the meeting as its one series", all(edited) and r.returncode == 0 and
          count_of(r, "sent") == 2 and len(server_copies(server, calendar_path)) == 2, said(r))
    meeting_copy = server_copies(server, calendar_path).get(MEETING)
    peers.sync("cal")
    meeting_after, raw_m = meeting_rows(peers, *span)
    meeting_wanted = [dict(m, description=MEETING_LINE2.decode("latin-1")) for m in meeting_before]
    check("khal: every meeting is still weekly at 10:00-11:00 in Sala 3 with its alarm, with Nubo's second line",
          meeting_after == meeting_wanted and meeting_before != [],
          "before:%s\n      now:%s" % (describe(meeting_before), describe(meeting_after)))
    call_after, raw_c = call_rows(peers, *span)
    wanted = call_expected + [CALL, "", "", "", CALL_LINE2.decode("latin-1")]
    check("khal: the call is still 23:30-00:30, not all-day, with Nubo's new second line",
          [[r[k] for k in Peers.KHAL_FIELDS] for r in call_after] == [wanted],
          "expected %r%s\n      server: %s" % (wanted, describe(call_after) if call_after else "\n      " + raw_c,
                                               properties(server_copies(server, calendar_path).get(CALL, (0, b""))[1])))

    # The user moves the call one day on in Nubo.
    def move(d, t):
        d[0], d[1] = b"%d" % (int(d[0]) + 1), b"%d" % (int(d[1]) + 1)
    moved = nubo.edit(CALL, move)
    r = nubo.sync()
    check("Nubo sends the moved call", moved and r.returncode == 0 and count_of(r, "sent") == 1, said(r))
    series_untouched("again after the call moved", meeting_copy)
    peers.sync("cal")
    call_moved, raw_c = call_rows(peers, *span)
    next_day = call_day + datetime.timedelta(days=1)
    wanted = [ymd(next_day), "23:30", ymd(next_day + datetime.timedelta(days=1)), "00:30", "False", CALL, "", "", "",
              CALL_LINE2.decode("latin-1")]
    check("khal: the moved call is on the next day, still at 23:30-00:30",
          [[r[k] for k in Peers.KHAL_FIELDS] for r in call_moved] == [wanted],
          "expected %r%s\n      server: %s" % (wanted, describe(call_moved) if call_moved else "\n      " + raw_c,
                                               properties(server_copies(server, calendar_path).get(CALL, (0, b""))[1])))
    meeting_last, _ = meeting_rows(peers, *span)
    check("khal: the meeting is still as it was after the move", meeting_last == meeting_wanted,
          "now:%s" % describe(meeting_last))
    return nubo


# ---- 2. todoman ---------------------------------------------------------------------------------

TODO = "Renew the car insurance"


def todoman_road(server, peers, tasks_url):
    due = TODAY + datetime.timedelta(days=5)
    r = peers.todoman("new", "-d", ymd(due), "--priority", "high", TODO)
    made = peers.todo(TODO)
    check("todoman new: a to-do with a due date and a priority",
          r.returncode == 0 and made is not None and made["due"] and made["priority"] and not made["completed"],
          said(r) + " %r" % made)
    if made is None:
        return
    peers.sync("tasks")
    tasks_path = "/%s/tasks/" % server.user
    nubo = Nubo("nubo-tasks", server, tasks_url)
    r = nubo.sync()
    items = nubo.find(TODO)
    check("Nubo syncs it in as an open job on its due day",
          r.returncode == 0 and len(items) == 1 and items[0][0][3] == b"1" and
          (int(items[0][0][0]), int(items[0][0][1])) == (day_number(due), day_number(due)),
          said(r) + " %r" % items)

    concluded = nubo.edit(TODO, lambda d, t: d.__setitem__(3, b"6"))
    r = nubo.sync()
    check("Nubo sends the concluded job", concluded and r.returncode == 0 and count_of(r, "sent") == 1, said(r))
    peers.sync("tasks")
    done = peers.todo(TODO)
    open_ones = json.loads(peers.todoman("--porcelain", "list").stdout or b"[]")
    copy = server_copies(server, tasks_path).get(TODO, (None, b""))[1]
    check("todoman lists it as completed, its due date and priority kept",
          done is not None and done["completed"] and (done["priority"], done["due"]) == (made["priority"], made["due"])
          and all(t["summary"] != TODO for t in open_ones),
          "made %r\n      now %r\n      server: %s" % (made, done, properties(copy)))

    if done is None:
        return
    problem = peers.untick_completed(done["id"])
    reopened = peers.todo(TODO)
    check("todoman's editor reopens it", not problem and reopened is not None and not reopened["completed"],
          problem + " %r" % reopened)
    peers.sync("tasks")
    r = nubo.sync()
    items = nubo.find(TODO)
    copy = server_copies(server, tasks_path).get(TODO, (None, b""))[1]
    check("Nubo shows it open again (state 1)",
          r.returncode == 0 and len(items) == 1 and items[0][0][3] == b"1",
          said(r) + " %r\n      server: %s" % (items, properties(copy)))
    r = nubo.sync()
    peers.sync("tasks")
    again = peers.todo(TODO)
    check("and the next syncs leave it open in todoman",
          r.returncode == 0 and again is not None and not again["completed"], said(r) + " %r" % again)


# ---- 3. calcurse --------------------------------------------------------------------------------

def components(ics):
    return len(re.findall(rb"(?m)^BEGIN:(?:VEVENT|VTODO)\r?$", ics))


def calcurse_road(calendar_nubo):
    folder = os.path.join(WORK, "calcurse")
    os.makedirs(folder)
    exported = os.path.join(WORK, "nubo-export.ics")
    r = calendar_nubo.nubo("--export-ics", exported, "--sheet", "1")
    ics = open(exported, "rb").read() if os.path.exists(exported) else b""
    check("nubo --export-ics of the khal items", r.returncode == 0 and components(ics) >= 2, said(r))
    r = run("calcurse", "-D", folder, "-C", folder, "-i", exported)
    m = re.search(r"(\d+) apps? / (\d+) events? / (\d+) todos? / (\d+) skipped", said(r))
    counted = [int(x) for x in m.groups()] if m else None
    check("calcurse imports every item of Nubo's export, none skipped",
          r.returncode == 0 and counted is not None and sum(counted[:3]) == components(ics) and counted[3] == 0,
          "%d in the export; calcurse says: %s" % (components(ics), said(r)))
    call = [(d, t) for d, t in calendar_nubo.read() if t[0] == CALL.encode()]
    if call:
        first = datetime.date(2017, 12, 31) + datetime.timedelta(days=int(call[0][0][0]))
        r = run("calcurse", "-D", folder, "-C", folder, "-Q", "--from", first.strftime("%m/%d/%Y"), "--days", "2",
                "--format-apt", "%S %E %m\\n")
        check("calcurse shows the call from 23:30 on its day", re.search(r"23:30 \S+ %s" % CALL, said(r)) is not None,
              said(r))

    r = run("calcurse", "-D", folder, "-C", folder, "-x")
    theirs = os.path.join(WORK, "calcurse-export.ics")
    open(theirs, "wb").write(r.stdout)
    check("calcurse --export", r.returncode == 0 and components(r.stdout) == components(ics), said(r)[:500])
    nubo_dir = os.path.join(WORK, "nubo-imports")

    def sheet2():
        path = os.path.join(nubo_dir, "data12.sch")
        return len([l for l in open(path, "rb").read().split(b"\r\n") if l]) if os.path.exists(path) else 0
    r = subprocess.run([NUBO, "--data-dir", nubo_dir, "--import-ics", theirs, "--sheet", "2"], env=ENV,
                       capture_output=True, timeout=60)
    first_count = sheet2()
    # A repeating component comes in as an item per occurrence, so at least one item each.
    check("Nubo imports calcurse's export", r.returncode == 0 and first_count >= components(open(theirs, "rb").read()),
          said(r))
    r = subprocess.run([NUBO, "--data-dir", nubo_dir, "--import-ics", theirs, "--sheet", "2"], env=ENV,
                       capture_output=True, timeout=60)
    uids = len(re.findall(rb"(?m)^UID[;:]", open(theirs, "rb").read()))
    check("importing calcurse's export again adds no copies", r.returncode == 0 and sheet2() == first_count,
          "%d items after the first import, %d after the second (calcurse's export has %d UIDs): %s"
          % (first_count, sheet2(), uids, said(r)))


def main():
    start = time.monotonic()
    with RadicaleServer() as server:
        tasks_path = "/%s/tasks/" % server.user
        if server.request("MKCALENDAR", tasks_path) != 201:
            check("a collection for the to-dos", False)
            return
        tasks_url = server.url.rstrip("/") + tasks_path
        peers = Peers(server, server.calendar, tasks_url)
        calendar_nubo = khal_road(server, peers)
        todoman_road(server, peers, tasks_url)
        calcurse_road(calendar_nubo)
    print("%.0f s" % (time.monotonic() - start))


if __name__ == "__main__":
    try:
        main()
    finally:
        shutil.rmtree(WORK, ignore_errors=True)
    summary()
    if FAILURES:
        sys.exit("%d checks failed" % len(FAILURES))
