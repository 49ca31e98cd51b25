#!/bin/bash
# Sync set up from the window alone, against a real Radicale server, with the keyboard and the
# mouse: the settings panel's last row opens the form; a wrong password is said in a sentence and
# nothing is kept; the right one, where no keyring runs, is kept in the private password file once
# CONNECT is pressed again, and the first sync makes the mark green and says so when pointed at.
# An item sent from another data folder for sheet II lands in sheet II's files while sheet I is
# shown; with the server stopped the sentence says offline.
# Usage: test_sync_setup.sh PATH_TO_NUBO
source "$(dirname "$0")/lib.sh"
e2e_binary "${1:-}"
[ -x /usr/bin/radicale ] || { echo "skipped: Debian's radicale is not installed"; exit 77; }
e2e_init

T=$(e2e_today)

e2e_step "two calendars on a Radicale server on 127.0.0.1"
e2e_radicale
# Sheet II's calendar, made beside the first as any client makes one.
CAL2=${CAL%/}-two/
curl -sf -u "$USER_:$PASS" -X MKCALENDAR "$CAL2" > /dev/null || e2e_fail "no second calendar could be made"

# The sentence under the form's fields shows in that colour.
said() {
    e2e_look "$W" 600 195 1180 235 > /dev/null && "$E2E_PY" "$E2E_DIR/xwin.py" colour "$E2E_WORK/look.ppm" "$@"
}
open_form() {
    e2e_click "$W" 1170 20; sleep 0.4
    e2e_click "$W" 840 340
    e2e_wait_pixel "$W" 700 300 "100 100 100"   # the form's panel below its fields
}

e2e_step "the window, with no keyring, on a sheet I with a job"
e2e_new_data
mkdir -p "$E2E_DATA"
e2e_write_lines "$E2E_DATA/data11.sch" "$T|$((T + 1))|170|1|-1|0|"
e2e_write_lines "$E2E_DATA/datat11.sch" 'Order the tiles||||'
unset DBUS_SESSION_BUS_ADDRESS NUBO_SYNC_PASSWORD
e2e_open setup "$NUBO"

e2e_step "a wrong password: the sentence says so and nothing is kept"
open_form
e2e_type "$W" "$CAL"; e2e_key "$W" Tab; e2e_type "$W" "$USER_"; e2e_key "$W" Tab; e2e_type "$W" "wrong"
e2e_key "$W" Return
e2e_wait_for "no sentence said the password was refused" said 255 120 120
[ ! -e "$E2E_DATA/sync" ] && [ ! -e "$E2E_DATA/sync-password" ] || e2e_fail "a refused set-up kept something"

e2e_step "the right one: asked once more for the password file, then kept, and the first sync runs"
for _ in 1 2 3 4 5; do e2e_key "$W" BackSpace; done
e2e_type "$W" "$PASS"; e2e_key "$W" Return
e2e_wait_for "no question about the password file" said 240 200 120
[ ! -e "$E2E_DATA/sync" ] || e2e_fail "the sheet was set up before the question was answered"
e2e_key "$W" Return
e2e_wait_pixel "$W" 1173 4 "90 200 90"   # the sync mark: synced
[ "$(tr -d '\r' < "$E2E_DATA/sync")" = "1|$CAL|$USER_|" ] || e2e_fail "the sync file is not the sheet's set-up"
[ "$(tr -d '\r\n' < "$E2E_DATA/sync-password")" = "$PASS" ] || e2e_fail "the password file does not hold the password"
[ "$(stat -c %a "$E2E_DATA/sync-password")" = 600 ] || e2e_fail "others may read the password file"
curl -sf -u "$USER_:$PASS" "$CAL" -X PROPFIND -H "Depth: 1" | grep -q '\.ics' ||
    e2e_fail "sheet I's job never reached the server"
e2e_move "$W" 1172 6
e2e_wait_for "pointing at the mark says nothing" e2e_inked "$W" 1000 1160 20
e2e_shot "$W" "$E2E_WORK/synced.png"

e2e_step "sheet II, set up in its form, gets an item sent from another data folder while sheet I shows"
e2e_key "$W" F2; sleep 0.5
open_form
e2e_type "$W" "$CAL2"; e2e_key "$W" Tab; e2e_type "$W" "$USER_"; e2e_key "$W" Tab; e2e_type "$W" "$PASS"
e2e_key "$W" Return
e2e_wait_for "no question about the password file for sheet II" said 240 200 120
e2e_key "$W" Return
e2e_wait_pixel "$W" 1173 4 "90 200 90"
e2e_key "$W" F1; sleep 0.5
A=$E2E_WORK/other
mkdir -p "$A"
e2e_write_lines "$A/data12.sch" "$T|$((T + 2))|200|1|-1|0|"
e2e_write_lines "$A/datat12.sch" 'Sent from elsewhere||||'
"$NUBO" --data-dir "$A" --sync-setup "$CAL2" --user "$USER_" --sheet 2 > /dev/null || e2e_fail "set-up elsewhere failed"
NUBO_SYNC_PASSWORD=$PASS "$NUBO" --data-dir "$A" --sync > /dev/null || e2e_fail "the sync elsewhere failed"
# The window's timer comes every 5 minutes; the sheet key reads sheet I again, which syncs it at
# once, and sheet II on its own timer: a restart of the window starts both soon.
e2e_close "$W"; e2e_wait_exit "$P" || e2e_fail "nubo did not end after its window was closed"
e2e_open again "$NUBO"
e2e_wait_for "sheet II's files never got the item sent elsewhere" grep -q "Sent from elsewhere" "$E2E_DATA/datat12.sch"
grep -q "Sent from elsewhere" "$E2E_DATA/datat11.sch" && e2e_fail "the item came into sheet I"
e2e_wait_pixel "$W" 1173 4 "90 200 90"

e2e_step "the server stopped: the mark's sentence says offline"
kill "$RADICALE_PID"; wait "$RADICALE_PID" 2> /dev/null
e2e_key "$W" F1; sleep 0.5   # read again: a sync at once
e2e_wait_pixel "$W" 1173 4 "150 150 150"
e2e_move "$W" 1172 6
e2e_wait_for "pointing at the grey mark says nothing" e2e_inked "$W" 1000 1160 20
e2e_shot "$W" "$E2E_WORK/offline.png"
e2e_close "$W"
e2e_wait_exit "$P" || e2e_fail "nubo did not end after its window was closed"
grep -q "Order the tiles" "$E2E_DATA/datat11.sch" || e2e_fail "sheet I lost its job"
echo "sync set up in the window: a wrong password said and nothing kept, the right one kept and synced, sheet II synced while sheet I showed, offline said"
