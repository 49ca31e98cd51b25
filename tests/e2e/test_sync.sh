#!/bin/bash
# Two machines through a real CalDAV server: a job made on machine A and synced with `nubo --sync`
# shows up, with its text, in the window of machine B when it starts on a sheet set up for the same
# collection; a job made in B's window reaches A by the sync that follows its save; closing B leaves
# both in B's files.
# Usage: test_sync.sh PATH_TO_NUBO
source "$(dirname "$0")/lib.sh"
e2e_binary "${1:-}"
[ -x /usr/bin/radicale ] || { echo "skipped: Debian's radicale is not installed"; exit 77; }
e2e_init

T=$(e2e_today)

e2e_step "a Radicale server on 127.0.0.1"
e2e_radicale

e2e_step "machine A makes a job and syncs it"
A=$E2E_WORK/machine-a
mkdir -p "$A"
e2e_write_lines "$A/data11.sch" "$T|$((T + 1))|170|1|-1|0|"
e2e_write_lines "$A/datat11.sch" 'Order the tiles||||'
"$NUBO" --data-dir "$A" --sync-setup "$CAL" --user "$USER_" > /dev/null || e2e_fail "set-up on A failed"
NUBO_SYNC_PASSWORD=$PASS "$NUBO" --data-dir "$A" --sync || e2e_fail "the sync of A failed"

e2e_step "machine B's window, on a sheet set up for the same collection, shows it"
e2e_new_data
mkdir -p "$E2E_DATA"
printf '1|%s|%s|\r\n' "$CAL" "$USER_" > "$E2E_DATA/sync"
export NUBO_SYNC_PASSWORD=$PASS
e2e_open sync "$NUBO"
e2e_wait_pixel "$W" 690 190 "220 210 50"   # a plain job's box on today's column, row 170
e2e_wait_pixel "$W" 1173 4 "90 200 90"      # the sync mark: synced

e2e_step "a job made in B's window reaches A through the sync after its save"
free=$(e2e_pixel "$W" 370 480)
e2e_click "$W" 350 480 3
e2e_wait_pixel_not "$W" 370 480 "$free"   # ADD
e2e_click "$W" 370 480
e2e_wait_pixel "$W" 500 265 "50 50 50"   # the form
# The cursor on the description's first row; then the ninth character drawn (its columns the cursor
# never covers: see test_new_item.sh).
e2e_gesture 10 1.5 "e2e_cursor_at $W 226 145" e2e_click "$W" 300 150
e2e_type "$W" "Call Rita"
e2e_wait_for "the ninth typed character never showed" e2e_inked "$W" 309 313 142
e2e_click "$W" 700 420   # CONTINUE
e2e_wait_for "B's window did not save the new job" grep -q "Call Rita" "$E2E_DATA/datat11.sch"
a_has_it() {
    NUBO_SYNC_PASSWORD=$PASS "$NUBO" --data-dir "$A" --sync > /dev/null && grep -q "Call Rita" "$A/datat11.sch"
}
e2e_wait_for "A never got the job made in B's window" a_has_it
e2e_close "$W"
e2e_wait_exit "$P" || e2e_fail "nubo did not end after its window was closed"
grep -q "Order the tiles" "$E2E_DATA/datat11.sch" || e2e_fail "B's sheet file does not hold A's job"
grep -q "Call Rita" "$E2E_DATA/datat11.sch" || e2e_fail "B's sheet file lost its own job"
echo "a job made on one machine showed in the window of another, and one made in that window came back"
