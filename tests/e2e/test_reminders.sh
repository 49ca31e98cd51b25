#!/bin/bash
# The day's reminder from the real window, on a private session bus with the tests' own
# notification service: started at 07:59:50 (libfaketime), at 8:00 the window shows one
# notification for the sheet, its Latin-1 text in UTF-8; a click on it brings the board back to
# today; `nubo --remind` then finds it shown, and without a bus says so and ends with 1.
# Usage: test_reminders.sh PATH_TO_NUBO
HERE=$(cd "$(dirname "$0")" && pwd)
if [ -z "${NUBO_REMINDERS_SESSION:-}" ]; then
    command -v dbus-run-session >/dev/null || { echo "skipped: dbus-run-session is not installed (dbus-daemon)"; exit 77; }
    NUBO_REMINDERS_SESSION=1 exec bash "$HERE/../with_session.sh" empty bash "$0" "$@"
fi
BUS=$DBUS_SESSION_BUS_ADDRESS
source "$HERE/lib.sh"
e2e_binary "${1:-}"
e2e_init
export DBUS_SESSION_BUS_ADDRESS=$BUS

FAKETIME_LIB=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1
[ -f "$FAKETIME_LIB" ] || { echo "skipped: libfaketime is not installed (Debian package faketime)"; exit 77; }
"$E2E_PY" -c "import dbus, gi" 2>/dev/null || { echo "skipped: python3-dbus and python3-gi are needed"; exit 77; }
TODAY_COLUMN="170 170 140"
T=$(( ($(date -u -d 2026-12-11 +%s) - $(date -u -d 2017-12-31 +%s)) / 86400 ))
at() { env TZ=UTC LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@2026-12-11 $1" "${@:2}"; }

e2e_step "a sheet with a job due today, whose text is Latin-1"
mkdir -p "$E2E_DATA"
printf '%s|%s|100|1|-1|0|\r\n' $((T - 2)) "$T" > "$E2E_DATA/data11.sch"
printf 'Pay the rent \xe8 now||||\r\n' > "$E2E_DATA/datat11.sch"

RECORD=$E2E_WORK/shown.jsonl
"$E2E_PY" "$HERE/../notifications/server.py" "$RECORD" > "$E2E_WORK/server.out" 2>&1 &
E2E_PIDS+=($!)
e2e_poll 10 grep -qs ready "$E2E_WORK/server.out" || e2e_fail "the notification server did not start"

e2e_step "07:59:50: nothing yet; at 8:00 the sheet's reminder"
e2e_open window at 07:59:50 "$NUBO"
[ ! -s "$RECORD" ] || e2e_fail "a reminder before 8:00: $(cat "$RECORD")"
e2e_poll 40 grep -qs '"summary": "Nubo, sheet 1"' "$RECORD" || e2e_fail "no reminder by 8:00: $(cat "$RECORD")"
"$E2E_PY" - "$RECORD" <<'PY' || e2e_fail "the reminder is not as it should be: $(cat "$RECORD")"
import json, sys
shown = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
assert len(shown) == 1, shown
n = shown[0]
assert n["body"] == "1 due today\nPay the rent \u00e8 now", n["body"]
assert n["actions"][:1] == ["default"], n["actions"]
PY

e2e_step "the board scrolled three weeks on; a click on the reminder brings back today"
e2e_wait_pixel "$W" 650 700 "$TODAY_COLUMN"
e2e_wheel "$W" 600 400 down 21
e2e_wait_pixel_not "$W" 650 700 "$TODAY_COLUMN"
dbus-send --session --print-reply --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
    io.github.nubo.TestNotifications.Invoke uint32:0 string:default > /dev/null || e2e_fail "the click was not sent"
e2e_wait_pixel "$W" 650 700 "$TODAY_COLUMN" 10

e2e_step "nubo --remind finds the day's reminder shown"
out=$(at 08:05:00 "$NUBO" --remind 2>&1) || e2e_fail "nubo --remind failed: $out"
[ "$out" = "the day's reminder was shown already" ] || e2e_fail "nubo --remind said: $out"
[ "$(wc -l < "$RECORD")" = 1 ] || e2e_fail "shown again: $(cat "$RECORD")"

e2e_close "$W"
e2e_wait_exit "$P" || e2e_fail "nubo did not end after its window was closed"
[ "$E2E_RC" = 0 ] || e2e_fail "exit status $E2E_RC"

e2e_step "without a session bus nubo --remind says so and ends with 1"
rm "$E2E_DATA/reminded"
out=$(DBUS_SESSION_BUS_ADDRESS= XDG_RUNTIME_DIR=$E2E_WORK/none at 08:10:00 "$NUBO" --remind 2>&1) &&
    e2e_fail "nubo --remind without a bus ended with 0: $out"
case "$out" in *"notification service cannot be reached"*) ;; *) e2e_fail "nubo --remind said: $out" ;; esac
echo "the window reminded at 8:00, once, and its click brought back today"
