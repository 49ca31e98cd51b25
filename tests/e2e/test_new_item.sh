#!/bin/bash
# The road of one new item: a right click on free board space, ADD, typing a description (with a
# Latin-1 letter) and a phone line, CONTINUE; the box is on the board and in the sheet files. Taken
# in English, then once more in Italian, as an Italian locale asks: the title and the editor's
# labels are Italian, and the item is saved the same.
# Usage: test_new_item.sh PATH_TO_NUBO
source "$(dirname "$0")/lib.sh"
e2e_binary "${1:-}"
e2e_init

# The editor's text cursor has its left column at 226 + 10 a character on the description's first
# row (top 145), 224 + 10 a character on the telephone line (top 349). The description's character
# N (from 0) is drawn in columns 224 + 10 N to 233 + 10 N from row 142, the telephone line's in
# 222 + 10 N to 231 + 10 N from row 347; columns 229 + 10 N to 233 + 10 N and 228 + 10 N to
# 231 + 10 N are never under the cursor.

# same_labels SCREENSHOT PICTURE: the editor's top row in the screenshot, from "Description:" to the
# stuff box (570 x 23 at 215,114), is the saved picture, pixel for pixel. The picture was cut the
# same way from a screenshot of the form: make it again only when the form is meant to change.
# In a scaled window the screenshot is first brought back to layout pixels, where anti-aliasing
# leaves soft differences: at most 10 pixels may be off by more than 40 % (the English labels put
# over 150 off, the Italian ones none at 1.5 and 2).
same_labels() {
    local got=$E2E_WORK/labels.got.png size w h off
    if [ "$E2E_SCALE100" = 100 ]; then
        convert "$1" -crop 570x23+215+114 +repage "PNG24:$got"
        [ "$(/usr/bin/compare -metric AE "$2" "$got" null: 2>&1)" = 0 ] ||
            e2e_fail "the editor's labels differ from ${2##*/} (what was shown: $got)"
        return
    fi
    size=$(identify -format '%wx%h' "$1")
    w=$((${size%x*} * 100 / E2E_SCALE100)) h=$((${size#*x} * 100 / E2E_SCALE100))
    convert "$1" -filter box -resize "${w}x${h}!" -crop 570x23+215+114 +repage "PNG24:$got"
    off=$(/usr/bin/compare -fuzz 40% -metric AE "$2" "$got" null: 2>&1)
    [ "$off" -le 10 ] 2>/dev/null ||
        e2e_fail "the editor's labels differ from ${2##*/} in $off pixels (what was shown: $got)"
}

# road LABELS NAME COMMAND...: the whole road on a new data folder, Nubo started by COMMAND; LABELS
# is the picture of the editor's labels to find there, or -.
road() {
    local labels=$1 T
    shift
    e2e_new_data
    T=$(e2e_today)   # each window's today: two roads may lie on both sides of midnight
    e2e_open "$@"   # the frame is shown after the pass that drops the clicks made before it

    e2e_step "right click on free space, ADD"
    free=$(e2e_pixel "$W" 370 480)
    e2e_click "$W" 350 480 3
    e2e_wait_pixel_not "$W" 370 480 "$free"   # ADD, drawn 10 px above the click
    e2e_click "$W" 370 480
    e2e_wait_pixel "$W" 500 265 "50 50 50"   # the form's background

    e2e_step "type the description and the phone line"
    # The form ignores clicks for 300 ms after it opens; a click on a text field only puts the cursor
    # there, so one that was dropped is simply made again.
    e2e_gesture 10 1.5 "e2e_cursor_at $W 226 145" e2e_click "$W" 300 150
    e2e_type "$W" "Café tiles"
    # One typed character is taken per pass: the tenth drawn shows they all were.
    e2e_wait_for "the tenth typed character never showed" e2e_inked "$W" 319 323 142
    e2e_gesture 10 1.5 "e2e_cursor_at $W 224 349" e2e_click "$W" 300 360
    e2e_type "$W" "555 0100"
    e2e_wait_for "the eighth typed character never showed" e2e_inked "$W" 298 301 347
    e2e_shot "$W" "$E2E_WORK/$1.png"
    [ "$labels" = - ] || same_labels "$E2E_WORK/$1.png" "$labels"

    e2e_step "CONTINUE stores and saves the item"
    e2e_click "$W" 700 420
    e2e_write_lines "$E2E_WORK/data.expected" "$((T - 3))|$((T - 2))|464|1|-1|0|555 0100"
    e2e_write_lines "$E2E_WORK/text.expected" $'Caf\xe9 tiles||||'
    e2e_wait_same "data file after the new item" "$E2E_WORK/data.expected" "$E2E_DATA/data11.sch"
    e2e_wait_same "text file after the new item" "$E2E_WORK/text.expected" "$E2E_DATA/datat11.sch"
    e2e_move "$W" 100 650
    e2e_wait_pixel "$W" 460 500 "220 210 50"   # the new box, days T-3 and T-2, row 464

    e2e_close "$W"
    e2e_wait_exit "$P" || e2e_fail "nubo did not end after its window was closed"
    [ "$E2E_RC" = 0 ] || e2e_fail "exit status $E2E_RC"
    e2e_same_bytes "data file after closing" "$E2E_WORK/data.expected" "$E2E_DATA/data11.sch"
}

e2e_step "in English: the locale names no language"
road - new_item "$NUBO"
e2e_step "in Italian, as the locale asks"
e2e_title_in it
road "$E2E_DIR/pictures/editor_labels_it.png" new_item_it env LANG=it_IT.UTF-8 "$NUBO"
echo "a new item went from a right click to the board and the sheet files, in English and in Italian"
