#!/usr/bin/python3
"""Nubo as a careful neighbour on a shared calendar: the real nubo binary syncing resources that
other programs wrote (tests/fixtures/neighbour/*.ics: all-day, zoned, UTC, floating, non-Latin-1,
a series, to-dos) through Debian's Radicale. After an edit of one field in Nubo the server's copy
is read with python3-icalendar and compared with what came in, property by property: only the
properties Nubo owns may change, and they hold the new values (a series' rule, removed days and
changed occurrences among what stays), an import of the same file twice adds no copies, an export carries the other program's UID and
properties, changes made on both sides to different properties both stand, and a lost or broken
sync state doubles nothing.

Usage: test_neighbour_cli.py PATH_TO_NUBO
"""
import base64
import collections
import datetime
import glob
import http.client
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "caldav"))
sys.path.insert(0, os.path.join(HERE, ".."))
from checklist import FAILURES, check, summary  # noqa: E402
try:
    import caldav
    import icalendar
    from radicale_server import RadicaleServer
except ImportError as e:
    print("skipped: %s (Debian packages radicale, python3-caldav and python3-icalendar)" % e)
    sys.exit(77)

NUBO = os.path.abspath(sys.argv[1])
FIXTURES = sorted(glob.glob(os.path.join(HERE, "..", "fixtures", "neighbour", "*.ics")))
WORK = tempfile.mkdtemp(prefix="nubo-neighbour-")

# Days are local days: UTC here, so the fixtures' times fall on known days.
ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "NUBO_SYNC_PASSWORD")}
ENV.update(HOME=WORK, XDG_DATA_HOME=os.path.join(WORK, "share"), DBUS_SESSION_BUS_ADDRESS="disabled:", TZ="UTC")


def name_of(path):
    return os.path.splitext(os.path.basename(path))[0]


def day(n):
    """Nubo's day number n as a date: day 1 is 1 January 2018."""
    return datetime.date(2017, 12, 31) + datetime.timedelta(days=n)


# ---- the real binary and its sheet files ------------------------------------------------------

class Folder:
    """A data folder syncing sheet 1 with one collection."""
    count = 0

    def __init__(self, server, collection):
        Folder.count += 1
        self.path = os.path.join(WORK, "f%d" % Folder.count)
        os.makedirs(self.path)
        self.server = server
        self.collection = collection
        self.setup(collection)

    def nubo(self, *args, password=True):
        env = dict(ENV)
        if password:
            env["NUBO_SYNC_PASSWORD"] = self.server.password
        return subprocess.run([NUBO, "--data-dir", self.path, *args], env=env, capture_output=True, timeout=120)

    def setup(self, collection):
        r = self.nubo("--sync-setup", collection, "--user", self.server.user, password=False)
        if r.returncode != 0:
            raise RuntimeError("--sync-setup failed: " + r.stderr.decode(errors="replace"))

    def sync(self):
        return self.nubo("--sync")

    def read(self, sheet=1):
        """The items as [first, last, row, state, link, icon, phone] and [five lines], as bytes."""
        def lines(name):
            path = os.path.join(self.path, name % sheet)
            if not os.path.exists(path):
                return []
            return [l for l in open(path, "rb").read().split(b"\r\n") if l]
        return [(d.split(b"|", 6), t.split(b"|", 4))
                for d, t in zip(lines("data1%d.sch"), lines("datat1%d.sch"))]

    def write(self, items, sheet=1):
        with open(os.path.join(self.path, "data1%d.sch" % sheet), "wb") as f:
            f.write(b"".join(b"|".join(d) + b"\r\n" for d, _ in items))
        with open(os.path.join(self.path, "datat1%d.sch" % sheet), "wb") as f:
            f.write(b"".join(b"|".join(t) + b"\r\n" for _, t in items))

    def first_lines(self, sheet=1):
        return sorted(t[0].decode("latin-1") for _, t in self.read(sheet))


def report(what, problems):
    """One check: its line names what differs, the lines under it say how."""
    keys = []
    for p in problems:
        m = re.match(r"\s*((?:VCALENDAR|VEVENT|VTODO|VTIMEZONE)\b[^:]*):", p)
        key = m.group(1) if m else p.strip()[:60]
        if key not in keys:
            keys.append(key)
    check(what, not problems, "; ".join(keys) + "".join("\n      " + p for p in problems))


def said(r):
    return (r.stdout + r.stderr).decode(errors="replace").strip()


def idle(r):
    return r.returncode == 0 and b"0 sent, 0 updated, 0 added" in r.stdout and b" 0 conflict" in r.stdout


# ---- the server, spoken to directly -----------------------------------------------------------

class Dav:
    def __init__(self, server):
        self.server = server
        self.token = base64.b64encode(("%s:%s" % (server.user, server.password)).encode()).decode()
        self.collections = 0

    def request(self, method, path, body=None, headers=None):
        c = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=30)
        try:
            c.request(method, path, body=body, headers={"Authorization": "Basic " + self.token, **(headers or {})})
            r = c.getresponse()
            return r.status, r.getheader("ETag"), r.read()
        finally:
            c.close()

    def new_collection(self):
        """A calendar of its own for each case, so no case sees another's resources."""
        self.collections += 1
        path = "/%s/c%d/" % (self.server.user, self.collections)
        status, _, _ = self.request("MKCALENDAR", path)
        if status != 201:
            raise RuntimeError("MKCALENDAR %s answered %d" % (path, status))
        return path

    def put(self, path, body):
        status, _, _ = self.request("PUT", path, body, {"Content-Type": "text/calendar; charset=utf-8"})
        if status not in (201, 204):
            raise RuntimeError("PUT %s answered %d" % (path, status))

    def get(self, path):
        status, etag, body = self.request("GET", path)
        return (etag, body) if status == 200 else (None, None)

    def resources(self, collection):
        """href -> body of every resource in the collection."""
        status, _, body = self.request("PROPFIND", collection, b'<?xml version="1.0"?><propfind xmlns="DAV:">'
                                       b'<prop><getetag/></prop></propfind>', {"Depth": "1"})
        hrefs = [h for h in re.findall(r"<[^>]*href>([^<]+)</", body.decode()) if h.endswith(".ics")]
        return {h: self.get(h)[1] for h in hrefs}


# ---- iCalendar, property by property ----------------------------------------------------------

# A VALUE parameter naming the property's own default type says nothing.
DEFAULT_TYPE = {"DTSTART": "DATE-TIME", "DTEND": "DATE-TIME", "DUE": "DATE-TIME", "RECURRENCE-ID": "DATE-TIME",
                "EXDATE": "DATE-TIME", "RDATE": "DATE-TIME", "COMPLETED": "DATE-TIME", "DTSTAMP": "DATE-TIME",
                "TRIGGER": "DURATION", "URL": "URI", "ATTACH": "URI", "ORGANIZER": "CAL-ADDRESS",
                "ATTENDEE": "CAL-ADDRESS"}
DATES = ("DTSTART", "DTEND", "DUE")
FREE = ("DTSTAMP", "LAST-MODIFIED", "SEQUENCE")  # bookkeeping, may always differ


def prop(name, value):
    """(NAME, parameters, value as iCalendar text) of one property."""
    params = {k.upper(): str(v) for k, v in getattr(value, "params", {}).items()}
    if params.get("VALUE", "").upper() == DEFAULT_TYPE.get(name.upper()):
        del params["VALUE"]
    try:
        text = value.to_ical()
        text = text.decode("utf-8", "replace") if isinstance(text, bytes) else str(text)
    except Exception:  # a value python3-icalendar could not read
        text = "<unreadable>"
    return (name.upper(), tuple(sorted(params.items())), text)


def props(component):
    out = {}
    for name, value in component.items():
        for v in value if isinstance(value, list) else [value]:
            p = prop(name, v)
            if p[0] == "CATEGORIES" and getattr(v, "cats", None) is not None:
                # One line of several values and several lines of one mean the same (RFC 5545 3.8.1.2).
                out.setdefault(p[0], []).extend((p[0], p[1], str(c)) for c in v.cats)
            else:
                out.setdefault(p[0], []).append(p)
    # The calendar system every program assumes when none is named.
    if out.get("CALSCALE") == [("CALSCALE", (), "GREGORIAN")]:
        del out["CALSCALE"]
    return {k: sorted(v) for k, v in out.items()}


def canon(component):
    return (component.name, tuple((k, tuple(v)) for k, v in sorted(props(component).items())),
            tuple(sorted(canon(s) for s in component.subcomponents)))


def label(c):
    """A component's name and what tells it apart, from its canonical form."""
    p = dict(c[1])
    key = p.get("TZID") or p.get("UID") or [("", (), "")]
    return ("%s %s" % (c[0], key[0][2])).strip()


def show(p, width=90):
    name, params, text = p
    s = name + "".join(";%s=%s" % kv for kv in params) + ":" + text
    return s if len(s) <= width else s[:width - 3] + "..."


def kept(came, now):
    """Whether the list of one property came back, but for values that were empty: dropping those
    loses nothing."""
    full = lambda ps: [p for p in ps if p[2] != ""]
    return came == now or (full(came) == full(now) and not collections.Counter(now) - collections.Counter(came))


def lic_errors(body):
    """libical's notes on what it could not read: never to be sent to anyone."""
    unfolded = re.sub(rb"\r?\n[ \t]", b"", body or b"")
    return ["X-LIC-ERROR sent: " + l.decode(errors="replace")
            for l in re.findall(rb"(?mi)^X-LIC-ERROR[;:][^\r\n]*", unfolded)]


def parse(body):
    try:
        return icalendar.Calendar.from_ical(body), ""
    except Exception as e:
        return None, "unreadable by python3-icalendar: %s" % e


def main_component(calendar):
    for c in calendar.subcomponents:
        if c.name in ("VEVENT", "VTODO") and "RECURRENCE-ID" not in c:
            return c
    return None


def shifted(text, days):
    """An iCalendar date or date-time moved by whole days, its time and form kept."""
    d = datetime.datetime.strptime(text[:8], "%Y%m%d").date() + datetime.timedelta(days=days)
    return d.strftime("%Y%m%d") + text[8:]


def latin(b):
    return b.decode("latin-1")


def description_of(lines):
    rows = [latin(l) for l in lines[1:5]]
    while rows and not rows[-1]:
        rows.pop()
    return "\n".join(rows)


def words(text):
    return " ".join(text.split())


def hidden_tail(old_description, lines):
    """The text of a description that was cut on the way in and never shown: what follows the shown
    rows, the "..." that ends the fifth one left out. None when nothing was cut."""
    if not lines[4].endswith(b"..."):
        return None
    shown = words(" ".join(latin(l) for l in lines[1:4]) + " " + latin(lines[4])[:-3])
    whole = words(old_description)
    return whole[len(shown):] if whole.startswith(shown) and len(whole) > len(shown) else None


def divergence(expected, got):
    """Where two texts part, with a little of each around that place."""
    k = 0
    while k < min(len(expected), len(got)) and expected[k] == got[k]:
        k += 1
    start = max(0, k - 20)
    return "%r, character %d on: ...%r, but it holds ...%r" % (
        expected if len(expected) <= 60 else expected[:57] + "...", k, expected[start:k + 40], got[start:k + 40])


def expectations(old, before, after):
    """What the owned properties of `old` must hold once `before` (an item: data fields, lines) has
    become `after`: name -> a function of the new list of that property, giving "" or what is wrong.
    A property named nowhere here must come back as it came."""
    (bd, bt), (ad, at) = before, after
    want = {}
    kind = old.name
    oldp = props(old)

    def exactly(expected):
        return lambda new: "" if new == expected else "expected %s" % (
            " + ".join(show(p) for p in expected) or "none")

    def value_is(text):
        return lambda new: "" if len(new) == 1 and new[0][2] == text else "expected the value %r" % text

    def text_is(text):
        def f(new):
            if len(new) != 1:
                return "expected one, with %r" % text
            got = icalendar.vText.from_ical(new[0][2])
            return "" if got == text else "expected %s" % divergence(text, got)
        return f

    if at[0] != bt[0]:
        want["SUMMARY"] = text_is(latin(at[0]))
    tail = hidden_tail(icalendar.vText.from_ical(oldp["DESCRIPTION"][0][2]), bt) \
        if len(oldp.get("DESCRIPTION", [])) == 1 else None
    if at[1:] != bt[1:] and tail is not None and at[4].endswith(b"..."):
        # The rows the user left alone, the hidden tail too, stay; the "..." was only Nubo's mark.
        new_rows = words(" ".join(latin(l) for l in at[1:4]) + " " + latin(at[4])[:-3])
        dots = oldp["DESCRIPTION"][0][2].count("...")

        def cut_kept(new):
            if len(new) != 1:
                return "expected one, with the edited rows and the text never shown"
            got = icalendar.vText.from_ical(new[0][2])
            wrong = []
            if not got.startswith(latin(at[1])):
                wrong.append("expected it to start with %r" % latin(at[1]))
            if words(got) != new_rows + tail:
                wrong.append("expected the words %s" % divergence(new_rows + tail, words(got)))
            if got.count("...") > dots:
                wrong.append("expected no \"...\" of Nubo's")
            return "; ".join(wrong)
        want["DESCRIPTION"] = cut_kept
    elif at[1:] != bt[1:]:
        want["DESCRIPTION"] = text_is(description_of(at))
    if ad[6] != bd[6]:
        want["CONTACT"] = text_is(latin(ad[6]))
    moved = (int(ad[0]) - int(bd[0]), int(ad[1]) - int(bd[1]))
    state = int(ad[3]) != int(bd[3])
    if moved != (0, 0):
        for name in DATES:
            if name in oldp:
                by = moved[0] if name == "DTSTART" else moved[1]
                want[name] = exactly([(n, p, shifted(t, by)) for n, p, t in oldp[name]])
        if kind == "VTODO" and "DTSTART" not in oldp and ad[0] != ad[1]:
            # A to-do now longer than its one day gains DTSTART on its first day.
            due = oldp["DUE"][0]
            first = day(int(ad[0])).strftime("%Y%m%d") + due[2][8:]
            want["DTSTART"] = lambda new: "" if len(new) == 1 and new[0][2][:8] == first[:8] else \
                "expected a first day on %s" % first[:8]
    if state:
        if kind == "VTODO":
            done = int(ad[3]) in (6, 9)
            want["STATUS"] = value_is("COMPLETED" if done else "NEEDS-ACTION")
            want["COMPLETED"] = want["PERCENT-COMPLETE"] = lambda new: ""
        else:
            want["X-NUBO-STATE"] = value_is(latin(ad[3]))
    if moved != (0, 0) or state:
        before_seq = int(oldp["SEQUENCE"][0][2]) if "SEQUENCE" in oldp else 0
        want["SEQUENCE"] = lambda new: "" if len(new) == 1 and new[0][2].isdigit() and int(new[0][2]) > before_seq \
            else "expected more than %d (days or state changed)" % before_seq
    if ad[2] != bd[2]:
        want["X-NUBO-ROW"] = value_is(latin(ad[2]))
    if ad[5] != bd[5]:
        want["X-NUBO-ICON"] = value_is(latin(ad[5]))
    return want


def differences(came, now, before=None, after=None):
    """What differs between two versions of one resource (bodies) beyond what Nubo may change, as
    lines "WHERE PROPERTY: ..."; `before` and `after` are the item before and after the edit."""
    out = lic_errors(now)
    old, why = parse(came)
    if old is None:
        return out + ["the version that came in is " + why]
    new, why = parse(now)
    if new is None:
        return out + ["the server's copy is " + why]
    # The calendar's own properties and every other component (time zones, other kinds) as they came.
    po, pn = props(old), props(new)
    for name in sorted(set(po) | set(pn)):
        if not kept(po.get(name, []), pn.get(name, [])):
            out.append("VCALENDAR %s: came %s, now %s" % (name, " + ".join(map(show, po.get(name, []))) or "none",
                                                         " + ".join(map(show, pn.get(name, []))) or "none"))
    mo, mn = main_component(old), main_component(new)
    others_old = sorted(canon(c) for c in old.subcomponents if c is not mo)
    others_new = sorted(canon(c) for c in new.subcomponents if c is not mn)
    for c in others_old:
        if c not in others_new:
            out.append("%s: gone or changed" % label(c))
    for c in others_new:
        if c not in others_old:
            out.append("%s: added or changed" % label(c))
    if mn is None or mn.name != mo.name:
        return out + ["the %s is gone (now %s)" % (mo.name, mn.name if mn is not None else "none")]
    want = expectations(mo, before, after) if before else {}
    po, pn = props(mo), props(mn)
    for name in sorted(set(po) | set(pn)):
        o, n = po.get(name, []), pn.get(name, [])
        if name in want:
            wrong = want[name](n)
            if wrong:
                out.append("%s %s: %s, now %s" % (mo.name, name, wrong, " + ".join(map(show, n)) or "none"))
        elif not kept(o, n) and name not in FREE and not name.startswith("X-NUBO-"):
            out.append("%s %s: came %s, now %s" % (mo.name, name, " + ".join(map(show, o)) or "none",
                                                   " + ".join(map(show, n)) or "none"))
    for name in want:
        if name not in po and name not in pn:
            wrong = want[name]([])
            if wrong:
                out.append("%s %s: %s, now none" % (mo.name, name, wrong))
    subs_old = sorted(canon(s) for s in mo.subcomponents)
    subs_new = sorted(canon(s) for s in mn.subcomponents)
    if subs_old != subs_new:
        out.append("%s sub-components: came %s, now %s" % (mo.name, [s[0] for s in subs_old if s not in subs_new] or
                                                            "(as now)", [s[0] for s in subs_new if s not in subs_old]
                                                            or "none"))
    return out


# ---- one field edited in Nubo, for each fixture -----------------------------------------------

def edit_line1(d, t):
    t[0] = b"Edited in Nubo: caff\xe8 at ten"


def edit_line2(d, t):
    t[1] = b"Second row, edited in Nubo; with \xe0 and \xf9"


def edit_move(d, t):
    d[0], d[1] = b"%d" % (int(d[0]) + 1), b"%d" % (int(d[1]) + 1)


def edit_longer(d, t):
    d[1] = b"%d" % (int(d[1]) + 1)


def edit_state(d, t):
    # A to-do is concluded, or reopened when it came concluded; a note becomes a concluded job.
    d[3] = {b"1": b"6", b"3": b"9", b"6": b"1", b"9": b"3"}.get(d[3], b"6")


def edit_row(d, t):
    d[2] = b"70" if d[2] != b"70" else b"120"


def edit_icon(d, t):
    d[5] = b"4" if d[5] != b"4" else b"2"


def edit_phone(d, t):
    d[6] = b"+39 055 7654321"


FIELDS = [
    ("line 1", edit_line1),
    ("line 2", edit_line2),
    ("days moved by one", edit_move),
    ("one day longer", edit_longer),
    ("state", edit_state),
    ("row", edit_row),
    ("icon", edit_icon),
    ("phone line", edit_phone),
]


def is_series(body):
    calendar, _ = parse(body)
    return any(c.name in ("VEVENT", "VTODO") and any(p in c for p in ("RRULE", "RDATE", "RECURRENCE-ID"))
               for c in (calendar.subcomponents if calendar else []))


def one_field(server, dav, fixture, field, edit, first):
    """The fixture on a fresh collection, synced into a fresh folder, one field edited there and
    synced out: the server's copy against what came in."""
    name = name_of(fixture)
    collection = dav.new_collection()
    href = collection + name + ".ics"
    dav.put(href, open(fixture, "rb").read())
    etag0, came = dav.get(href)
    folder = Folder(server, "http://127.0.0.1:%d%s" % (server.port, collection))
    r = folder.sync()
    items = folder.read()
    if first:
        check("%s: comes in as an item, nothing sent back" % name,
              r.returncode == 0 and b"0 sent" in r.stdout and len(items) >= 1 and dav.get(href) == (etag0, came),
              said(r))
    if r.returncode != 0 or not items:
        check("%s / %s: synced in" % (name, field), False, said(r))
        return
    before = ([x for x in items[0][0]], [x for x in items[0][1]])
    d, t = [x for x in items[0][0]], [x for x in items[0][1]]
    edit(d, t)
    after = (d, t)
    folder.write([after] + items[1:])
    r = folder.sync()
    etag1, now = dav.get(href)
    problems = []
    if r.returncode != 0:
        problems.append("the sync failed: " + said(r))
    if [list(x) for x in folder.read()[0]] != [list(x) for x in after]:
        problems.append("the sheet lost the edit: %r" % (folder.read()[0],))
    if now is None:
        problems.append("the resource is gone from the server")
    else:
        if b"1 sent" not in r.stdout:
            problems.append("the sync did not send the item: " + said(r))
        problems += differences(came, now, before, after)
    r2 = folder.sync()
    if not idle(r2):
        problems.append("a second sync was not idle: " + said(r2))
    resources = dav.resources(collection)
    extra = [h for h in resources if h != href]
    if extra:
        problems.append("new resources on the server: %s" % extra)
        problems += [l for h in extra for l in lic_errors(resources[h])]
    report("%s / %s" % (name, field), problems)


# ---- import twice, export ---------------------------------------------------------------------

def import_export():
    """Every fixture imported into sheet 2 twice: the second time updates, adds nothing; the export
    carries the other programs' UIDs and properties."""
    folder = os.path.join(WORK, "imports")
    os.makedirs(folder)

    def nubo(*args):
        return subprocess.run([NUBO, "--data-dir", folder, *args], env=ENV, capture_output=True, timeout=60)

    def count():
        path = os.path.join(folder, "data12.sch")
        return len([l for l in open(path, "rb").read().split(b"\r\n") if l]) if os.path.exists(path) else 0

    for fixture in FIXTURES:
        r = nubo("--import-ics", fixture, "--sheet", "2")
        check("first import of %s" % name_of(fixture), r.returncode == 0, said(r))
    for fixture in FIXTURES:
        n = count()
        r = nubo("--import-ics", fixture, "--sheet", "2")
        check("second import of %s adds no copies" % name_of(fixture), r.returncode == 0 and count() == n,
              "%d items before it, %d after: %s" % (n, count(), said(r)))
    r = nubo("--export-ics", "-", "--sheet", "2")
    exported, why = parse(r.stdout)
    if r.returncode != 0 or exported is None:
        check("the export of the imports", False, said(r) + " " + why)
        return
    report("the export of the imports has no X-LIC-ERROR", lic_errors(r.stdout))
    zones = [canon(c) for c in exported.subcomponents if c.name == "VTIMEZONE"]
    for fixture in FIXTURES:
        body = open(fixture, "rb").read()
        name = name_of(fixture)
        uid = str(main_component(parse(body)[0])["UID"])
        mine = [c for c in exported.subcomponents if c.name in ("VEVENT", "VTODO") and str(c.get("UID")) == uid]
        # A series goes out once: its own component and each changed occurrence.
        came = [c for c in parse(body)[0].subcomponents if c.name in ("VEVENT", "VTODO")]
        check("export of %s carries its UID" % name, len(mine) == len(came),
              "%d components with UID %s" % (len(mine), uid))
        if len(mine) == len(came):
            report("export of %s carries its properties" % name, exported_differences(body, exported, mine))
    check("the export holds each time zone once", len(zones) == len(set(zones)), "%d VTIMEZONE" % len(zones))


def exported_differences(body, exported, components):
    """Exported components against the resource they came from, as a resource of their own: the
    calendar's properties of the resource, the components and the time zones it names."""
    alone = icalendar.Calendar()
    for k, v in parse(body)[0].items():
        alone.add(k, v)
    tzids = set(re.findall(rb"TZID=([^:;]+)", body))
    for z in exported.subcomponents:
        if z.name == "VTIMEZONE" and str(z["TZID"]).encode() in tzids:
            alone.add_component(z)
    for c in components:
        alone.add_component(c)
    return differences(body, alone.to_ical())


# ---- both sides changed different properties ---------------------------------------------------

def server_description(c):
    c["DESCRIPTION"] = icalendar.vText("The agenda changed:\nfirst the budget, then lunch.")


def server_location(c):
    c["LOCATION"] = icalendar.vText("Palazzo Vecchio, Sala dei Gigli")
    for a in c.get("ATTENDEE", []):
        a.params["PARTSTAT"] = "DECLINED"


def server_summary(c):
    c["SUMMARY"] = icalendar.vText("Workshop moved to the Sala Rossa")


MERGES = [
    # what another program changes, what Nubo changes, what the sheet's item must then show
    ("server DESCRIPTION, Nubo days", server_description, edit_move,
     lambda t: t[1:3] == [b"The agenda changed:", b"first the budget, then lunch."]),
    ("server LOCATION and PARTSTAT, Nubo line 1", server_location, edit_line1, lambda t: True),
    ("server SUMMARY, Nubo row", server_summary, edit_row, lambda t: t[0] == b"Workshop moved to the Sala Rossa"),
]


def merges(server, dav):
    fixture = [f for f in FIXTURES if name_of(f) == "allday-meeting"][0]
    client = caldav.DAVClient(url=server.url, username=server.user, password=server.password)
    for what, theirs, ours, shown in MERGES:
        collection = dav.new_collection()
        href = collection + "allday-meeting.ics"
        dav.put(href, open(fixture, "rb").read())
        folder = Folder(server, "http://127.0.0.1:%d%s" % (server.port, collection))
        folder.sync()
        # The other program edits its event.
        calendar = client.calendar(url=server.url.rstrip("/") + collection)
        event = caldav.Event(client, url=server.url.rstrip("/") + href, parent=calendar).load()
        theirs(event.icalendar_component)
        event.save()
        _, came = dav.get(href)
        # Nubo edits its item.
        items = folder.read()
        before = ([x for x in items[0][0]], [x for x in items[0][1]])
        d, t = [x for x in items[0][0]], [x for x in items[0][1]]
        ours(d, t)
        folder.write([(d, t)])
        r = folder.sync()
        _, now = dav.get(href)
        problems = [] if r.returncode == 0 else ["the sync failed: " + said(r)]
        # On the server: theirs as they left it, ours on top.
        problems += differences(came, now, before, (d, t)) if now else ["the resource is gone"]
        items = folder.read()
        if len(items) != 1 or any(b"Conflict copy" in t[0] for _, t in items):
            problems.append("the sheet has %s" % [t[0] for _, t in items])
        else:
            mine = items[0]
            if mine[0] != d or (ours is edit_line1 and mine[1][0] != t[0]):
                problems.append("Nubo's change is lost in the sheet: %r" % (mine,))
            if not shown(mine[1]):
                problems.append("the other program's change is not in the sheet: %r" % (mine[1],))
        r2 = folder.sync()
        if not idle(r2):
            problems.append("a second sync was not idle: " + said(r2))
        others = [h for h in dav.resources(collection) if h != href]
        if others:
            problems.append("new resources on the server: %s" % others)
        report("both changes stand: " + what, problems)


# ---- a lost or broken sync state doubles nothing ------------------------------------------------

OTHERS = [("Dinner with Sara", "20261219", "probe-1@thunderbird.example"),
          ("Tyres changed", "20261222", "probe-2@thunderbird.example"),
          ("Concert at the Pergola", "20270110", "probe-3@thunderbird.example")]
OWN = b"Written in Nubo"


def state_file(folder):
    return os.path.join(folder.path, "sync-state1")


def remove(folder):
    os.remove(state_file(folder))


def empty(folder):
    open(state_file(folder), "wb").close()


def halve(folder):
    data = open(state_file(folder), "rb").read()
    open(state_file(folder), "wb").write(data[:len(data) // 2])


def garbage(folder):
    open(state_file(folder), "wb").write(bytes(range(256)) * 4 + b"|||\r\n0|x|y|z|q|1\r\n" * 20)


def mistyped(folder):
    right = folder.collection
    folder.setup(right.replace("/c", "/cc", 1))
    r = folder.sync()
    folder.setup(right)
    return "" if r.returncode == 1 else "the sync with a mistyped URL did not fail: " + said(r)


BREAKS = [
    ("sync-state1 deleted", remove),
    ("sync-state1 emptied", empty),
    ("sync-state1 cut to half", halve),
    ("sync-state1 full of garbage", garbage),
    ("a mistyped URL set up and set back", mistyped),
]


def duplication_probe(server, dav):
    client = caldav.DAVClient(url=server.url, username=server.user, password=server.password)
    wanted = sorted([s for s, _, _ in OTHERS] + [OWN.decode()])
    for what, breaking in BREAKS:
        collection = dav.new_collection()
        calendar = client.calendar(url=server.url.rstrip("/") + collection)
        for summary_, date, uid in OTHERS:
            end = (datetime.datetime.strptime(date, "%Y%m%d") + datetime.timedelta(days=1)).strftime("%Y%m%d")
            calendar.save_event("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Mozilla.org/NONSGML Mozilla Calendar "
                                "V1.1//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\nDTSTAMP:20261212T100000Z\r\nDTSTART;VALUE=DATE:%s"
                                "\r\nDTEND;VALUE=DATE:%s\r\nSUMMARY:%s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"
                                % (uid, date, end, summary_))
        folder = Folder(server, "http://127.0.0.1:%d%s" % (server.port, collection))
        folder.write([([b"3270", b"3271", b"20", b"1", b"-1", b"0", b""], [OWN, b"", b"", b"", b""])])
        problems = []

        def once(when):
            sheet = folder.first_lines()
            if sheet != wanted:
                problems.append("%s the sheet holds %s" % (when, sheet))
            summaries = []
            for body in dav.resources(collection).values():
                problems.extend("%s %s" % (when, l) for l in lic_errors(body))
                c, _ = parse(body)
                summaries += [str(x.get("SUMMARY")) for x in (c.subcomponents if c else [])
                              if x.name in ("VEVENT", "VTODO")]
            if sorted(summaries) != wanted:
                problems.append("%s the server holds %s" % (when, sorted(summaries)))

        for _ in range(2):
            r = folder.sync()
            if r.returncode != 0:
                problems.append("a sync before the break failed: " + said(r))
        once("before the break")
        problem = breaking(folder)
        if problem:
            problems.append(problem)
        for n in ("first", "second"):
            r = folder.sync()
            if r.returncode != 0:
                problems.append("the %s sync after it failed: %s" % (n, said(r)))
            once("after the %s sync" % n)
        report("each item once after " + what, problems)


def main():
    if not FIXTURES:
        sys.exit("no fixtures in tests/fixtures/neighbour")
    start = time.monotonic()
    with RadicaleServer() as server:
        dav = Dav(server)
        for fixture in FIXTURES:
            for i, (field, edit) in enumerate(FIELDS):
                one_field(server, dav, fixture, field, edit, i == 0)
        import_export()
        merges(server, dav)
        duplication_probe(server, dav)
    print("%.0f s" % (time.monotonic() - start))


if __name__ == "__main__":
    try:
        main()
    finally:
        shutil.rmtree(WORK, ignore_errors=True)
    summary()
    if FAILURES:
        sys.exit("%d checks failed" % len(FAILURES))
