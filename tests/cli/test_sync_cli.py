#!/usr/bin/python3
"""Two machines syncing one sheet through a real CalDAV server: the real nubo binary's --sync-setup
and --sync on two data folders, against Debian's Radicale started for the test on 127.0.0.1. An item
made on A appears on B, an edit on B comes back to A, a concurrent edit keeps both texts, an item
made by another client (python3-caldav) comes in and Nubo's items can be read by it, a server
killed in the middle of a sync loses nothing, a server that is down changes nothing, HTTPS to a
private authority works through --ca-file only, and a password is never taken from the address.

Usage: test_sync_cli.py PATH_TO_NUBO
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "caldav"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checklist import FAILURES, check  # noqa: E402
try:
    import caldav
    from radicale_server import RadicaleServer
except ImportError as e:
    print("skipped: %s (Debian packages radicale and python3-caldav)" % e)
    sys.exit(77)

NUBO = os.path.abspath(sys.argv[1])
WORK = tempfile.mkdtemp(prefix="nubo-sync-")

ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "NUBO_SYNC_PASSWORD")}
ENV.update(HOME=WORK, XDG_DATA_HOME=os.path.join(WORK, "share"), DBUS_SESSION_BUS_ADDRESS="disabled:")


def nubo(folder, *args, password=None):
    env = dict(ENV)
    if password is not None:
        env["NUBO_SYNC_PASSWORD"] = password
    return subprocess.run([NUBO, "--data-dir", folder, *args], env=env, capture_output=True, timeout=120)


def write_sheet(folder, items):
    """items: (first, last, row, state, link, icon, phone, [five lines]) as bytes and ints."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "data11.sch"), "wb") as d, open(os.path.join(folder, "datat11.sch"), "wb") as t:
        for first, last, row, state, link, icon, phone, lines in items:
            d.write(b"%d|%d|%d|%d|%d|%d|" % (first, last, row, state, link, icon) + phone + b"\r\n")
            t.write(b"|".join(lines) + b"\r\n")


def read_sheet(folder):
    """The items as (data fields, text fields) pairs of byte strings."""
    def lines(name):
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            return []
        return [l for l in open(path, "rb").read().split(b"\r\n") if l]
    return list(zip([l.split(b"|") for l in lines("data11.sch")], [l.split(b"|") for l in lines("datat11.sch")]))


def texts(folder):
    return [t[0] for _, t in read_sheet(folder)]


def set_line(folder, index, text):
    items = read_sheet(folder)
    d, t = items[index]
    t[0] = text
    with open(os.path.join(folder, "data11.sch"), "wb") as f:
        f.write(b"".join(b"|".join(x) + b"\r\n" for x, _ in items))
    with open(os.path.join(folder, "datat11.sch"), "wb") as f:
        f.write(b"".join(b"|".join(y) + b"\r\n" for _, y in items))


def sheet_bytes(folder):
    return [open(os.path.join(folder, n), "rb").read() for n in ("data11.sch", "datat11.sch")]


def killed_mid_sync(server):
    """The server dies while a first sync of many items is under way: the sheet is untouched, and the
    next sync, once the server is back, finishes the job with no item lost, doubled or copied."""
    if server.request("MKCALENDAR", "/%s/big/" % server.user) != 201:
        check("a second collection", False)
        return
    big = server.calendar.replace("/calendar/", "/big/")
    stored = os.path.join(server.folder, "collections", "collection-root", server.user, "big")
    c, d = os.path.join(WORK, "c"), os.path.join(WORK, "d")
    count = 200
    write_sheet(c, [(3267 + i % 9, 3268 + i % 9, 20 + 50 * (i % 12), 1, -1, 0, b"", [b"Task %d" % i, b"", b"", b"", b""])
                    for i in range(count)])
    os.makedirs(d)
    for folder in (c, d):
        nubo(folder, "--sync-setup", big, "--user", server.user)
    before = sheet_bytes(c)
    env = dict(ENV, NUBO_SYNC_PASSWORD=server.password)
    sync = subprocess.Popen([NUBO, "--data-dir", c, "--sync"], env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and sync.poll() is None and \
            len([n for n in os.listdir(stored) if n.endswith(".ics")]) < 20:
        time.sleep(0.01)
    server.kill()
    _, err = sync.communicate(timeout=120)
    sent = len([n for n in os.listdir(stored) if n.endswith(".ics")])
    check("a sync cut by the server's death fails with exit 1", sync.returncode == 1 and 0 < sent < count,
          "status %d, %d of %d sent: %s" % (sync.returncode, sent, count, err.decode()))
    check("and leaves the sheet as it was", sheet_bytes(c) == before)
    server.restart()
    r = nubo(c, "--sync", password=server.password)
    check("the next sync finishes the job", r.returncode == 0, (r.stdout + r.stderr).decode())
    check("with no item doubled or copied on either side",
          sheet_bytes(c) == before and len([n for n in os.listdir(stored) if n.endswith(".ics")]) == count,
          (r.stdout + r.stderr).decode())
    nubo(d, "--sync", password=server.password)
    check("another machine gets every item once", sorted(texts(d)) == sorted(texts(c)),
          "%d items" % len(texts(d)))


def refused_at_set_up(server):
    """A password in the address is refused without being shown or kept, and so is an authority file
    that is not there; a sync file edited to hold such an address is not used nor echoed."""
    f = os.path.join(WORK, "f")
    os.makedirs(f)
    secret_url = server.calendar.replace("http://", "http://%s:%s@" % (server.user, server.password))
    r = nubo(f, "--sync-setup", secret_url, "--user", server.user)
    check("a password in the address is refused at set-up", r.returncode == 2 and
          server.password.encode() not in r.stdout + r.stderr and not os.path.exists(os.path.join(f, "sync")),
          (r.stdout + r.stderr).decode())
    r = nubo(f, "--sync-setup", server.calendar, "--user", server.user, "--ca-file", os.path.join(WORK, "none.pem"))
    check("an authority file that is not there is refused at set-up",
          r.returncode == 1 and b"--ca-file" in r.stderr and not os.path.exists(os.path.join(f, "sync")),
          (r.stdout + r.stderr).decode())
    with open(os.path.join(f, "sync"), "w") as out:
        out.write("1|%s|%s|\r\n" % (secret_url, server.user))
    r = nubo(f, "--sync", password=server.password)
    check("a sync file holding a password in an address is not used nor shown",
          r.returncode == 1 and server.password.encode() not in r.stdout + r.stderr and b"plain http" not in r.stderr,
          (r.stdout + r.stderr).decode())


def over_https():
    """A private authority's server: trusted through the --ca-file given at set-up, refused without it."""
    with RadicaleServer(https=True) as server:
        e = os.path.join(WORK, "e")
        write_sheet(e, [(3267, 3268, 70, 1, -1, 0, b"", [b"Sealed", b"", b"", b"", b""])])
        nubo(e, "--sync-setup", server.calendar, "--user", server.user)
        r = nubo(e, "--sync", password=server.password)
        check("a certificate no known authority signed is refused", r.returncode == 1 and b"certificate" in r.stderr,
              (r.stdout + r.stderr).decode())
        nubo(e, "--sync-setup", server.calendar, "--user", server.user, "--ca-file", server.cafile)
        r = nubo(e, "--sync", password=server.password)
        check("and trusted through --ca-file", r.returncode == 0 and b"1 sent" in r.stdout,
              (r.stdout + r.stderr).decode())


def main():
    with RadicaleServer() as server:
        a, b = os.path.join(WORK, "a"), os.path.join(WORK, "b")
        write_sheet(a, [(3267, 3268, 70, 1, -1, 2, b"+39 055 1", [b"Fix the boiler", b"second", b"", b"", b""])])
        os.makedirs(b)
        for folder in (a, b):
            r = nubo(folder, "--sync-setup", server.calendar, "--user", server.user)
            check("set-up of " + os.path.basename(folder), r.returncode == 0, r.stderr.decode())
        pw = server.password

        r = nubo(a, "--sync", password=pw)
        check("A sends its item", r.returncode == 0 and b"1 sent" in r.stdout, (r.stdout + r.stderr).decode())
        r = nubo(b, "--sync", password=pw)
        check("B takes it in", r.returncode == 0 and b"1 added" in r.stdout, (r.stdout + r.stderr).decode())
        check("B's item is A's, every field", read_sheet(b) == read_sheet(a), repr((read_sheet(a), read_sheet(b))))
        r = nubo(b, "--sync", password=pw)
        check("a second sync with nothing changed sends and takes nothing",
              r.returncode == 0 and b"0 sent, 0 updated, 0 added" in r.stdout, (r.stdout + r.stderr).decode())

        set_line(b, 0, b"Fix the boiler today")
        nubo(b, "--sync", password=pw)
        r = nubo(a, "--sync", password=pw)
        check("an edit on B comes back to A", texts(a) == [b"Fix the boiler today"], repr(texts(a)))

        set_line(a, 0, b"Version of A")
        set_line(b, 0, b"Version of B")
        nubo(b, "--sync", password=pw)
        r = nubo(a, "--sync", password=pw)
        check("a concurrent edit keeps both texts on A",
              texts(a) == [b"Version of A", b"Conflict copy: Version of B"], repr(texts(a)))
        nubo(b, "--sync", password=pw)
        check("B gets A's version and the copy", sorted(texts(b)) == sorted(texts(a)), repr(texts(b)))

        # Another client's event, and Nubo's items as that client sees them.
        client = caldav.DAVClient(url=server.url, username=server.user, password=server.password)
        calendar = client.calendar(url=server.calendar)
        calendar.save_event("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
                            "UID:other-client-1\r\nDTSTAMP:20261212T000000Z\r\nDTSTART;VALUE=DATE:20261215\r\n"
                            "DTEND;VALUE=DATE:20261216\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        r = nubo(a, "--sync", password=pw)
        check("another client's event comes in", b"Dentist" in texts(a), repr(texts(a)))
        objects = [o.load() or o for o in calendar.objects()]
        summaries = sorted(str(o.icalendar_component.get("summary")) for o in objects)
        check("that client reads Nubo's items", "Version of A" in summaries, repr(summaries))

        # Deleted by the other client: concluded here, never deleted.
        for o in objects:
            if str(o.icalendar_component.get("summary")) == "Version of A":
                o.delete()
        r = nubo(a, "--sync", password=pw)
        states = [d[3] for d, _ in read_sheet(a)]
        check("an item gone from the server is concluded", states[0] == b"6" and len(states) == 3,
              repr(read_sheet(a)))

        # The password from a file only when only the user may read it.
        with open(os.path.join(a, "sync-password"), "w") as f:
            f.write(server.password + "\n")
        os.chmod(os.path.join(a, "sync-password"), 0o644)
        r = nubo(a, "--sync")
        check("a password file others may read is refused", r.returncode == 1 and b"chmod 600" in r.stderr,
              r.stderr.decode())
        os.chmod(os.path.join(a, "sync-password"), 0o600)
        r = nubo(a, "--sync")
        check("a private password file is used", r.returncode == 0, r.stderr.decode())

        r = nubo(a, "--sync", password="wrong")
        check("a wrong password fails with exit 1", r.returncode == 1 and b"401" in r.stderr, r.stderr.decode())

        killed_mid_sync(server)
        refused_at_set_up(server)

        before = {n: open(os.path.join(a, n), "rb").read() for n in ("data11.sch", "datat11.sch")}
    # The server is gone.
    r = nubo(a, "--sync", password=pw)
    check("a server that is down fails with exit 1", r.returncode == 1, (r.stdout + r.stderr).decode())
    after = {n: open(os.path.join(a, n), "rb").read() for n in ("data11.sch", "datat11.sch")}
    check("and leaves the sheet as it was", before == after)
    check("the password is in no file Nubo wrote",
          all(pw.encode() not in open(os.path.join(a, n), "rb").read()
              for n in os.listdir(a) if n != "sync-password" and os.path.isfile(os.path.join(a, n))))


try:
    main()
    over_https()
finally:
    shutil.rmtree(WORK, ignore_errors=True)
if FAILURES:
    sys.exit("%d checks failed" % len(FAILURES))
print("all sync checks passed")
