#!/bin/bash
# Every screen of Nubo, drawn by the real program under Xvfb on a fixed day and a fixed sheet, either
# saved as PNG files or compared pixel for pixel with saved ones.
#
#   screens.sh capture NUBO DIR   writes DIR/NAME.png for every screen
#   screens.sh compare NUBO DIR   compares every screen with DIR/NAME.png; differing screens are
#                                 kept as NAME.got.png in the work folder, whose path is printed
#   E2E_SCALE=2 screens.sh near NUBO DIR
#                                 the screens drawn at scale 2, each made half as large (a box filter:
#                                 every pixel the mean of its 2 x 2), must be DIR/NAME.png but for
#                                 anti-aliasing: glyphs hinted at twice the size, smoothed edges of
#                                 images drawn at twice the size and of slanted lines. Measured over
#                                 the 23 screens: root mean square difference at most 1.25 % of full
#                                 scale, at most 0.022 % of the pixels off by more than 40 % (strokes
#                                 of the smallest text), nothing else. A box, line or text one layout
#                                 pixel out of place gives 3.8 % and 0.45 %; the limits are 2 % and
#                                 0.05 %. Screens that are not near enough are kept as NAME.got.png.
#
# The day is fixed with libfaketime (package faketime), so the date labels never change; nothing on
# the sheets flickers. The editor's cursor blinks, so a comparison polls until the screen matches
# (or its deadline passes) rather than taking one picture.
source "$(dirname "$0")/../e2e/lib.sh"
MODE=${1:-}
[ "$MODE" = capture ] || [ "$MODE" = compare ] || [ "$MODE" = near ] ||
    { echo "usage: ${0##*/} capture|compare|near NUBO DIR"; exit 2; }
[ "$MODE" != near ] || [ "${E2E_SCALE:-1}" = 2 ] || { echo "near compares screens drawn at E2E_SCALE=2"; exit 2; }
e2e_binary "${2:-}"
DIR=$(realpath -m "${3:?usage: ${0##*/} capture|compare NUBO DIR}")
[ "$MODE" != capture ] && [ ! -d "$DIR" ] && { echo "FAIL: no saved screens in $DIR"; exit 1; }
mkdir -p "$DIR"
FAKETIME_LIB=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -f "$FAKETIME_LIB" ] || { echo "FAIL: $FAKETIME_LIB is missing (Debian package faketime)"; exit 1; }
e2e_init

DAY="2026-12-11"   # a Friday
T=$(( ($(date -u -d "$DAY" +%s) - $(date -u -d 2017-12-31 +%s)) / 86400 ))
DIFFERENT=()

# A sheet with every kind of box: a job today, a note, stuff, an overdue job and overdue stuff with
# their delay marks (under ten days, so their numbers stay still), concluded items, a delay record,
# a link and icons, phone lines, a long text that is squeezed.
sheet() {
    mkdir -p "$E2E_DATA"
    e2e_write_lines "$E2E_DATA/data11.sch" \
        "$T|$T|300|1|-1|0|" \
        "$((T + 1))|$((T + 2))|100|2|-1|0|" \
        "$((T + 3))|$((T + 4))|200|3|-1|5|" \
        "$((T - 8))|$((T - 5))|450|1|-1|0|555 0100" \
        "$((T + 1))|$((T + 1))|560|6|-1|0|" \
        "$((T + 3))|$((T + 3))|620|1|4|3|555 0199" \
        "$((T - 5))|$((T - 3))|40|3|-1|0|" \
        "$((T - 12))|$((T - 11))|380|6|-1|0|" \
        "$((T - 10))|$((T - 9))|380|7|7|2|" \
        "$((T + 4))|$((T + 5))|400|1|-1|0|" \
        "$((T - 3))|$((T - 2))|250|9|-1|0|"
    e2e_write_lines "$E2E_DATA/datat11.sch" 'Job|today|||' 'Note||||' 'Stuff|to buy|||' 'Late|call them|||' \
        'Done||||' 'Linked||||' 'Tiles|late stuff|||' 'Closed||||' 'Two days late||||' \
        'A description far too long for its box|and a second line|third|fourth|fifth' 'Bought||||'
}

# A job repeating on Mondays and Fridays, one occurrence closed and one moved to another day and
# row with a text of its own, its first one left open a week ago grown into the extension (under
# ten days, so its number stays still); a note of two days repeating weekly.
series_sheet() {
    e2e_write_lines "$E2E_DATA/data11.sch" \
        "$((T - 7))|$((T - 7))|300|1|-1|0|" \
        "$((T - 3))|$((T - 2))|150|2|-1|4|555 0123"
    e2e_write_lines "$E2E_DATA/datat11.sch" 'Check|the van|||' 'Team|meeting|||'
    e2e_write_lines "$E2E_DATA/repeat11.sch" "nubo-repeats 1" \
        "0|0|FREQ=WEEKLY;BYDAY=MO,FR|2" \
        "$((T - 4))|0|$((T - 4))|$((T - 4))|300|6|-1|0||Check|the van|||" \
        "$((T + 3))|0|$((T + 4))|$((T + 4))|420|1|-1|0||Check|van and tyres|||" \
        "1|0|FREQ=WEEKLY|0"
}

start() {   # start NAME [LANGUAGE]: Nubo on the fixed day, in English (or LANGUAGE) whatever the locale or the build, its window found and drawn
    e2e_title_in "${2:-en}"
    e2e_open "$1" env LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@$DAY 10:00:00" "$NUBO" --language "${2:-en}"
    e2e_move "$W" 1195 400   # a pointer over nothing
    sleep 0.6
}

stop() {
    e2e_close "$W"
    e2e_wait_exit "$P" || e2e_fail "nubo did not end after its window was closed"
}

# near WANT GOT: true when GOT, made as large as WANT, differs from it by anti-aliasing alone (see
# the top); prints the two measures.
near() {
    local size rmse off
    size=$(identify -format '%wx%h' "$1")
    /usr/bin/convert "$2" -filter box -resize "$size!" "$E2E_WORK/reduced.png"
    rmse=$(/usr/bin/compare -metric RMSE "$1" "$E2E_WORK/reduced.png" null: 2>&1 | sed -E 's/.*\((.*)\)/\1/')
    off=$(/usr/bin/compare -fuzz 40% -metric AE "$1" "$E2E_WORK/reduced.png" null: 2>&1)
    printf 'rms %.4f, %s pixels off' "$rmse" "$off"
    awk -v r="$rmse" -v o="$off" -v s="$size" 'BEGIN { split(s, d, "x"); exit !(r <= 0.02 && o <= 0.0005 * d[1] * d[2]) }'
}

# shot NAME: capture: the screen as DIR/NAME.png once it has settled; compare: waits until the screen
# equals DIR/NAME.png; near: until it is near enough.
shot() {
    local name=$1 want=$DIR/$1.png got=$E2E_WORK/$1.got.png
    if [ "$MODE" = capture ]; then
        sleep 0.8
        e2e_shot "$W" "$want"
        e2e_note "captured $name"
        return
    fi
    [ -f "$want" ] || { DIFFERENT+=("$name (nothing saved)"); return; }
    _e2e_deadline 8
    if [ "$MODE" = near ]; then
        local measured
        while _e2e_in_time; do
            e2e_shot "$W" "$got"
            measured=$(near "$want" "$got") && { rm -f "$got"; e2e_note "near: $name ($measured)"; return; }
            sleep 0.2
        done
        DIFFERENT+=("$name ($measured)")
        return
    fi
    # At least 12 looks, however long each takes: on a loaded machine 8 s held only three or four,
    # and each finds the blinking cursor in the phase the saved picture lacks half the time.
    local looks=0
    while _e2e_in_time || ((looks < 12)); do
        looks=$((looks + 1))
        e2e_shot "$W" "$got"
        if [ "$(/usr/bin/compare -metric AE "$want" "$got" null: 2>&1)" = 0 ]; then
            rm -f "$got"
            e2e_note "same: $name"
            return
        fi
        # An uneven pause, so the shots cannot keep step with the cursor's 800 ms blink and
        # always catch the phase the saved picture lacks.
        sleep "0.$((RANDOM % 4 + 1))"
    done
    DIFFERENT+=("$name ($(/usr/bin/compare -metric AE "$want" "$got" null: 2>&1) pixels)")
}

open_menu() { e2e_click "$W" "$1" "$2" 3; sleep 0.4; }           # right click: the item menu
menu_row() { e2e_click "$W" $(($1 + 20)) $(($2 + 6 + 34 * $3)); }   # row R of a menu opened at X,Y
open_editor() { open_menu "$1" "$2"; menu_row "$1" "$2" "$3"; sleep 0.5; }

e2e_step "boards"
e2e_new_data; start empty; shot board_empty; e2e_key "$W" F2; shot sheet2_empty; stop
e2e_new_data; sheet; start board; shot board_dark
# A press long enough for a pass to see the button held: the view opens where the box was pressed.
e2e_press "$W" 650 320 0.2; shot enlarged_view
e2e_move "$W" 1195 400; sleep 0.5; e2e_wheel "$W" 1195 400 down 17; sleep 0.5; shot home_button
stop
for marker in light details left extra extra2; do
    e2e_new_data; sheet; touch "$E2E_DATA/$marker"; start "$marker"; shot "board_$marker"; stop
done

e2e_step "item menu, move, settings panel"
e2e_new_data; sheet; start menus
open_menu 350 530; shot menu_free_space; e2e_key "$W" Escape; e2e_click "$W" 1195 400; sleep 0.5
open_menu 650 320; shot menu_box; menu_row 650 320 3; sleep 0.4; e2e_move "$W" 950 520; shot move_ghost
e2e_key "$W" F1; sleep 0.6
open_menu 300 470; shot menu_overdue; e2e_click "$W" 1195 400; sleep 0.5
e2e_click "$W" 1170 20; sleep 0.5; e2e_move "$W" 1195 400; shot settings_panel
stop

e2e_step "editor"
e2e_new_data; sheet; start editor_new
open_editor 350 530 0; shot editor_new
e2e_click "$W" 300 150; sleep 0.3; e2e_type "$W" "Café tiles"; sleep 1; shot editor_typed
e2e_click "$W" 560 430; sleep 0.4; shot editor_icons
e2e_click "$W" 300 170 3; sleep 0.4; shot editor_popup
stop
e2e_new_data; sheet; start editor_modify; open_editor 650 320 0; shot editor_modify; stop
e2e_new_data; sheet; start editor_close; open_editor 650 320 1; shot editor_close; stop
e2e_new_data; sheet; start editor_link; open_editor 650 320 2; shot editor_link; stop
e2e_new_data; sheet; start editor_delay; open_editor 300 470 0; shot editor_delay; stop

e2e_step "repeating items"
e2e_new_data; series_sheet; start series
shot board_series
e2e_press "$W" 625 320 0.2; shot enlarged_series; e2e_click "$W" 1195 400; sleep 0.5
open_menu 625 320; menu_row 625 320 0; sleep 0.4; shot menu_this_or_all
menu_row 625 320 1; sleep 0.5
e2e_click "$W" 400 292; sleep 0.4; e2e_click "$W" 320 552; sleep 0.4; shot editor_repeat
# The editor's keyboard focus: Shift+Tab from none goes to CANCEL, once more to CONTINUE.
e2e_key "$W" shift+Tab shift+Tab; shot editor_focus
stop

e2e_step "sync set-up, the keyboard's focus, quick add and help, a drop and the sync mark's sentence, in both languages"
e2e_write_lines "$E2E_WORK/plan.ics" BEGIN:VCALENDAR VERSION:2.0 PRODID:-//screens//EN BEGIN:VEVENT UID:screens-1 \
    "DTSTART;VALUE=DATE:$(date -u -d "$DAY + 2 days" +%Y%m%d)" "DTEND;VALUE=DATE:$(date -u -d "$DAY + 4 days" +%Y%m%d)" \
    SUMMARY:Dentist END:VEVENT END:VCALENDAR
for language in en it; do
    e2e_new_data; sheet; start "sync_$language" "$language"
    e2e_click "$W" 1170 20; sleep 0.4; e2e_click "$W" 840 340; sleep 0.4; e2e_move "$W" 1195 400
    shot "sync_form_$language"
    e2e_type "$W" "ftp://calendar.example.org/team/"; e2e_key "$W" Tab; e2e_type "$W" "rita"; e2e_key "$W" Tab
    e2e_type "$W" "secret"; e2e_key "$W" Return
    shot "sync_form_refused_$language"
    e2e_key "$W" Escape; sleep 0.4
    # The keyboard: the focus on the first box by first day, then the quick-add line.
    e2e_key "$W" Tab
    shot "board_focus_$language"
    e2e_key "$W" Escape; e2e_key "$W" ctrl+l
    e2e_type "$W" "Call the plumber tomorrow for 2 days"
    shot "quick_add_$language"
    e2e_key "$W" Escape
    e2e_type "$W" "?"
    shot "keys_help_$language"
    e2e_key "$W" Escape
    "$E2E_PY" "$E2E_DIR/xwin.py" drop "$W" 650 400 "$E2E_WORK/plan.ics" || e2e_fail "the window took no drop"
    e2e_move "$W" 1195 400
    shot "drop_line_$language"
    stop
    # A server that is not there: the sheet is offline since the start, at 10:00.
    e2e_new_data; sheet; printf '1|http://127.0.0.1:9/team/|rita|\r\n' > "$E2E_DATA/sync"
    NUBO_SYNC_PASSWORD=secret start "offline_$language" "$language"
    e2e_wait_pixel "$W" 1173 4 "150 150 150"
    e2e_move "$W" 1172 6
    shot "sync_sentence_$language"
    stop
done

if [ "$MODE" != capture ] && [ ${#DIFFERENT[@]} -gt 0 ]; then
    printf '   differs: %s\n' "${DIFFERENT[@]}"
    e2e_fail "${#DIFFERENT[@]} screens differ from $DIR (the new pictures are NAME.got.png in $E2E_WORK)"
fi
if [ "$MODE" = near ]; then echo "every screen at scale 2 is its scale-1 picture but for anti-aliasing"; else echo "every screen ${MODE}d"; fi
