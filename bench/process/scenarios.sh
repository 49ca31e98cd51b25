#!/bin/bash
# CPU of the real program in the situations a user leaves it in, under a private Xvfb: an empty
# board in full and in reduced detail, a busy board (a full table of entries, delays, links,
# icons, and delay numbers that flicker every 30-ms pass), the busy board unmapped, wholly covered
# and minimized under a window manager (openbox, when installed) and each time shown again, and the
# editor window open on it, idle and while typed into. Prints CPU as % of a core, with the X
# server's beside it (it copies every shown frame to the screen): the loop sleeps when nothing
# moves, so a count of passes would say little. Given nubo_floor, the bare SDL2 + OpenGL window
# that clears and shows a frame every 30 ms, it is measured first and last in the same run, and
# once beside the busy board, both at once: the floor of what a window shown at the busy board's
# pace costs. A board shown again must show at once the
# picture it had before it hid (but for the flickering numbers), or the script fails.
#
# Usage: scenarios.sh BIN_NUBO [BIN_FLOOR]   EACH=10: seconds per scenario (not SECONDS: bash counts that one)
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../../tests/e2e/lib.sh"
e2e_binary "${1:-}"
FLOOR=
[ -n "${2:-}" ] && { [ -x "$2" ] || { echo "scenarios.sh: $2 is not an executable"; exit 2; }; FLOOR=$(realpath "$2"); }
SECONDS_EACH=${EACH:-10}
E2E_SCREEN=${E2E_SCREEN:-2560x1080x24} e2e_init  # room for the busy board and the floor side by side
T=$(e2e_today)

# cpu_ticks PID: user + system clock ticks so far.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# report NAME PID: CPU of the process and of the X server over SECONDS_EACH from now.
report() {
    local hz t0 t1 c0 c1 x0 x1
    hz=$(getconf CLK_TCK)
    c0=$(cpu_ticks "$2"); x0=$(cpu_ticks "$E2E_XVFB_PID"); t0=$(e2e_now_ms)
    sleep "$SECONDS_EACH"
    c1=$(cpu_ticks "$2"); x1=$(cpu_ticks "$E2E_XVFB_PID"); t1=$(e2e_now_ms)
    "$E2E_PY" -c "print('%-36s %5.2f %% of a core   (X server %5.2f %%)' % ('$1', \
        100 * ($c1 - $c0) * 1000 / $hz / ($t1 - $t0), 100 * ($x1 - $x0) * 1000 / $hz / ($t1 - $t0)))"
}

# measure NAME [SETUP [DURING [AFTER]]]: starts Nubo on the current data folder, runs SETUP (a
# function taking the window), then counts CPU over SECONDS_EACH while DURING (the same) runs
# beside it, then runs AFTER (the same) before closing the window.
measure() {
    local name=$1 setup=${2:-} during=${3:-} after=${4:-} busy= pid win
    e2e_start "$name" "$NUBO"
    pid=$E2E_PID
    e2e_find_window "$pid"
    win=$E2E_WIN
    e2e_wait_frame "$win"
    sleep 1
    [ -n "$setup" ] && "$setup" "$win"
    e2e_move "$win" 5 700
    sleep 1
    [ -n "$during" ] && { "$during" "$win" & busy=$!; }
    report "$name" "$pid"
    [ -n "$busy" ] && { kill "$busy" 2>/dev/null; wait "$busy" 2>/dev/null; }
    [ -n "$after" ] && "$after" "$win"
    e2e_close "$win"
    e2e_wait_exit "$pid" || e2e_fail "$name: nubo did not end"
}

# The floor: its window shown, a cleared frame every 30 ms.
measure_floor() {
    e2e_start floor "$FLOOR"
    e2e_find_window "$E2E_PID"
    sleep 2
    report "bare SDL2 + OpenGL window, 30 ms" "$E2E_PID"
    e2e_close "$E2E_WIN"
    e2e_wait_exit "$E2E_PID" || e2e_fail "nubo_floor did not end"
}

# The busy board and the floor at once, their windows side by side, over the same seconds: both
# see the same machine, which a measure of each in turn does not (its speed drifts by a third).
measure_beside() {
    local pid win fpid fwin hz c0 c1 f0 f1 t0 t1
    e2e_new_data; busy_sheet
    e2e_start beside "$NUBO"
    pid=$E2E_PID
    e2e_find_window "$pid"
    win=$E2E_WIN
    xdotool windowmove "$win" 0 0
    e2e_wait_frame "$win"
    e2e_move "$win" 5 700
    e2e_start beside-floor "$FLOOR"
    fpid=$E2E_PID
    e2e_wait_for "the bare window" bash -c "xdotool search --onlyvisible --name Nubo | grep -qvx $win"
    fwin=$(xdotool search --onlyvisible --name Nubo | grep -vx "$win" | head -1)
    xdotool windowmove "$fwin" 1300 0
    sleep 2
    hz=$(getconf CLK_TCK)
    c0=$(cpu_ticks "$pid"); f0=$(cpu_ticks "$fpid"); t0=$(e2e_now_ms)
    sleep "$SECONDS_EACH"
    c1=$(cpu_ticks "$pid"); f1=$(cpu_ticks "$fpid"); t1=$(e2e_now_ms)
    "$E2E_PY" -c "print('%-36s %5.2f %% of a core   (the bare window beside it %5.2f %%)' % ('busy board, the bare window beside', \
        100 * ($c1 - $c0) * 1000 / $hz / ($t1 - $t0), 100 * ($f1 - $f0) * 1000 / $hz / ($t1 - $t0)))"
    e2e_close "$fwin"
    e2e_wait_exit "$fpid" || e2e_fail "nubo_floor did not end"
    e2e_close "$win"
    e2e_wait_exit "$pid" || e2e_fail "busy board beside the floor: nubo did not end"
}

# Hiding the window and showing it again, each after the picture was kept (the pointer where the
# measure puts it).
keep() { e2e_move "$1" 5 700; sleep 0.5; e2e_keep_picture "$1"; }
unmap() { keep "$1"; xdotool windowunmap "$1"; }
map_again() { xdotool windowmap "$1"; sleep 0.3; e2e_same_picture "$1" "mapped again"; }
cover() {
    keep "$1"
    e2e_start cover "$E2E_PY" "$E2E_DIR/xwin.py" cover "$1"
    COVER=$E2E_PID
    e2e_wait_for "the covering window" grep -q covered "$E2E_WORK/cover.out"
}
uncover() { kill "$COVER"; wait "$COVER" 2>/dev/null; sleep 0.3; e2e_same_picture "$1" "uncovered"; }
minimize() { keep "$1"; xdotool windowminimize "$1"; }
restore() { xdotool windowactivate "$1"; sleep 0.3; e2e_same_picture "$1" "restored"; }

# A board whose seventy entries fill the view: plain items, notes, stuff, overdue items with
# their delay marks (some flickering, so that frames differ), concluded items, links, icons and
# phone lines.
busy_sheet() {
    local data=() text=() i first state link
    for ((i = 0; i < 60; i++)); do
        first=$((T - 7 + (i * 5) % 14))
        state=$((1 + i % 3))
        ((i % 7 == 6)) && state=6
        link=-1
        ((i % 5 == 4)) && link=$((i - 1))
        # Some long overdue jobs, whose delay numbers flicker: the picture changes every pass.
        ((i % 10 == 9)) && first=$((T - 25)) && state=1
        data+=("$first|$((first + i % 4))|$((20 + (i * 37) % 660))|$state|$link|$((i % 11))|+39 055 12$i")
        text+=("Job number $i with a long description|second line|third|fourth line|")
    done
    mkdir -p "$E2E_DATA"
    e2e_write_lines "$E2E_DATA/data11.sch" "${data[@]}"
    e2e_write_lines "$E2E_DATA/datat11.sch" "${text[@]}"
}

# One job whose phone line is a megabyte long, as a hand-edited or damaged file may hold.
megabyte_phone() {
    mkdir -p "$E2E_DATA"
    { printf '%s|%s|300|1|-1|0|' "$((T - 2))" "$((T + 2))"; head -c 1048576 /dev/zero | tr '\0' 7; printf '\r\n'; } \
        > "$E2E_DATA/data11.sch"
    printf 'Call back||||\r\n' > "$E2E_DATA/datat11.sch"
}

open_editor() {   # right click on free space at the top left, ADD, into the description
    e2e_click "$1" 30 60 3; sleep 0.5
    e2e_click "$1" 50 60; sleep 0.6
    e2e_click "$1" 300 150; sleep 0.3
}

type_slowly() {   # ten characters a second into the focused field, for as long as it is let run
    while :; do xdotool type --delay 100 "abcdefghij"; done
}

echo "CPU under Xvfb, $SECONDS_EACH s each, $(nproc) cores, load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
[ -n "$FLOOR" ] && measure_floor
e2e_new_data; measure "empty board, full details"
e2e_new_data; mkdir -p "$E2E_DATA"; touch "$E2E_DATA/details"; measure "empty board, reduced details"
e2e_new_data; busy_sheet; measure "busy board, full details"
[ -n "$FLOOR" ] && measure_beside
e2e_new_data; busy_sheet; measure "busy board, unmapped" unmap "" map_again
e2e_new_data; busy_sheet; measure "busy board, wholly covered" cover "" uncover
if command -v openbox >/dev/null; then
    e2e_start openbox openbox --sm-disable
    WM=$E2E_PID
    e2e_wait_for "openbox managing the screen" bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
    e2e_new_data; busy_sheet; measure "busy board under openbox"
    e2e_new_data; busy_sheet; measure "busy board, minimized (openbox)" minimize "" restore
    kill "$WM"
    wait "$WM" 2>/dev/null
else
    echo "(openbox is not installed: no window manager to minimize under)"
fi
e2e_new_data; busy_sheet; touch "$E2E_DATA/details"; measure "busy board, reduced details"
e2e_new_data; busy_sheet; measure "editor open on a busy board" open_editor
e2e_new_data; busy_sheet; measure "editor, typing 10 a second" open_editor type_slowly
e2e_new_data; megabyte_phone; measure "a megabyte phone line"
[ -n "$FLOOR" ] && measure_floor  # again: the machine's load may have changed meanwhile
