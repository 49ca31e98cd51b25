#!/bin/bash
# A sheet changed outside Nubo while it runs (by hand, or a sync tool from another machine) is never
# saved over: with a change made in Nubo too, the outside version is kept beside the sheet as a
# dated conflict pair, standard error says where, and Nubo's own version is saved.
# Usage: test_outside_change.sh PATH_TO_NUBO
source "$(dirname "$0")/lib.sh"
e2e_binary "${1:-}"
e2e_init

T=$(e2e_today)
DAY=$(date +%F)
TODAY="170 170 140"

e2e_new_data
mkdir -p "$E2E_DATA"
e2e_write_lines "$E2E_DATA/data11.sch" "$T|$T|300|1|-1|0|555"
e2e_write_lines "$E2E_DATA/datat11.sch" 'Alpha||||'

e2e_open outside "$NUBO"
e2e_wait_pixel "$W" 650 700 "$TODAY"

e2e_step "another machine's version arrives through the sync folder"
e2e_write_lines "$E2E_DATA/data11.sch" "$((T + 1))|$((T + 1))|200|1|-1|0|from elsewhere"
e2e_write_lines "$E2E_DATA/datat11.sch" 'Theirs||||'
cp "$E2E_DATA/data11.sch" "$E2E_WORK/theirs.data"
cp "$E2E_DATA/datat11.sch" "$E2E_WORK/theirs.text"

e2e_step "a MOVE in Nubo saves its own version and keeps the other"
before=$(e2e_pixel "$W" 700 428)
e2e_click "$W" 650 320 3
_e2e_deadline
while [ "$(e2e_pixel "$W" 700 428)" = "$before" ] && _e2e_in_time; do sleep 0.1; done
e2e_click "$W" 700 428          # MOVE, the fourth button
sleep 0.3                       # the drop is the next left click after the menu closed
e2e_click "$W" 950 520
_e2e_deadline
while [ ! -f "$E2E_DATA/data11.sch.conflict-$DAY" ] && _e2e_in_time; do sleep 0.1; done
e2e_same_bytes "the kept data file" "$E2E_WORK/theirs.data" "$E2E_DATA/data11.sch.conflict-$DAY"
e2e_same_bytes "the kept text file" "$E2E_WORK/theirs.text" "$E2E_DATA/datat11.sch.conflict-$DAY"
want="$((T + 3))|$((T + 3))|495|1|-1|0|555"
_e2e_deadline
while [ "$(head -n 1 "$E2E_DATA/data11.sch" | tr -d '\r')" != "$want" ] && _e2e_in_time; do sleep 0.1; done
[ "$(head -n 1 "$E2E_DATA/data11.sch" | tr -d '\r')" = "$want" ] || e2e_fail "Nubo's moved item was not saved"
grep -q "data11.sch.conflict-$DAY" "$E2E_WORK/outside.err" || e2e_fail "standard error does not say where the other version went"

e2e_close "$W"
e2e_wait_exit "$P" || e2e_fail "nubo did not end after its window was closed"
[ "$E2E_RC" = 0 ] || e2e_fail "exit status $E2E_RC"
echo "a sheet changed outside Nubo is kept as a conflict pair and never saved over"
