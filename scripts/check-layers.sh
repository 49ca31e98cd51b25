#!/bin/bash
# Fails when a subsystem includes a folder above it. From the bottom up: platform, common,
# schedule, exchange, board, editor, interaction, app; resources/names.h, the list of embedded files, is
# readable from common up.
set -uo pipefail
cd "$(dirname "$0")/.."
order=(platform common schedule exchange sync board editor interaction app)
bad=0
for ((i = 0; i < ${#order[@]}; i++)); do
  allowed="${order[*]:0:i+1}"
  [ "$i" -ge 1 ] && allowed+=" resources/names.h"
  while IFS=: read -r file line text; do
    target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$text")
    ok=0
    for a in $allowed; do
      case "$target" in "$a"/* | "$a") ok=1 ;; esac
    done
    if [ $ok -eq 0 ]; then
      echo "$file:$line includes $target, above ${order[i]}/"
      bad=1
    fi
  done < <(grep -rnE '^#include "[a-z_]+/' "${order[i]}" --include='*.cpp' --include='*.h' | grep -v '/tests/')
done
[ $bad -eq 0 ] && echo "every include runs downward"
exit $bad
