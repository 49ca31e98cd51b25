#!/bin/bash
# Runs the end-to-end tests RUNS times (default 5) with both cores kept busy by plain loops at the
# same niceness as the tests, and prints runs, passes and failures per test. ONLY, a ctest regular
# expression, takes only the tests it matches (e.g. new_item for the new-item roads).
# Usage: scripts/e2e-under-load.sh BUILD_DIR [RUNS] [ONLY]
set -u
build=${1:?build folder}
runs=${2:-5}
only=(${3:+-R "$3"})
busy=()
for _ in 1 2; do nice -n 10 bash -c 'while :; do :; done' & busy+=($!); done
stop() { kill "${busy[@]}" 2>/dev/null; wait "${busy[@]}" 2>/dev/null; }
trap stop EXIT
trap 'exit 130' INT TERM
pass=0 fail=0
declare -A failed
for ((r = 1; r <= runs; r++)); do
    out=$(cd "$build" && nice -n 10 ctest -L e2e "${only[@]}" --output-on-failure 2>&1)
    while read -r name; do failed[$name]=$(( ${failed[$name]:-0} + 1 )); done < <(
        sed -n 's/^ *[0-9]* - \(e2e_[a-z0-9_.]*\) .*(Failed)$/\1/p' <<< "$out")
    p=$(grep -c ' Passed ' <<< "$out"); f=$(grep -cE '\*\*\*Failed|\*\*\*Timeout|Not Run' <<< "$out")
    pass=$((pass + p)) fail=$((fail + f))
    echo "run $r: $p passed, $f failed ($(grep 'Total Test time' <<< "$out"))"
    [ "$f" = 0 ] || printf '%s\n' "$out" | grep -E 'FAIL|Failed|kept' | head -20
done
echo "total: $runs runs, $pass test passes, $fail test failures"
for n in "${!failed[@]}"; do echo "  $n failed ${failed[$n]} times"; done
