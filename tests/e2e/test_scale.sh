#!/bin/bash
# The window's scale: taken from --scale, else NUBO_SCALE, else the desktop's GDK_SCALE times its
# Xft.dpi resource / 96; a window too large for the screen at that scale opens at the largest
# smaller scale that fits. At the fractional scales, what the window shows after partial redraws
# (a menu opened and closed, the board moved and moved back) is what it showed when drawn whole:
# no seam and no stale pixel where the redrawn cells meet the others.
# Usage: test_scale.sh PATH_TO_NUBO
source "$(dirname "$0")/lib.sh"
e2e_binary "${1:-}"
E2E_SCREEN=2400x1440x24 e2e_init
e2e_require xrdb

T=$(e2e_today)

# size_at WANTED ARGS...: Nubo, started with the arguments, opens a window of WANTED screen pixels.
size_at() {
    local want=$1; shift
    e2e_open size "$@"
    [ "$(e2e_window_size "$W")" = "$want" ] ||
        e2e_fail "\"$*\" opened a window of $(e2e_window_size "$W"), not $want"
    e2e_close "$W"
    e2e_wait_exit "$P" || e2e_fail "nubo did not end after its window was closed"
    e2e_note "$want: $*"
}

e2e_step "where the scale comes from"
size_at 2400x1440 "$NUBO" --scale 2
size_at 1800x1080 env NUBO_SCALE=1.5 "$NUBO"
printf 'Xft.dpi: 120\n' | xrdb -nocpp -merge
size_at 1500x900 "$NUBO"
size_at 1800x1080 env NUBO_SCALE=1.5 "$NUBO"
e2e_step "too large for the screen: the largest smaller scale that fits"
size_at 2400x1440 env GDK_SCALE=2 "$NUBO"                 # 2 x 120 / 96 = 2.5: 3000 x 1800
size_at 2400x1440 env NUBO_SCALE=1.25 "$NUBO" --scale 3
touch "$E2E_DATA/extra"                                   # the 1800 x 970 layout
size_at 2250x1212 "$NUBO" --scale 2
rm "$E2E_DATA/extra"
xrdb -remove
e2e_step "a setting that is not a number is passed over"
size_at 1200x720 env NUBO_SCALE=big "$NUBO"
grep -q 'NUBO_SCALE "big" is not a scale' "$E2E_WORK/size.err" || e2e_fail "no word on NUBO_SCALE=big"

e2e_step "partial redraws at fractional scales"
mkdir -p "$E2E_DATA"
e2e_write_lines "$E2E_DATA/data11.sch" "$T|$((T + 1))|300|1|-1|0|" "$((T - 2))|$T|100|2|-1|0|555 0100" \
    "$((T + 2))|$((T + 3))|500|3|-1|4|"
e2e_write_lines "$E2E_DATA/datat11.sch" 'Job|today|||' 'Note|two lines|||' 'Stuff||||'
for scale in 1.25 1.5 1.75; do
    e2e_scale "$scale"
    e2e_open "scale$scale" "$NUBO" --scale "$scale"
    e2e_move "$W" 1195 400
    sleep 0.6
    e2e_shot "$W" "$E2E_WORK/whole$scale.png"
    # ADD over free space, then gone again; the board a day on and back.
    e2e_click "$W" 350 530 3
    e2e_wait_for "no ADD at scale $scale" \
        eval '[ "$(e2e_pixel "$W" 360 530)" != "$(e2e_ppm_pixels "$E2E_WORK/frame.ppm" 360,530)" ]'
    e2e_key "$W" Escape
    e2e_click "$W" 1195 400
    e2e_wheel "$W" 1195 400 down 1
    sleep 0.5
    e2e_wheel "$W" 1195 400 up 1
    sleep 0.6
    same() {
        e2e_shot "$W" "$E2E_WORK/after$scale.png"
        [ "$(/usr/bin/compare -metric AE "$E2E_WORK/whole$scale.png" "$E2E_WORK/after$scale.png" null: 2>&1)" = 0 ]
    }
    e2e_poll 5 same || e2e_fail "at scale $scale the redrawn window differs from the whole one in" \
        "$(/usr/bin/compare -metric AE "$E2E_WORK/whole$scale.png" "$E2E_WORK/after$scale.png" null: 2>&1) pixels"
    e2e_note "$scale: the same after partial redraws"
    e2e_close "$W"
    e2e_wait_exit "$P" || e2e_fail "nubo did not end after its window was closed"
done
echo "the scale came from each source, fell back where the window was too large, and redrew cleanly"
