#!/bin/bash
# Moving around the board as a user does: the wheel moves the days, a right click on a box opens
# its menu, MOVE and a click put the box on another day (and the sheet file says so), a drag moves
# it sideways and one by its right edge stretches it, Ctrl+Z takes that back, COPY puts an item's
# text on the clipboard, F2 shows the empty sheet 2 with its example note and label.
# Usage: test_board_input.sh PATH_TO_NUBO
source "$(dirname "$0")/lib.sh"
e2e_binary "${1:-}"
e2e_init

T=$(e2e_today)
TODAY="170 170 140"

# Two items and, at row 560, a long "Probe" note across every day shown whatever the wheel does:
# the pointer over a box shades it, which shows that a pass after the pointer moved has run.
e2e_new_data
mkdir -p "$E2E_DATA"
e2e_write_lines "$E2E_DATA/data11.sch" "$T|$T|300|1|-1|0|555" "$((T + 2))|$((T + 2))|400|6|-1|0|" \
    "$((T - 40))|$((T + 40))|560|2|-1|0|"
e2e_write_lines "$E2E_DATA/datat11.sch" 'Alpha|beta|||' 'Done||||' 'Probe||||'

e2e_open input "$NUBO"   # shown after the first pass, which drops the mouse input made before it
e2e_move "$W" 150 650
e2e_wait_pixel "$W" 650 700 "$TODAY"
PROBE=$(e2e_pixel "$W" 150 590)

# hover WIN X Y [CX CY]: puts the pointer on a box at X,Y and waits for its shade at CX,CY (a
# point of the box's plain colour, X,Y by default): a pass has then drawn the box selected, so a
# click there acts on it.
hover() {
    local plain cx=${4:-$2} cy=${5:-$3}
    plain=$(e2e_pixel "$1" "$cx" "$cy")
    e2e_move "$1" "$2" "$3"
    e2e_wait_pixel_not "$1" "$cx" "$cy" "$plain"
}

# The board drops the mouse input (wheel steps and clicks alike) that reaches it while it takes its
# flush: in the first pass more than 300 ms after the last wheel step it took. This waits until
# that pass is over, so the next gesture cannot be lost in it.
after_wheel_flush() {
    sleep 0.35   # the flush is due 300 ms after the step, which is on screen, so already taken
    # Any pass drawing the Probe shaded began after the pointer moved there, so after the flush
    # was due, and it takes the flush before its frame is shown.
    hover "$W" 150 590
    e2e_move "$W" 150 650
    e2e_wait_pixel "$W" 150 590 "$PROBE"
}

e2e_step "wheel steps move the days"
e2e_wheel "$W" 150 700 up 1
e2e_wait_pixel "$W" 750 700 "$TODAY"
after_wheel_flush
e2e_wheel "$W" 150 700 down 1
e2e_wait_pixel "$W" 650 700 "$TODAY"
after_wheel_flush

e2e_step "a right click on a box opens its menu; MOVE and a click move it"
before=$(e2e_pixel "$W" 700 428)
hover "$W" 650 320 690 305
e2e_click "$W" 650 320 3
e2e_wait_pixel_not "$W" 700 428 "$before"   # MOVE, the fourth button
e2e_click "$W" 700 428
e2e_move "$W" 950 520                       # the column of today + 3
e2e_wait_pixel_not "$W" 950 520 "$(e2e_pixel "$W" 950 650)"   # the box follows the pointer
e2e_click "$W" 950 520
want="$((T + 3))|$((T + 3))|495|1|-1|0|555"
e2e_wait_line "$E2E_DATA/data11.sch" 1 "$want"
[ -f "$E2E_DATA/data11.sch.backup" ] || e2e_fail "the move saved no backup of the previous pair"
e2e_move "$W" 150 650                       # off the box, which would be drawn highlighted
e2e_wait_pixel "$W" 990 530 "220 210 50"   # the box, now in its new column

e2e_step "dragged sideways the box goes two days back; by its right edge it takes two days more"
e2e_drag "$W" 930 515 730 515
want="$((T + 1))|$((T + 1))|495|1|-1|0|555"
e2e_wait_line "$E2E_DATA/data11.sch" 1 "$want"
e2e_drag "$W" 797 515 997 515               # a box of one day fills its column
e2e_wait_line "$E2E_DATA/data11.sch" 1 "$((T + 1))|$((T + 3))|495|1|-1|0|555"
e2e_key "$W" ctrl+z
e2e_wait_line "$E2E_DATA/data11.sch" 1 "$want"

e2e_step "the pointer shows what a press would do: move the box, stretch it, nothing"
# shape_at X Y: the pointer's shape once it has settled over window point X,Y.
shape_at() {
    local now last=
    e2e_move "$W" "$1" "$2"
    for _ in $(seq 40); do
        sleep 0.1
        now=$("$E2E_PY" "$E2E_DIR/xwin.py" pointer) || e2e_fail "no pointer image"
        [ "$now" = "$last" ] && [ "$now" != "$before" ] && break
        last=$now
    done
    echo "$now"
}
before=; plain=$(shape_at 150 650)
before=$plain; move=$(shape_at 720 515)
before=$move; stretch=$(shape_at 797 515)
before=$stretch; again=$(shape_at 150 650)
[ "$move" != "$plain" ] && [ "$stretch" != "$plain" ] && [ "$stretch" != "$move" ] ||
    e2e_fail "pointer shapes: plain $plain, move $move, stretch $stretch"
[ "$again" = "$plain" ] || e2e_fail "off the box the pointer stayed $again, not $plain"

e2e_step "COPY puts the item's text on the clipboard"
hover "$W" 850 420 880 435      # the concluded item: LINK, COPY
before=$(e2e_pixel "$W" 900 455)
e2e_click "$W" 850 420 3
e2e_wait_pixel_not "$W" 900 455 "$before"
e2e_click "$W" 900 455          # COPY, the second button
printf 'Done\r\n\r\n\r\n\r\n\r\n' > "$E2E_WORK/clip.expected"
e2e_wait_clip "$E2E_WORK/clip.expected"

e2e_step "F2 shows sheet 2: empty, with the example note and the label II"
board=$(e2e_pixel "$W" 460 240)
points=()
for x in $(seq 8 32); do for y in $(seq 695 714); do points+=("$x,$y"); done; done
sheet2_shown() {
    e2e_shot "$W" "$E2E_WORK/sheet2.ppm" || return 1
    [ "$(e2e_ppm_pixels "$E2E_WORK/sheet2.ppm" 460,240)" != "$board" ] &&
        e2e_ppm_pixels "$E2E_WORK/sheet2.ppm" "${points[@]}" | grep -x '50 70 50' > /dev/null
}
e2e_key "$W" F2
e2e_poll "$E2E_TIMEOUT" sheet2_shown || {
    e2e_shot "$W" "$E2E_WORK/sheet2.png"
    [ "$(e2e_ppm_pixels "$E2E_WORK/sheet2.ppm" 460,240)" != "$board" ] ||
        e2e_fail "no example note at (460,240) on the empty sheet 2 (sheet2.png kept)"
    e2e_fail "no sheet label in the top-bar colour at the bottom left (sheet2.png kept)"
}

e2e_close "$W"
e2e_wait_exit "$P" || e2e_fail "nubo did not end after its window was closed"
[ "$E2E_RC" = 0 ] || e2e_fail "exit status $E2E_RC"
[ -f "$E2E_DATA/data12.sch" ] && [ ! -s "$E2E_DATA/data12.sch" ] || e2e_fail "closing on sheet 2 did not save it empty"
grep -q "^$want" "$E2E_DATA/data11.sch" || e2e_fail "sheet 1 lost the moved item"
echo "wheel, menu, move, drags, copy and sheet switch work in the real window"
