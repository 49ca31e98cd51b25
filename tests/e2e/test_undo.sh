#!/bin/bash
# Undo in the real window: a box dragged to another row, Ctrl+Z puts it back (the line over the
# board says so), and after the window is closed the sheet files hold what they held before the
# drag, byte for byte. Between the two, a drag comes over the window from a file manager that has
# closed: the X error of the answer to it is told, and Nubo goes on.
# Usage: test_undo.sh PATH_TO_NUBO
source "$(dirname "$0")/lib.sh"
e2e_binary "${1:-}"
e2e_init

T=$(e2e_today)
e2e_new_data
mkdir -p "$E2E_DATA"
e2e_write_lines "$E2E_DATA/data11.sch" "$T|$((T + 1))|300|1|-1|0|555"
e2e_write_lines "$E2E_DATA/datat11.sch" 'Fix the boiler||||'
cp "$E2E_DATA/data11.sch" "$E2E_WORK/data.before"
cp "$E2E_DATA/datat11.sch" "$E2E_WORK/text.before"

e2e_open undo "$NUBO"
BOX=$(e2e_pixel "$W" 690 305)
FREE=$(e2e_pixel "$W" 690 505)

e2e_step "drag the box 200 px down"
e2e_move "$W" 650 320
e2e_wait_pixel_not "$W" 690 305 "$BOX"   # shaded: the pointer is over it
e2e_drag "$W" 650 320 650 520
e2e_move "$W" 150 650
e2e_wait_pixel_not "$W" 690 505 "$FREE"   # the box in its new row

e2e_step "a drag from a source already closed"
"$E2E_PY" "$E2E_DIR/xwin.py" gone "$W" 650 400
e2e_wait_for "no X error of the answer to the drag" grep -q BadWindow "$E2E_WORK/undo.err"
sleep 0.2   # Xlib's own handler would end the process just after its message
e2e_running "$P" || e2e_fail "nubo ended on an X error of another program's window"
grep -q '^nubo platform: X error BadWindow .* on X_SendEvent .*; Nubo goes on$' "$E2E_WORK/undo.err" ||
    e2e_fail "the X error is not told in one line"

e2e_step "Ctrl+Z puts it back"
e2e_key "$W" ctrl+z
e2e_wait_pixel "$W" 690 505 "$FREE"
e2e_wait_pixel "$W" 690 305 "$BOX"
e2e_shot "$W" "$E2E_WORK/undone.png"

e2e_close "$W"
e2e_wait_exit "$P" || e2e_fail "nubo did not end after its window was closed"
[ "$E2E_RC" = 0 ] || e2e_fail "exit status $E2E_RC"
e2e_same_bytes "the data file after drag, undo and close" "$E2E_WORK/data.before" "$E2E_DATA/data11.sch"
e2e_same_bytes "the text file after drag, undo and close" "$E2E_WORK/text.before" "$E2E_DATA/datat11.sch"
echo "a drag undone leaves the sheet files as they were"
