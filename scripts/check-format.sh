#!/bin/bash
# Fails when any C++ file differs from what clang-format makes of it, and names the files.
#   bash scripts/check-format.sh        check
#   bash scripts/check-format.sh fix    rewrite the files in place
set -uo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 1; }
mapfile -t files < <(find app board common editor exchange interaction platform resources schedule sync tests bench fuzz \
  -name '*.cpp' -o -name '*.h' | sort)
if [ "${1:-}" = fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
bad=0
for f in "${files[@]}"; do
  if ! clang-format --dry-run -Werror "$f" 2>/dev/null; then
    echo "not formatted: $f"
    bad=1
  fi
done
[ $bad -eq 0 ] && echo "${#files[@]} files formatted"
exit $bad
