#!/bin/bash
# Calendar files dropped on the real window, as a file manager drops them (XDND, text/uri-list):
# the calendar's events come in and are saved at once, the file that is not a calendar is named on
# the line over the board, and one Ctrl+Z leaves the sheet files as they were, byte for byte.
# Usage: test_drop.sh PATH_TO_NUBO
source "$(dirname "$0")/lib.sh"
e2e_binary "${1:-}"
e2e_init

T=$(e2e_today)
e2e_new_data
mkdir -p "$E2E_DATA"
e2e_write_lines "$E2E_DATA/data11.sch" "$T|$((T + 1))|300|1|-1|0|"
e2e_write_lines "$E2E_DATA/datat11.sch" 'Fix the boiler||||'
cp "$E2E_DATA/data11.sch" "$E2E_WORK/data.before"
cp "$E2E_DATA/datat11.sch" "$E2E_WORK/text.before"
day() { date -d "+$1 day" +%Y%m%d; }
PLAN="$E2E_WORK/my plan, été.ics"
e2e_write_lines "$PLAN" BEGIN:VCALENDAR VERSION:2.0 PRODID:-//e2e//drop//EN \
    BEGIN:VEVENT UID:e2e-drop-1 "DTSTART;VALUE=DATE:$(day 2)" "DTEND;VALUE=DATE:$(day 4)" SUMMARY:Dentist END:VEVENT \
    END:VCALENDAR
printf 'not a calendar\n' > "$E2E_WORK/notes.txt"

e2e_open drop "$NUBO"
LINE=$(e2e_pixel "$W" 600 650)   # where the line's bar comes

e2e_step "drop the calendar and a text file"
e2e_check "the window takes the drop" "$E2E_PY" "$E2E_DIR/xwin.py" drop "$W" 650 400 "$PLAN" "$E2E_WORK/notes.txt"
e2e_wait_pixel_not "$W" 600 650 "$LINE"
e2e_shot "$W" "$E2E_WORK/dropped.png"
e2e_wait_line "$E2E_DATA/datat11.sch" 2 'Dentist||||'
grep -q "nothing was imported from $E2E_WORK/notes.txt" "$E2E_WORK/drop.err" ||
    e2e_fail "the refused file is not told on standard error"

e2e_step "one Ctrl+Z takes the drop back"
e2e_key "$W" ctrl+z
e2e_wait_same "the text file after the drop is undone" "$E2E_WORK/text.before" "$E2E_DATA/datat11.sch"
e2e_same_bytes "the data file after the drop is undone" "$E2E_WORK/data.before" "$E2E_DATA/data11.sch"

e2e_close "$W"
e2e_wait_exit "$P" || e2e_fail "nubo did not end after its window was closed"
[ "$E2E_RC" = 0 ] || e2e_fail "exit status $E2E_RC"
e2e_same_bytes "the text file after undo and close" "$E2E_WORK/text.before" "$E2E_DATA/datat11.sch"
echo "a calendar dropped on the window comes in, and one Ctrl+Z takes it back"
