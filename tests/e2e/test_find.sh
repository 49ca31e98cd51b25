#!/bin/bash
# Find, as a user goes: Ctrl+F on the board, a word typed with a capital, Enter: the board moves
# 200 days on to the item that holds it and frames it for 2 s; Enter again shows sheet II and its
# match; Esc closes the field. Nothing is written by the looking.
# Usage: test_find.sh PATH_TO_NUBO
source "$(dirname "$0")/lib.sh"
e2e_binary "${1:-}"
e2e_init

T=$(e2e_today)
BOX="220 210 50"    # the first entry of a plain item, dark theme
BAR="50 70 50"      # the top bar's colour, which the field takes

e2e_new_data
mkdir -p "$E2E_DATA"
e2e_write_lines "$E2E_DATA/data11.sch" "$((T + 3))|$((T + 4))|200|1|-1|0|" "$((T + 200))|$((T + 201))|300|1|-1|0|555"
e2e_write_lines "$E2E_DATA/datat11.sch" 'Buy valves||||' 'Service the boiler|room 4|||'
e2e_write_lines "$E2E_DATA/data12.sch" "$((T + 300))|$((T + 301))|500|1|-1|0|"
e2e_write_lines "$E2E_DATA/datat12.sch" 'BOILER spare parts||||'
cat "$E2E_DATA"/*.sch > "$E2E_WORK/sheets.before"

# The frame around a found box, 5 px out from its edges: yellow and red in turn.
framed() {
    local got
    got=$(e2e_pixel "$W" "$1" "$2") || return 1
    [ "$got" = "255 255 0" ] || [ "$got" = "255 0 0" ]
}
unframed() { ! framed "$@"; }

e2e_open find "$NUBO"
e2e_move "$W" 100 100   # off every box, which the pointer would shade
[ "$(e2e_pixel "$W" 650 338)" != "$BOX" ] || e2e_fail "the far item is on the board before any find"

e2e_step "Ctrl+F opens the field at the bottom right"
# Ctrl held as a hand holds it, over more than one pass of the loop.
xdotool windowfocus "$W" keydown ctrl sleep 0.2 key f sleep 0.2 keyup ctrl
e2e_wait_pixel "$W" 1185 686 "$BAR"
e2e_shot "$W" "$E2E_WORK/open.png"

e2e_step "a word and Enter: the board goes 200 days on to the item"
e2e_type "$W" "Boiler"
e2e_key "$W" Return
e2e_wait_pixel "$W" 650 338 "$BOX"   # the box of days T+200 and T+201 at row 300, in today's place
e2e_wait_for "the found item was never framed" framed 700 296
e2e_shot "$W" "$E2E_WORK/found.png"
e2e_poll 4 unframed 700 296 || e2e_fail "the frame was still there after 4 s"

e2e_step "Enter again: sheet II and its match"
e2e_key "$W" Return
e2e_wait_pixel "$W" 650 538 "$BOX"   # days T+300 and T+301 at row 500
[ "$(e2e_pixel "$W" 650 338)" != "$BOX" ] || e2e_fail "sheet I's item is still shown"
e2e_wait_for "sheet II's item was never framed" framed 700 496

e2e_step "Esc closes the field"
e2e_key "$W" Escape
e2e_wait_pixel_not "$W" 1185 686 "$BAR"

e2e_close "$W"
e2e_wait_exit "$P" || e2e_fail "nubo did not end after its window was closed"
[ "$E2E_RC" = 0 ] || e2e_fail "exit status $E2E_RC"
cat "$E2E_DATA"/*.sch > "$E2E_WORK/sheets.after"
e2e_same_bytes "the sheet files after finding" "$E2E_WORK/sheets.before" "$E2E_WORK/sheets.after"
echo "a word typed in the find field brought a far item, then one on another sheet, onto the board"
