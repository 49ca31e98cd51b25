#!/bin/bash
# The window on a data folder given with --data-dir, and a command on the same folder while the
# window holds it: the command waits for no one, refuses with status 1 and changes nothing; once
# the window is closed the same import goes in and the next window starts on it.
# Usage: test_data_dir.sh PATH_TO_NUBO
source "$(dirname "$0")/lib.sh"
e2e_binary "${1:-}"
e2e_init

MINE="$E2E_WORK/my plans"
ICS=$E2E_WORK/in.ics
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:call@example.com\r\nSUMMARY:Call the bank\r\nEND:VTODO\r\nEND:VCALENDAR\r\n' > "$ICS"

# ---------------------------------------------------------------------------------------------
e2e_step "a. the window starts on the folder given, and makes it"
e2e_start window "$NUBO" --data-dir "$MINE"
P=$E2E_PID
e2e_find_window "$P"
W=$E2E_WIN
e2e_wait_frame "$W"
[ -d "$MINE" ] || e2e_fail "the folder given with --data-dir was not made"
[ ! -e "$E2E_DATA" ] || e2e_fail "the default data folder $E2E_DATA was made too"

# ---------------------------------------------------------------------------------------------
e2e_step "b. an import while the window holds the folder is refused"
out=$("$NUBO" --data-dir "$MINE" --import-ics "$ICS" --sheet 1 2>"$E2E_WORK/refused.err") && rc=0 || rc=$?
[ "$rc" = 1 ] || e2e_fail "the import on a folder the window holds ended with status $rc, expected 1"
[ -z "$out" ] || e2e_fail "the refused import printed: $out"
grep -q "Nubo is running on the data folder $MINE; close it and try again" "$E2E_WORK/refused.err" ||
    e2e_fail "the refused import said: $(cat "$E2E_WORK/refused.err")"
e2e_running "$P" || e2e_fail "the window ended"

# ---------------------------------------------------------------------------------------------
e2e_step "c. closed, the window saves; then the import goes in and the next window reads it"
e2e_close "$W"
e2e_wait_exit "$P" || e2e_fail "nubo did not end after its window was closed"
[ "$E2E_RC" = 0 ] || e2e_fail "nubo ended with status $E2E_RC"
[ -f "$MINE/data11.sch" ] || e2e_fail "the window saved no sheet in the folder given"
out=$("$NUBO" --data-dir "$MINE" --import-ics "$ICS" --sheet 1) ||
    e2e_fail "the import after the window ended failed"
[ "$out" = "sheet 1: 1 added, 0 updated, 0 skipped" ] || e2e_fail "the import said: $out"
[ "$(e2e_line "$MINE/datat11.sch" 1)" = "Call the bank||||" ] ||
    e2e_fail "the imported text line is \"$(e2e_line "$MINE/datat11.sch" 1)\""
e2e_start again "$NUBO" --data-dir "$MINE"
P=$E2E_PID
e2e_find_window "$P"
e2e_close "$E2E_WIN"
e2e_wait_exit "$P" || e2e_fail "the second window did not end"
[ "$(e2e_line "$MINE/datat11.sch" 1)" = "Call the bank||||" ] || e2e_fail "the second window lost the imported item"
e2e_note "window and commands on $MINE; the default folder untouched"
