#!/usr/bin/python3
"""The manual page: groff reads it with every warning on and gives none, man shows the compressed
page that is installed without a warning, and its OPTIONS name every option of nubo --help and
no other.

Usage: test_manpage.py PAGE PAGE_GZ NUBO_BINARY
"""
import os
import re
import subprocess
import sys

PAGE, PAGE_GZ, NUBO = (os.path.abspath(a) for a in sys.argv[1:4])
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from checklist import FAILURES, check, summary  # noqa: E402
ENV = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")


def run(*args):
    return subprocess.run(args, capture_output=True, text=True, env=ENV, timeout=60)


def options(text):
    """The options named in a text: --word or -letter, not a hyphen inside a word."""
    return set(re.findall(r"(?<![\w-])--?[a-z][a-z-]*", text))


r = run("groff", "-man", "-ww", "-z", PAGE)
check("groff -man -ww: no warning %r" % r.stderr, r.returncode == 0 and r.stderr == "")
r = run("man", "--warnings", "-l", PAGE_GZ)
check("man --warnings -l shows the installed page: no warning %r" % r.stderr,
      r.returncode == 0 and r.stderr == "" and "NAME" in r.stdout and "nubo - " in r.stdout)
check("it has the sections a reader looks for",
      all(s in r.stdout.splitlines() for s in ("SYNOPSIS", "OPTIONS", "FILES", "ENVIRONMENT", "EXIT STATUS")))

# The tags of OPTIONS: the line after each .TP, its roff escapes for a minus taken as one.
with open(PAGE) as f:
    source = f.read()
section = source.split("\n.SH OPTIONS\n", 1)[-1].split("\n.SH ", 1)[0].splitlines()
tags = set()
for previous, line in zip(section, section[1:]):
    if previous == ".TP":
        tags |= options(line.replace("\\-", "-"))
helptext = subprocess.run([NUBO, "--help"], capture_output=True, text=True, timeout=60).stdout
named = options(helptext)
check("nubo --help names options: %s" % sorted(named), len(named) > 0)
check("OPTIONS has an entry for each of them; missing: %s" % sorted(named - tags), named <= tags)
# -h is --help's short form, which the help itself does not list.
check("OPTIONS names no option the program lacks: %s" % sorted(tags - named - {"-h"}), tags <= named | {"-h"})

summary()
sys.exit(1 if FAILURES else 0)
