#!/bin/bash
# A day's work with no mouse event at all: a job made with Insert, typed and confirmed with
# Ctrl+Enter; focused with Tab and concluded from its menu (the Menu key, Down, Enter, Ctrl+Enter);
# a second sheet and back; find brings the board back to the job; Ctrl+Z takes the conclusion back.
# Usage: test_keyboard.sh PATH_TO_NUBO
source "$(dirname "$0")/lib.sh"
e2e_binary "${1:-}"
e2e_init

# The window shows a pixel of that colour somewhere: the focus frame, a concluded job.
shows() {
    e2e_shot "$W" "$E2E_WORK/now.ppm" && "$E2E_PY" "$E2E_DIR/xwin.py" colour "$E2E_WORK/now.ppm" "$@"
}
# The state of the first item of sheet I, as its data file says: 1 a job, 6 a concluded one.
state_is() { [ "$(e2e_line "$E2E_DATA/data11.sch" 1 | cut -d'|' -f4)" = "$1" ]; }

e2e_new_data
e2e_open keyboard "$NUBO"

e2e_step "Insert, the job typed, Ctrl+Enter"
e2e_key "$W" Insert
e2e_wait_pixel "$W" 500 265 "50 50 50"   # the editor's form
e2e_type "$W" "Call Rita"
e2e_key "$W" ctrl+Return
e2e_wait_for "the job typed was never saved" grep -qs "Call Rita" "$E2E_DATA/datat11.sch"
state_is 1 || e2e_fail "the new item is not a job"

e2e_step "Tab focuses it; the Menu key, Down to CLOSE, Enter, Ctrl+Enter conclude it"
e2e_key "$W" Tab
e2e_wait_for "no focus frame after Tab" shows 40 140 255
e2e_key "$W" Menu
sleep 0.5
e2e_key "$W" Down Return
e2e_wait_pixel "$W" 500 265 "50 50 50"
e2e_key "$W" ctrl+Return
e2e_wait_for "the job was never concluded" state_is 6
e2e_wait_for "no concluded box shows" shows 70 160 70

e2e_step "sheet II and back"
e2e_key "$W" F2
e2e_wait_for "sheet II still shows sheet I's job" eval '! shows 70 160 70'
e2e_key "$W" F1
e2e_wait_for "sheet I's job did not come back" shows 70 160 70

e2e_step "three weeks on, find brings the job back into view"
e2e_key "$W" Next Next Next
e2e_wait_for "the board did not move" eval '! shows 70 160 70'
e2e_key "$W" ctrl+f
sleep 0.3
e2e_type "$W" "rita"
e2e_key "$W" Return
e2e_wait_for "find did not bring the job into view" shows 70 160 70
e2e_key "$W" Escape

e2e_step "Ctrl+Z takes the conclusion back"
e2e_key "$W" ctrl+z
e2e_wait_for "the conclusion was not undone" state_is 1
e2e_close "$W"
e2e_wait_exit "$P" || e2e_fail "nubo did not end after its window was closed"
echo "made, focused, concluded, sheets switched, found and undone with the keyboard alone"
