#!/usr/bin/python3
"""The occurrences Nubo gives for a table of repeat rules, compared day by day with those of
python-dateutil's rrule, an implementation other than libical's: month ends, 29 February, weekdays
of the month, COUNT, UNTIL, removed days, every N, and rules from other calendars."""
import subprocess
import sys
from datetime import datetime, timedelta

from dateutil.rrule import rrulestr, rruleset

# Rule, first day (one the rule gives: where it is not, calendars disagree on whether it counts),
# removed days, and how many days after the first day the span looked at begins (a series that
# started long ago is taken up near the span).
CASES = [
    ("FREQ=DAILY", "20261211", []),
    ("FREQ=DAILY;INTERVAL=3", "20261211", []),
    ("FREQ=DAILY", "20261211", ["20261213", "20261220", "20270101"]),
    ("FREQ=WEEKLY", "20261211", []),
    ("FREQ=WEEKLY;BYDAY=MO,TH,FR", "20261211", []),
    ("FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,FR", "20261211", []),
    ("FREQ=WEEKLY;INTERVAL=2;WKST=SU;BYDAY=SU,TU", "20261213", []),
    ("FREQ=WEEKLY;BYDAY=MO,WE;COUNT=7", "20261214", []),
    ("FREQ=MONTHLY", "20260131", []),  # months without a 31st are skipped
    ("FREQ=MONTHLY", "20260130", []),  # February has no 30th either
    ("FREQ=MONTHLY;INTERVAL=3", "20261129", []),
    ("FREQ=MONTHLY;BYMONTHDAY=-1", "20260131", []),
    ("FREQ=MONTHLY;BYDAY=2TU", "20261208", []),
    ("FREQ=MONTHLY;BYDAY=-1FR", "20261225", []),
    ("FREQ=MONTHLY;BYDAY=5SU", "20261129", []),  # only months with five Sundays
    ("FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=15,30", "20261215", []),
    ("FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", "20261231", []),
    ("FREQ=YEARLY", "20240229", []),  # 29 February: leap years only
    ("FREQ=YEARLY;INTERVAL=2", "20261211", []),
    ("FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", "20270328", []),
    ("FREQ=YEARLY;BYMONTH=1,7;BYMONTHDAY=1", "20270101", []),
    ("FREQ=DAILY;COUNT=10", "20261211", ["20261215"]),
    ("FREQ=DAILY;UNTIL=20270105", "20261211", []),
    ("FREQ=WEEKLY;UNTIL=20270301;BYDAY=MO,FR", "20261211", []),
    ("FREQ=MONTHLY;COUNT=30;BYMONTHDAY=31", "20261231", []),
    ("FREQ=WEEKLY;BYDAY=TU,TH", "19950103", [], 9000),
    ("FREQ=MONTHLY;BYDAY=-1FR", "19800125", [], 16000),
    ("FREQ=DAILY;INTERVAL=7", "19991231", ["20300104"], 10950),
]
SPAN = 1500  # days looked at from the first


def day(text):
    return datetime.strptime(text, "%Y%m%d")


def span(first, skip):
    start = day(first) + timedelta(days=skip)
    return start, start + timedelta(days=SPAN)


def oracle(rule, first, removed, skip):
    s = rruleset()
    s.rrule(rrulestr(rule, dtstart=day(first)))
    for r in removed:
        s.exdate(day(r))
    return [d.strftime("%Y%m%d") for d in s.between(*span(first, skip), inc=True)]


def nubo(program, rule, first, removed, skip):
    start, last = (d.strftime("%Y%m%d") for d in span(first, skip))
    out = subprocess.run([program, rule, first, start, last] + removed, capture_output=True, text=True, check=True)
    # The item's own first day is always one of its occurrences, wherever the span begins.
    return [d for d in out.stdout.split() if d >= start]


def main():
    program = sys.argv[1]
    failed = 0
    for rule, first, removed, *skip in CASES:
        skip = skip[0] if skip else 0
        want, got = oracle(rule, first, removed, skip), nubo(program, rule, first, removed, skip)
        if want != got:
            failed += 1
            extra = sorted(set(got) - set(want))[:5]
            missing = sorted(set(want) - set(got))[:5]
            print(f"FAIL {rule} from {first}: {len(got)} days, dateutil {len(want)}; "
                  f"only Nubo {extra}, only dateutil {missing}")
        else:
            print(f"ok   {rule} from {first}: {len(got)} days")
    print(f"{len(CASES) - failed} of {len(CASES)} rules agree with dateutil")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
