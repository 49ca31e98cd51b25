"""The checks of the scripts that test the real binary and its package: one line per check, and a
count at the end. A script imports it after putting this folder on sys.path."""

PASSED = [0]
FAILURES = []


def check(what, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + what + ("" if ok or not detail else ": " + detail))
    if ok:
        PASSED[0] += 1
    else:
        FAILURES.append(what)


def summary():
    print("%d passed, %d failed" % (PASSED[0], len(FAILURES)))
