#!/bin/bash
# A window nobody sees rests, and shows the right picture the moment it is seen again: a board whose
# delay numbers flicker every pass, unmapped, wholly covered by another window, and minimized under
# a window manager (openbox, when installed). Shown, such a board wakes the loop every 30 ms; hidden,
# only the loop's timers do. Right after it shows again, the window holds the picture it had
# before it hid, but for the flickering numbers.
# Usage: test_hidden_window.sh PATH_TO_NUBO
source "$(dirname "$0")/lib.sh"
e2e_binary "${1:-}"
e2e_init
T=$(e2e_today)

# Jobs begun twenty days ago and ended ten days ago flicker; the others keep still.
sheet() {
    local data=() text=() i
    for ((i = 0; i < 12; i++)); do
        if ((i % 3 == 0)); then
            data+=("$((T - 20))|$((T - 10))|$((40 + 50 * i))|1|-1|$((i % 11))|")
        else
            data+=("$((T - 3 + i % 7))|$((T - 2 + i % 7))|$((40 + 50 * i))|$((1 + i % 3))|-1|$((i % 11))|555 01$i")
        fi
        text+=("Job $i|with a second line|||")
    done
    mkdir -p "$E2E_DATA"
    e2e_write_lines "$E2E_DATA/data11.sch" "${data[@]}"
    e2e_write_lines "$E2E_DATA/datat11.sch" "${text[@]}"
}

# Times the loop's thread has gone to sleep so far: once a pass while anything moves.
sleeps() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/task/$1/status"; }

# sleeps_in_3s PID: how often the loop slept over the next three seconds.
sleeps_in_3s() {
    local s0
    s0=$(sleeps "$1")
    sleep 3
    echo $(($(sleeps "$1") - s0))
}

# rests PID WHAT: hidden, the loop sleeps through three seconds but for its timers.
rests() {
    local n
    sleep 0.5
    n=$(sleeps_in_3s "$1")
    e2e_note "$2: the loop slept $n times in 3 s"
    ((n < 10)) || e2e_fail "$2: the loop went on with its passes ($n in 3 s)"
}

# shown_again WIN WHAT: a moment after the window shows again, its picture is the one before.
shown_again() {
    sleep 0.3
    e2e_same_picture "$1" "$2"
}

open_board() {
    e2e_new_data
    sheet
    e2e_open "$1" "$NUBO"
    e2e_move "$W" 5 700
    sleep 1
}

close_board() {
    e2e_close "$W"
    e2e_wait_exit "$P" || e2e_fail "nubo did not end"
    [ "$E2E_RC" = 0 ] || e2e_fail "nubo ended with $E2E_RC"
}

e2e_step "shown, the flickering board passes every 30 ms"
open_board plain
n=$(sleeps_in_3s "$P")
e2e_note "the loop slept $n times in 3 s"
((n >= 45)) || e2e_fail "the board does not flicker: only $n passes in 3 s"

e2e_step "unmapped, then mapped again"
e2e_keep_picture "$W"
xdotool windowunmap "$W"
rests "$P" "unmapped"
xdotool windowmap "$W"
shown_again "$W" "mapped again"

e2e_step "wholly covered by another window, then uncovered"
e2e_keep_picture "$W"
e2e_start cover "$E2E_PY" "$E2E_DIR/xwin.py" cover "$W"
COVER=$E2E_PID
e2e_wait_for "the covering window" grep -q covered "$E2E_WORK/cover.out"
rests "$P" "covered"
kill "$COVER"
wait "$COVER" 2>/dev/null
shown_again "$W" "uncovered"
close_board

if ! command -v openbox >/dev/null; then
    e2e_note "openbox is not installed (Debian package openbox): no minimizing under a window manager"
    exit 0
fi
e2e_step "minimized under openbox, then restored"
e2e_start openbox openbox --sm-disable
e2e_wait_for "openbox managing the screen" bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
open_board managed
e2e_keep_picture "$W"
xdotool windowminimize "$W"
rests "$P" "minimized"
xdotool windowactivate "$W"
shown_again "$W" "restored"
close_board
echo "PASS"
