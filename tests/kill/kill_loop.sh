#!/bin/bash
# Kills the real Nubo with SIGKILL at random moments around a save, over and over, and checks after
# every kill that the next start finds sheet 1 whole: either the pair of files from before the save
# or the pair the save was writing, never a mix of the two, a cut file or no items.
#
# Usage: tests/kill/kill_loop.sh PATH_TO_NUBO [KILLS] [SEED]
#   KILLS  number of kills (default 200); SEED seeds the random moments (default: the time).
#   KILL_KEEP=1 keeps the work folder. Prints one line per kill and the totals at the end; exits 1
#   when any start found a sheet that was neither pair.
#
# Each run: Nubo is started on the data folder; its start finishes or drops a save that a kill cut
# off, and the sheet files are checked once its window is up. Then a right click on the item's
# box, MODIFY, a typed letter (the item's last line of text gains it), the up arrow (the item lasts
# one day more), CONTINUE: the save begins (it writes ".new" files and a ".commit" mark, copies the
# backups, waits 300 ms, then renames). SIGKILL comes at a random moment, mostly 0..400 ms after
# the CONTINUE click began (sometimes 10..60 ms, or up to 1 s), now and then earlier, while the
# form is being filled in. When a kill leaves a cut-off save, the start that finishes it is
# sometimes killed as well. The sheet files are the truth; nothing here reads Nubo's messages.
E2E_KEEP=${KILL_KEEP:-0}
source "$(dirname "$0")/../e2e/lib.sh"
e2e_binary "${1:-}"
KILLS=${2:-200}
SEED=${3:-$(date +%s)}
RANDOM=$SEED
e2e_init

T=$(e2e_today)
D=$E2E_DATA
mkdir -p "$D"
GENS=40   # letters added to the first line before the sheet is prepared afresh (a row holds 54)

# The prepared sheet: the job that is modified, a concluded item and a note.
prepare() {
    GEN=0
    DATA1=("$T|$T|300|1|-1|0|555" "$((T + 2))|$((T + 2))|400|6|-1|0|" "$((T - 1))|$((T + 1))|200|2|-1|0|n@example.org")
    TEXT1=("Alpha|beta|||" "Done||||" "Note|two|||")
    rm -f "$D"/data11.sch* "$D"/datat11.sch*
    e2e_write_lines "$D/data11.sch" "${DATA1[@]}"
    e2e_write_lines "$D/datat11.sch" "${TEXT1[@]}"
    cp "$D/data11.sch" "$E2E_WORK/old.data"
    cp "$D/datat11.sch" "$E2E_WORK/old.text"
    rm -rf "$E2E_WORK/pairs"
    mkdir -p "$E2E_WORK/pairs"
    keep_pair
}

# Every pair the sheet has held since it was prepared, to tell whether the backups form one.
keep_pair() {
    cp "$E2E_WORK/old.data" "$E2E_WORK/pairs/$GEN.data"
    cp "$E2E_WORK/old.text" "$E2E_WORK/pairs/$GEN.text"
}

# True when the two backups are missing or are one pair the sheet held.
backups_paired() {
    local f
    [ ! -e "$D/data11.sch.backup" ] && [ ! -e "$D/datat11.sch.backup" ] && return 0
    for f in "$E2E_WORK"/pairs/*.data; do
        cmp -s "$f" "$D/data11.sch.backup" && cmp -s "${f%.data}.text" "$D/datat11.sch.backup" && return 0
    done
    return 1
}

# The pair a save of the next modification writes: letter $1 after the second line of the job's
# text (its last line, where the form puts the cursor) and one day more for the job. Sets CURX, the
# cursor's column once the letter is in.
expect_next() {
    local f t
    IFS='|' read -ra f <<< "${DATA1[0]}"
    e2e_write_lines "$E2E_WORK/new.data" "${f[0]}|$((f[1] + 1))|${f[2]}|${f[3]}|${f[4]}|${f[5]}|${f[6]}" \
        "${DATA1[@]:1}"
    IFS='|' read -ra t <<< "${TEXT1[0]}|"
    e2e_write_lines "$E2E_WORK/new.text" "${t[0]}|${t[1]}$1|${t[2]}|${t[3]}|${t[4]}" "${TEXT1[@]:1}"
    CURX=$((226 + 10 * (${#t[1]} + 1)))
}

take_next() {
    mapfile -t DATA1 < <(tr -d '\r' < "$E2E_WORK/new.data")
    mapfile -t TEXT1 < <(tr -d '\r' < "$E2E_WORK/new.text")
    cp "$E2E_WORK/new.data" "$E2E_WORK/old.data"
    cp "$E2E_WORK/new.text" "$E2E_WORK/old.text"
    GEN=$((GEN + 1))
    keep_pair
}

# The editor's text cursor (a blinking white bar 16 px tall) with its left column at X, top at Y.
cursor_at() {
    local points=() y
    for ((y = $3; y < $3 + 16; y++)); do points+=("$2,$y"); done
    e2e_shot "$1" "$E2E_WORK/cursor.ppm" 2>/dev/null || return 1
    [ -z "$(e2e_ppm_pixels "$E2E_WORK/cursor.ppm" "${points[@]}" | grep -vx '255 255 255')" ]
}

# region WIN X Y WIDTH HEIGHT: a checksum of that part of the window.
region() { import -window "$1" -crop "${4}x${5}+$2+$3" -depth 8 rgb:- 2>/dev/null | md5sum; }
region_not() { [ "$(region "$1" "$2" "$3" "$4" "$5")" != "$6" ]; }

# start_nubo: starts Nubo and waits for its window and first frame (its start has then finished or
# dropped any cut-off save). Sets P and W; returns 1 when Nubo ended without showing a window.
start_nubo() {
    local w
    e2e_start "run" "$NUBO"
    P=$E2E_PID
    W=
    _e2e_deadline "$E2E_TIMEOUT"
    while _e2e_in_time; do
        for w in $(xdotool search --onlyvisible --pid "$P" --name "$E2E_TITLE_RE" 2>/dev/null); do W=$w; done
        [ -n "$W" ] && break
        e2e_running "$P" || { wait "$P"; return 1; }
        sleep 0.02
    done
    [ -n "$W" ] || e2e_fail "no window within $E2E_TIMEOUT s"
    e2e_wait_frame "$W"
}

kill_nubo() {
    kill -KILL "$P" 2>/dev/null
    { wait "$P"; } 2>/dev/null   # no "Killed" notice from bash
    E2E_PIDS=()   # the only app; nothing left for the clean-up to stop
}

# Which pair the sheet holds: old, new or bad.
sheet_state() {
    if cmp -s "$D/data11.sch" "$E2E_WORK/old.data" && cmp -s "$D/datat11.sch" "$E2E_WORK/old.text"; then
        echo old
    elif cmp -s "$D/data11.sch" "$E2E_WORK/new.data" && cmp -s "$D/datat11.sch" "$E2E_WORK/new.text"; then
        echo new
    else
        echo bad
    fi
}

# The steps up to CONTINUE; a kill before CONTINUE comes after step $1 (1..4; 5: none).
fill_form() {
    local letter=$1 stop=$2 before
    e2e_move "$W" 150 650                        # the last run may have left the pointer on the box
    e2e_wait_pixel "$W" 690 305 "220 210 50"     # the job's plain colour
    e2e_move "$W" 650 320
    e2e_wait_pixel_not "$W" 690 305 "220 210 50" # shaded: the pointer selects the box
    before=$(e2e_pixel "$W" 760 326)
    e2e_click "$W" 650 320 3
    e2e_wait_pixel_not "$W" 760 326 "$before"    # the menu: MODIFY, CLOSE, LINK, MOVE
    ((stop == 1)) && return
    e2e_click "$W" 700 326                       # MODIFY
    e2e_wait_pixel "$W" 500 300 "50 50 50"       # the form
    local opened=${EPOCHREALTIME/./}
    ((stop == 2)) && return
    e2e_key "$W" "$letter"                       # the cursor stands after the second line
    e2e_wait_for "the typed letter never reached the form" cursor_at "$W" "$CURX" 165
    ((stop == 3)) && return
    # The form drops clicks for 300 ms after it opens, and it was opened before it was shown.
    local left=$(( (opened + 350000 - ${EPOCHREALTIME/./}) / 1000 ))
    ((left > 0)) && sleep "0.$(printf '%03d' "$left")"
    local count
    count=$(region "$W" 320 405 40 30)
    e2e_click "$W" 340 395                       # the up arrow: one day more
    e2e_wait_for "the day count did not change" region_not "$W" 320 405 40 30 "$count"
    ((stop == 4)) && return
    # The kill is timed from the start of the click, as the save's first steps take only a few ms
    # and xdotool returns about 12 ms after the press.
    local ms=$3
    (sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"; kill -KILL "$P" 2>/dev/null) &
    KILLER=$!
    e2e_click "$W" 700 420                       # CONTINUE: the save begins
}

prepare
runs=0 inside=0 early=0 bad=0 olds=0 news=0 restarts_ended=0 mixed_backups=0 startkills=0
t_start=$(e2e_now_ms)
start_nubo || e2e_fail "Nubo did not start on the prepared sheet"
for ((k = 1; k <= KILLS; k++)); do
    letters=abcdefghijklmnopqrstuvwxyz
    letter=${letters:GEN % 26:1}
    expect_next "$letter"
    stop=5
    ((RANDOM % 100 < 15)) && stop=$((1 + RANDOM % 4))
    delay=$((RANDOM % 400))   # the save lasts about 330 ms from the click
    r=$((RANDOM % 10))
    ((r < 3)) && delay=$((RANDOM % 1000))
    ((r == 3)) && delay=$((10 + RANDOM % 50))   # the new files are written in the first few ms
    KILLER=
    fill_form "$letter" "$stop" "$delay"
    if [ -n "$KILLER" ]; then
        { wait "$KILLER"; wait "$P"; } 2>/dev/null   # no "Killed" notice from bash
    else
        early=$((early + 1)); delay=-1
    fi
    kill_nubo
    runs=$((runs + 1))
    marks=$(cd "$D" && ls -- *.new *.commit 2>/dev/null | tr '\n' ' ')
    [ -n "$marks" ] && inside=$((inside + 1))
    # Now and then the start that finishes a cut-off save is killed too, before its window shows.
    if [ -n "$marks" ] && ((RANDOM % 3 == 0)); then
        e2e_start "run" "$NUBO"
        P=$E2E_PID
        d2=$((RANDOM % 250))
        sleep "0.$(printf '%03d' "$d2")"
        kill_nubo
        runs=$((runs + 1)) startkills=$((startkills + 1))
        marks="$marks| killed again $d2 ms into the next start, found: $(cd "$D" && ls -- *.new *.commit 2>/dev/null | tr '\n' ' ')"
    fi

    if ! start_nubo; then
        restarts_ended=$((restarts_ended + 1))
    fi
    state=$(sheet_state)
    left=$(cd "$D" && ls -- *.new *.commit 2>/dev/null | tr '\n' ' ')
    printf 'kill %3d: %s ms after the CONTINUE click began, found: %s, sheet: %s%s\n' "$k" \
        "$( ((delay < 0)) && echo "before step $((stop + 1)), -" || echo "$delay")" "${marks:-no save files}" "$state" \
        "${left:+, still there after the start: $left}"
    case $state in
        old) olds=$((olds + 1)) ;;
        new) news=$((news + 1)); take_next ;;
        bad)
            bad=$((bad + 1))
            mkdir -p "$E2E_WORK/bad$k"
            cp "$D"/* "$E2E_WORK/old.data" "$E2E_WORK/old.text" "$E2E_WORK/new.data" "$E2E_WORK/new.text" "$E2E_WORK/bad$k/"
            E2E_FAILED=1
            ;;
    esac
    [ -n "$left" ] && { bad=$((bad + 1)); E2E_FAILED=1; }
    backups_paired || { mixed_backups=$((mixed_backups + 1)); echo "          the backups are not one pair"; }
    if [ -z "$W" ] || [ "$state" = bad ] || ((GEN >= GENS)); then
        [ -n "$W" ] && kill_nubo
        prepare
        start_nubo || e2e_fail "Nubo did not start on the prepared sheet"
    fi
done
kill_nubo
t_end=$(e2e_now_ms)
echo "kills: $runs (seed $SEED) in $(( (t_end - t_start) / 1000 )) s; inside a save (a .new or .commit file left): $inside;"
echo "  kills of a start finishing a cut-off save: $startkills; backups not one pair after a start: $mixed_backups"
echo "  killed while filling in the form: $early; next start found the old pair $olds times, the new pair $news times;"
echo "  starts that ended without a window: $restarts_ended; sheets neither pair or save files left (items lost): $bad"
((bad == 0))
