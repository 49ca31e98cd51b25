#!/bin/bash
# The day turns in a window left open: started at 23:59:45 (libfaketime), at midnight the board
# takes the new today, its weekend shading moving with it, with no input at all.
# Usage: test_day_turns.sh PATH_TO_NUBO
source "$(dirname "$0")/lib.sh"
e2e_binary "${1:-}"
e2e_init

FAKETIME_LIB=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1
[ -f "$FAKETIME_LIB" ] || { echo "skipped: libfaketime is not installed (Debian package faketime)"; exit 77; }
PLAIN="150 150 150"
WEEKEND="130 130 130"

e2e_new_data
mkdir -p "$E2E_DATA"

e2e_step "Friday 11 December 2026, 15 seconds to midnight: Sunday is the ninth column"
e2e_open midnight env TZ=UTC LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@2026-12-11 23:59:45" "$NUBO"
e2e_wait_pixel "$W" 850 700 "$WEEKEND"

e2e_step "at midnight Saturday is today: the ninth column is Monday"
e2e_wait_pixel "$W" 850 700 "$PLAIN" 45
e2e_wait_pixel "$W" 750 700 "$WEEKEND"

e2e_close "$W"
e2e_wait_exit "$P" || e2e_fail "nubo did not end after its window was closed"
[ "$E2E_RC" = 0 ] || e2e_fail "exit status $E2E_RC"
echo "the running window took the new day at midnight"
