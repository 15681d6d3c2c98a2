#!/usr/bin/env bash
# The live Shelf check of a scratch prototype run over three fixture tray items on a private
# session bus: it hides them, finds them in the Shelf with their icons, opens the first one's
# menu from the Shelf, sees the item go back when the menu closes and shows all three again.
set -u
bin=$1
item=$2
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.shelf.info=true'

ids="org.example.weather,org.example.rates,org.example.filesync"
APP_STORE="$scratch/store" TOLVANE_LIVECHECK_IDS="$ids" \
  "$bin/tolvane-check" --floating-tools --shelf-livecheck >/dev/null 2>"$scratch/app.err" &
pids+=($!)
check "the live Shelf starts in the scratch prototype run" wait_for "$scratch/app.err" "live Shelf active" 30
n=0
for name in Weather Rates FileSync; do
  n=$((n + 1))
  "$item" "$(cut -d, -f$n <<<"$ids")" "$name" "$scratch/$name.log" --pixmap --menu &
  pids+=($!)
done
check "the check starts" wait_for "$scratch/app.err" "LIVECHECK start" 30
check "it finds the three fixture items" \
  wait_for "$scratch/app.err" "LIVECHECK PASS discovered Weather, Rates, FileSync among" 30
check "the check runs to its end" wait_for "$scratch/app.err" "LIVECHECK done failures=" 120
grep 'LIVECHECK FAIL' "$scratch/app.err"
check "with no failure" grep -q "LIVECHECK done failures=0" "$scratch/app.err"
check "the three items went into the Shelf with their icons" \
  test "$(grep -c 'LIVECHECK PASS .* is in the Shelf with its app icon (app)' "$scratch/app.err")" -eq 3
check "and came back to the bar" \
  test "$(grep -c 'LIVECHECK PASS .* moved back to Active: shown in the menu bar again' "$scratch/app.err")" -eq 3

finish
