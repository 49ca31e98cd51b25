#!/usr/bin/python3
"""The real nubo binary's iCalendar commands, checked from outside: the exported file is read by
python3-icalendar, a parser that owes nothing to libical; a file written by python3-icalendar is
imported; the commands run with no display at all, refuse a folder a Nubo window holds, and exit
with 0, 1 or 2 as the help says.

Usage: test_ics_cli.py PATH_TO_NUBO
"""
import datetime
import fcntl
import os
import re
import subprocess
import sys
import tempfile

try:
    import icalendar
except ImportError:
    sys.exit("python3-icalendar is not installed (Debian package python3-icalendar)")

NUBO = os.path.abspath(sys.argv[1])
WORK = tempfile.mkdtemp(prefix="nubo-cli-")
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checklist import FAILURES, check, summary  # noqa: E402

# No display, no sound, a home of its own: a command must need none of them.
ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
ENV.update(HOME=WORK, XDG_DATA_HOME=os.path.join(WORK, "share"))


def nubo(*args):
    return subprocess.run([NUBO, *args], env=ENV, capture_output=True, timeout=60)


def day(n):
    """Nubo's day number n as a date: day 1 is 1 January 2018."""
    return datetime.date(2017, 12, 31) + datetime.timedelta(days=n)


# Sheet 1 with every kind of item: (first, last, row, state, link, icon, phone, five lines).
ITEMS = [
    (3266, 3266, 20, 1, -1, 0, b"+39 055 123", [b"Fix the boiler", b"call the plumber", b"", b"", b""]),
    (3260, 3270, 70, 3, 0, 4, b"a|b", [b"Bring the valves", b"", b"third", b"", b"five|bars"]),
    (3250, 3252, 120, 2, 1, 10, b"", [b"Caf\xe9 cr\xe8me", b"\xa0\xff\xd7", b"", b"", b"\xe9|\xe8"]),
    (3200, 3210, 170, 6, -1, 1, b"mario@example.com", [b"Done job", b"", b"", b"", b""]),
    (3100, 3101, 220, 9, 2, 0, b"", [b"Done stuff", b"", b"", b"", b""]),
    (3211, 3230, 170, 7, 3, 1, b"", [b"Done job", b"", b"", b"", b""]),
    (3102, 3105, 220, 8, 4, 0, b"", [b"Done stuff", b"", b"", b"", b""]),
    (3240, 3240, 270, 2, -1, 0, b"", [b"A title long enough to be folded by the writer, well past "
                                      b"seventy-five octets \xe0\xe8\xec\xf2\xf9", b"", b"", b"", b""]),
]


def write_sheet(folder, n, items):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "data1%d.sch" % n), "wb") as d, open(os.path.join(folder, "datat1%d.sch" % n), "wb") as t:
        for (a, b, v, s, l, g, tel, lines) in items:
            d.write(b"%d|%d|%d|%d|%d|%d|%s\r\n" % (a, b, v, s, l, g, tel))
            t.write(b"|".join(lines) + b"\r\n")


def read(path):
    with open(path, "rb") as f:
        return f.read()


data = os.path.join(WORK, "data")
write_sheet(data, 1, ITEMS)

# ---- export, read back by another parser ------------------------------------------------------
r = nubo("--data-dir", data, "--export-ics", "-", "--sheet", "1")
check("export to standard output exits 0 with no display (stderr: %r)" % r.stderr, r.returncode == 0 and r.stderr == b"")
text = r.stdout
check("every line ends in CR LF and has at most 75 octets",
      text.endswith(b"\r\n") and all(len(l) <= 75 for l in text.split(b"\r\n")) and b"\n" not in text.replace(b"\r\n", b""))
cal = icalendar.Calendar.from_ical(text)
comps = [c for c in cal.walk() if c.name in ("VEVENT", "VTODO")]
check("one component per item", len(comps) == len(ITEMS))
uids = [str(c["UID"]) for c in comps]
check("UIDs are unique and made of the folder's identity, the sheet and the index",
      len(set(uids)) == len(uids) and all(re.fullmatch(r"[0-9a-f]{32}-1-%d@nubo" % i, u) for i, u in enumerate(uids)))
for i, (c, (a, b, v, s, l, g, tel, lines)) in enumerate(zip(comps, ITEMS)):
    name = "item %d (state %d)" % (i, s)
    todo = s in (1, 3, 6, 9)
    check(name + " is a " + ("VTODO" if todo else "VEVENT"), c.name == ("VTODO" if todo else "VEVENT"))
    check(name + " has a DTSTAMP", "DTSTAMP" in c)
    if todo:
        check(name + ": DUE is the last day", c["DUE"].dt == day(b))
        check(name + ": DTSTART is the first day, when it is not the due day",
              (c["DTSTART"].dt == day(a)) if b > a else ("DTSTART" not in c))
        check(name + ": STATUS", str(c["STATUS"]) == ("COMPLETED" if s in (6, 9) else "NEEDS-ACTION"))
    else:
        check(name + ": all-day from the first day", c["DTSTART"].dt == day(a) and not isinstance(c["DTSTART"].dt, datetime.datetime))
        check(name + ": DTEND is the day after the last", c["DTEND"].dt == day(b) + datetime.timedelta(days=1))
    text_lines = [x.decode("latin-1") for x in lines]
    check(name + ": SUMMARY is the first line, in UTF-8", str(c["SUMMARY"]) == text_lines[0])
    # The lines after the first: other programs show the summary once.
    joined = "\n".join(text_lines[1:]).rstrip("\n")
    check(name + ": DESCRIPTION holds the lines after the first",
          str(c.get("DESCRIPTION", "")) == joined)
    check(name + ": CONTACT is the phone line", str(c.get("CONTACT", "")) == tel.decode("latin-1"))
    check(name + ": RELATED-TO names the linked item", str(c.get("RELATED-TO", "")) == (uids[l] if l >= 0 else ""))
    check(name + ": its row travels as X-NUBO-ROW", str(c["X-NUBO-ROW"]) == str(v))

again = nubo("--data-dir", data, "--export-ics", "-", "--sheet", "1").stdout
check("exporting again gives the same bytes", again == text)

# ---- round trip through a file into an empty sheet of another folder --------------------------
ics = os.path.join(WORK, "sheet1.ics")
r = nubo("--data-dir", data, "--export-ics", ics, "--sheet", "1")
check("export to a file says so", r.returncode == 0 and r.stdout == b"8 items of sheet 1 exported to %s\n" % ics.encode())
# A device or a FIFO is written straight, and has nothing to sync.
r = nubo("--data-dir", data, "--export-ics", "/dev/null", "--sheet", "1")
check("export to /dev/null succeeds: %r" % r.stderr, r.returncode == 0)
fifo = os.path.join(WORK, "fifo")
os.mkfifo(fifo)
reader = subprocess.Popen(["cat", fifo], stdout=subprocess.PIPE)
r = nubo("--data-dir", data, "--export-ics", fifo, "--sheet", "1")
check("export into a FIFO succeeds and delivers the calendar: %r" % r.stderr,
      r.returncode == 0 and reader.communicate(timeout=30)[0] == text)
# A link planted under the name a writer beside the target might use is never written through, and
# the export lands as a file of its own.
shared = os.path.join(WORK, "shared")
os.makedirs(shared)
victim = os.path.join(WORK, "victim.txt")
with open(victim, "wb") as f:
    f.write(b"precious\n")
planted = os.path.join(shared, "plans.ics")
for name in ("plans.ics.new", "plans.ics.tmp", "plans.ics~"):
    os.symlink("../victim.txt", os.path.join(shared, name))
r = nubo("--data-dir", data, "--export-ics", planted, "--sheet", "1")
check("an export beside planted links exits 0: %r" % r.stderr, r.returncode == 0)
check("the links' target is untouched", read(victim) == b"precious\n")
check("the export is a file of its own with the calendar",
      not os.path.islink(planted) and read(planted) == text)
check("the planted links are still there, and nothing else was left beside the export",
      sorted(os.listdir(shared)) == ["plans.ics", "plans.ics.new", "plans.ics.tmp", "plans.ics~"])
# The data folder's files are Nubo's own: an export onto one, or into that folder under any name and
# any path that leads there, is refused and changes nothing.
before = {n: read(os.path.join(data, n)) for n in os.listdir(data) if os.path.isfile(os.path.join(data, n))}
os.symlink(data, os.path.join(WORK, "data-link"))
for target in (os.path.join(data, "data11.sch"), os.path.join(data, "nubo.identity"), os.path.join(data, "data12.sch"),
               os.path.join(WORK, "data-link", "plans.ics"), os.path.join(data, "..", "data", "x.ics")):
    r = nubo("--data-dir", data, "--export-ics", target, "--sheet", "1")
    check("an export to %s is refused: %r" % (target, r.stderr),
          r.returncode == 1 and b"data folder" in r.stderr and r.stdout == b"")
after = {n: read(os.path.join(data, n)) for n in os.listdir(data) if os.path.isfile(os.path.join(data, n))}
check("the data folder is as it was", after == before)
other = os.path.join(WORK, "other")
r = nubo("--data-dir", other, "--import-ics", ics, "--sheet", "2")
check("import into an empty sheet: %r" % r.stdout, r.returncode == 0 and r.stdout == b"sheet 2: 8 added, 0 updated, 0 skipped\n")
check("the sheet files come back byte for byte",
      read(os.path.join(other, "data12.sch")) == read(os.path.join(data, "data11.sch")) and
      read(os.path.join(other, "datat12.sch")) == read(os.path.join(data, "datat11.sch")))
r = nubo("--data-dir", data, "--import-ics", ics, "--sheet", "1")
check("importing it back updates: %r" % r.stdout, r.returncode == 0 and r.stdout == b"sheet 1: 0 added, 8 updated, 0 skipped\n")

# ---- a file written by another writer -----------------------------------------------------------
foreign = icalendar.Calendar()
foreign.add("prodid", "-//python3-icalendar//EN")
foreign.add("version", "2.0")
e = icalendar.Event()
e.add("uid", "meeting@example.com")
e.add("dtstart", datetime.datetime(2026, 12, 15, 9, 0, tzinfo=datetime.timezone.utc))
e.add("dtend", datetime.datetime(2026, 12, 15, 10, 0, tzinfo=datetime.timezone.utc))
e.add("summary", "R\u00e9union \u2014 budget")
e.add("description", "Agenda: " + "item, " * 30)
foreign.add_component(e)
t = icalendar.Todo()
t.add("uid", "todo@example.com")
t.add("summary", "Call Anna")
t.add("status", "NEEDS-ACTION")
foreign.add_component(t)
fics = os.path.join(WORK, "foreign.ics")
with open(fics, "wb") as f:
    f.write(foreign.to_ical())
fresh = os.path.join(WORK, "fresh")
r = subprocess.run([NUBO, "--data-dir", fresh, "--import-ics", fics, "--sheet", "1"], capture_output=True, timeout=60,
                   env=dict(ENV, TZ="UTC"))
check("a file of another writer imports: %r %r" % (r.stdout, r.stderr), r.returncode == 0 and r.stdout.startswith(b"sheet 1: 2 added"))
texts = read(os.path.join(fresh, "datat11.sch")).split(b"\r\n")
check("its text is Latin-1, with ? for what Latin-1 lacks", texts[0].startswith(b"R\xe9union ? budget|Agenda: item,"))
data_lines = read(os.path.join(fresh, "data11.sch")).split(b"\r\n")
today = (datetime.datetime.now(datetime.timezone.utc).date() - datetime.date(2017, 12, 31)).days  # TZ=UTC
check("the meeting lies on its day, the undated to-do on today",
      data_lines[0].startswith(b"%d|%d|" % (((datetime.date(2026, 12, 15) - datetime.date(2017, 12, 31)).days,) * 2)) and
      data_lines[1].startswith(b"%d|%d|" % (today, today)))

# ---- what fails, and how ------------------------------------------------------------------------
with open(os.path.join(data, "nubo.lock"), "a") as lock:
    fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)  # a Nubo window holds the folder
    before = read(os.path.join(data, "data11.sch"))
    r = nubo("--data-dir", data, "--import-ics", ics, "--sheet", "1")
    check("a command on a folder a window holds exits 1 and says so",
          r.returncode == 1 and b"Nubo is running on the data folder" in r.stderr and r.stdout == b"")
    r = nubo("--data-dir", data, "--export-ics", "-")
    check("the export too", r.returncode == 1 and r.stdout == b"")
    check("and the sheet is untouched", read(os.path.join(data, "data11.sch")) == before)

huge = os.path.join(WORK, "huge.ics")
with open(huge, "wb") as f:
    f.write(b"BEGIN:VCALENDAR\r\n")
    f.truncate(100 << 20)
r = nubo("--data-dir", data, "--import-ics", huge, "--sheet", "1")
check("a 100 MB file is refused: %r" % r.stderr, r.returncode == 1 and b"larger than 16 MB" in r.stderr)
notical = os.path.join(WORK, "letter.ics")
with open(notical, "wb") as f:
    f.write(b"Dear Mario,\nsee you on Monday.\n")
r = nubo("--data-dir", data, "--import-ics", notical, "--sheet", "1")
check("a file that is not iCalendar: %r" % r.stderr, r.returncode == 1 and b"not an iCalendar file" in r.stderr)
for args in (["--bogus"], ["--export-ics"], ["--import-ics", ics], ["--export-ics", "-", "--sheet", "4"], ["x"]):
    r = nubo(*args)
    check("%s is a usage error (2)" % " ".join(args), r.returncode == 2 and r.stdout == b"" and b"nubo --help" in r.stderr)
r = nubo("--version")
check("--version prints the build", r.returncode == 0 and r.stdout == b"Nubo build 308\n")
r = nubo("--help")
check("--help prints the usage", r.returncode == 0 and r.stdout.startswith(b"Usage: nubo"))

summary()
if FAILURES:
    print("kept for a look: " + WORK)
    sys.exit(1)
subprocess.run(["rm", "-rf", WORK])
