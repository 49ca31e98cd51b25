#!/usr/bin/python3
"""The Debian package, made by cpack from a built tree, checked as apt and dpkg see it.

A real install needs a chroot of Debian 12, minutes and the network; this test does without:
- apt-get install --simulate ./nubo_*.deb against an empty dpkg status, so apt resolves every
  Depends (and what those need) from Debian 12's package lists as for a machine with nothing
  installed, and again against this machine's status;
- dpkg -i into a fresh root (a folder with an empty package database, --root), the nubo it put
  there run from there (on this machine's libraries), and dpkg -P, which takes every file away.
It also checks that every library the program is linked with, or opens with dlopen (the sonames
written in the binary, and in the sources of platform/ that call dlopen), comes from a package
that Depends names, and that the package's files agree with each other (metainfo, desktop entry,
icon, binary, version).

Usage: test_deb.py BUILD_DIR NUBO_BINARY
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

BUILD = os.path.abspath(sys.argv[1])
NUBO = os.path.abspath(sys.argv[2])
WORK = tempfile.mkdtemp(prefix="nubo-deb-")
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checklist import FAILURES, check, summary  # noqa: E402
START = time.monotonic()


def run(*args, **kw):
    return subprocess.run(args, capture_output=True, text=True, timeout=300, **kw)


def step(what):
    print("[%5.1f s] %s" % (time.monotonic() - START, what))


def finish():
    step("done")
    summary()
    if FAILURES:
        print("kept for a look: " + WORK)
        sys.exit(1)
    shutil.rmtree(WORK)
    sys.exit(0)


def relations(field):
    """A Depends-like field as a list of alternatives, each a list of package names."""
    return [[re.match(r"\s*([^\s(]+)", alt).group(1) for alt in group.split("|")]
            for group in field.split(",") if group.strip()]


def owner(path):
    """The package that holds path, under any of its names (/lib is /usr/lib on a merged /usr)."""
    names = [path, os.path.realpath(path)]
    names += [n[len("/usr"):] if n.startswith("/usr/") else "/usr" + n for n in names]
    for name in names:
        found = run("dpkg", "-S", name)
        if found.returncode == 0:
            return found.stdout.split(":")[0]
    return ""


# No display and a home of its own: --version needs neither.
ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
ENV.update(HOME=WORK, XDG_DATA_HOME=os.path.join(WORK, "share"), LC_ALL="C")
version = run(NUBO, "--version", env=ENV).stdout.strip()
build = re.fullmatch(r"Nubo build (\d+)", version)
check("the built nubo says its build: %r" % version, build is not None)
if not build:
    finish()
build = build.group(1)

step("cpack -G DEB")
made = run("cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", WORK)
debs = glob.glob(os.path.join(WORK, "*.deb"))
ok = made.returncode == 0 and len(debs) == 1
check("cpack made one package" + ("" if ok else ": " + (made.stdout + made.stderr)[-2000:]), ok)
if len(debs) != 1:
    finish()
deb = debs[0]
arch = run("dpkg", "--print-architecture").stdout.strip()
check("the file is named nubo_VERSION_ARCH.deb: " + os.path.basename(deb),
      os.path.basename(deb) == "nubo_%s_%s.deb" % (build, arch))
print("package size: %d bytes" % os.path.getsize(deb))

step("dpkg-deb -I")
info = run("dpkg-deb", "-I", deb)
check("dpkg-deb -I reads it", info.returncode == 0)
print(info.stdout)
fields = {}
for line in run("dpkg-deb", "-f", deb).stdout.splitlines():
    if not line.startswith(" ") and ":" in line:
        name, value = line.split(":", 1)
        fields[name] = value.strip()
for name, want in [("Package", "nubo"), ("Version", build), ("Architecture", arch), ("Section", "x11"),
                   ("Priority", "optional")]:
    check("%s is %s (%r)" % (name, want, fields.get(name)), fields.get(name) == want)
for name in ("Maintainer", "Homepage", "Description", "Installed-Size"):
    check("%s is given" % name, bool(fields.get(name)))
check("Maintainer has an address: %r" % fields.get("Maintainer"),
      re.search(r"<[^@>]+@[^>]+>$", fields.get("Maintainer", "")) is not None)
depends = relations(fields.get("Depends", ""))
named = {name for group in depends for name in group}
recommends = {name for group in relations(fields.get("Recommends", "")) for name in group}
check("Recommends a Secret Service for the sync's password: %r" % fields.get("Recommends"),
      "gnome-keyring" in recommends)

step("dpkg -i into a fresh root")
# A root of its own with an empty package database; the Depends are apt's to check (below).
root = os.path.join(WORK, "root")
for folder in ("info", "updates"):
    os.makedirs(os.path.join(root, "var/lib/dpkg", folder))
open(os.path.join(root, "var/lib/dpkg/status"), "w").close()
dpkg = ["dpkg", "--root=" + root, "--log=" + os.path.join(WORK, "dpkg.log")]
unpacked = run(*dpkg, "--force-depends", "-i", deb)
state = run(*dpkg, "-s", "nubo").stdout
ok = unpacked.returncode == 0 and "Status: install ok installed" in state
check("dpkg installs it in the fresh root" + ("" if ok else ": " + unpacked.stderr.strip()[-400:]), ok)
listing = run("dpkg-deb", "-c", deb).stdout.splitlines()
files = {}
for line in listing:
    parts = line.split(None, 5)
    if parts[0].startswith("-"):
        files[parts[5].lstrip(".")] = (parts[0], parts[1])
app = "io.github.nubo.Nubo"
expected = {
    "/usr/bin/nubo": "-rwxr-xr-x",
    "/usr/share/applications/%s.desktop" % app: "-rw-r--r--",
    "/usr/share/metainfo/%s.metainfo.xml" % app: "-rw-r--r--",
    "/usr/share/icons/hicolor/128x128/apps/%s.png" % app: "-rw-r--r--",
    "/usr/share/man/man1/nubo.1.gz": "-rw-r--r--",
    "/usr/lib/systemd/user/nubo-remind.service": "-rw-r--r--",
    "/usr/lib/systemd/user/nubo-remind.timer": "-rw-r--r--",
}
check("the package holds its %d files and no other: %s" % (len(expected), sorted(set(files) ^ set(expected))),
      set(files) == set(expected))
for path, mode in expected.items():
    got = files.get(path, ("?", "?"))
    check("%s is %s root/root (%s %s)" % (path, mode, *got), got == (mode, "root/root"))
directories = [line.split(None, 5) for line in listing if line.startswith("d")]
check("every folder is drwxr-xr-x root/root",
      all(d[0] == "drwxr-xr-x" and d[1] == "root/root" for d in directories))

installed = os.path.join(root, "usr/bin/nubo")
r = run(installed, "--version", env=ENV)
check("the installed nubo runs: %r %r" % (r.stdout, r.stderr), r.returncode == 0 and r.stdout.strip() == version)
r = run(installed, "--help", env=ENV)
check("the installed nubo shows its help", r.returncode == 0 and r.stdout.startswith("Usage: nubo"))
kind = run("file", "-b", installed).stdout
check("the installed nubo is stripped: " + kind.strip(), "not stripped" not in kind)

step("libraries and the packages that hold them")
needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", run("readelf", "-d", installed).stdout)
with open(installed, "rb") as f:
    written = {m.decode() for m in re.findall(rb"lib[\w+-]+(?:\.[\w+-]+)*\.so\.\d+(?![.\d])", f.read())}
opened = sorted(written - set(needed))
check("the binary names libcurl, libsecret and GIO, which it opens itself: %s" % opened,
      {"libcurl.so.4", "libsecret-1.so.0", "libgio-2.0.so.0"} <= set(opened))
# What the backends' sources open with dlopen, also where the program does not call it yet (a
# static library's unused parts stay out of the binary): the package must bring it all the same.
platform = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform"))
loaded = set()
for source in glob.glob(os.path.join(platform, "**", "*.cpp"), recursive=True):
    with open(source, encoding="latin-1") as f:
        text = f.read()
    if "tests" not in os.path.relpath(source, platform).split(os.sep) and "dlopen(" in text:
        loaded |= set(re.findall(r'"(lib[\w+-]+(?:\.[\w+-]+)*\.so\.\d+)"', text))
check("the backends open libcurl, libsecret and GIO with dlopen: %s" % sorted(loaded),
      {"libcurl.so.4", "libsecret-1.so.0", "libgio-2.0.so.0"} <= loaded)
opened = sorted(set(opened) | loaded)
# Where this machine's loader finds each soname, in its own architecture's folders.
multiarch = run("dpkg-architecture", "-qDEB_HOST_MULTIARCH").stdout.strip()
where = {}
for line in run("ldconfig", "-p").stdout.splitlines():
    m = re.match(r"\s*(\S+) \([^)]*\) => (\S+)$", line)
    if m and "/%s/" % multiarch in m.group(2):
        where.setdefault(m.group(1), m.group(2))
for soname in needed + opened:
    path = where.get(soname)
    holder = owner(path) if path else ""
    check("%s (%s) comes from a package in Depends: %s" % (soname, "linked" if soname in needed else "dlopen",
                                                            holder or "not found"), holder in named)

step("apt-get install --simulate, on a machine with nothing installed")
status = os.path.join(WORK, "status")
open(status, "w").close()
lists = glob.glob("/var/lib/apt/lists/*_Packages*")
simulate = ["apt-get", "install", "--simulate", "-o", "Debug::NoLocking=true", deb]
if lists:
    fresh = run(*simulate, "-o", "Dir::State::status=" + status, env=dict(ENV, DEBIAN_FRONTEND="noninteractive"))
    wanted = [line.split()[1] for line in fresh.stdout.splitlines() if line.startswith("Inst ")]
    check("apt installs it, Depends and Recommends, on an empty root: %s" % (fresh.stderr.strip()[-400:] or
                                                                           "%d packages" % len(wanted)),
          fresh.returncode == 0 and "nubo" in wanted and recommends <= set(wanted))
else:
    print("skip: no package lists in /var/lib/apt/lists (apt-get update), so no simulation on an empty root")
step("apt-get install --simulate, on this machine")
here = run(*simulate, env=dict(ENV, DEBIAN_FRONTEND="noninteractive"))
check("apt installs it on this machine: " + (here.stderr.strip()[-400:] or "ok"),
      here.returncode == 0 and re.search(r"^Inst nubo ", here.stdout, re.M))

step("the package's files name each other")
metainfo = ET.parse(os.path.join(root, "usr/share/metainfo/%s.metainfo.xml" % app)).getroot()
check("the metainfo's id is " + app, metainfo.findtext("id") == app)
launchable = metainfo.findtext("launchable[@type='desktop-id']")
check("its launchable is in the package: %s" % launchable, "/usr/share/applications/%s" % launchable in files)
check("it provides the binary in the package", metainfo.findtext("provides/binary") == "nubo")
releases = [r.get("version") for r in metainfo.iter("release")]
check("its newest release is this build (%s): %s" % (build, releases[:1]), releases[:1] == [build])
check("its home page is the package's: %s" % metainfo.findtext("url[@type='homepage']"),
      metainfo.findtext("url[@type='homepage']") == fields.get("Homepage"))
with open(os.path.join(root, "usr/share/applications/%s.desktop" % app)) as f:
    entry = dict(line.strip().split("=", 1) for line in f if "=" in line)
check("the desktop entry runs nubo", entry.get("Exec", "").split()[:1] == ["nubo"])
check("its icon is in the package: %s" % entry.get("Icon"),
      "/usr/share/icons/hicolor/128x128/apps/%s.png" % entry.get("Icon") in files)
with open(os.path.join(root, "usr/share/icons/hicolor/128x128/apps/%s.png" % app), "rb") as f:
    head = f.read(24)
check("the icon is a 128x128 PNG", head[:8] == b"\x89PNG\r\n\x1a\n" and head[16:24] == (128).to_bytes(4, "big") * 2)

units = os.path.join(root, "usr/lib/systemd/user")
with open(os.path.join(units, "nubo-remind.service")) as f:
    service = f.read()
check("the reminder's service runs nubo --remind, which systemd finds in /usr/bin",
      re.search(r"^ExecStart=nubo --remind$", service, re.M) is not None)
with open(os.path.join(units, "nubo-remind.timer")) as f:
    timer = f.read()
check("its timer is installed for the user to enable", "WantedBy=timers.target" in timer and "OnCalendar=" in timer)

step("dpkg -P in the fresh root")
purged = run(*dpkg, "-P", "nubo")
left = [os.path.relpath(os.path.join(d, n), root) for d, ds, fs in os.walk(root) for n in fs + ds]
left = [p for p in left if not (p + "/").startswith("var/")]
check("dpkg removes every file and folder it installed: %s" % left, purged.returncode == 0 and left == [])
finish()
