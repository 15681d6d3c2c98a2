#!/usr/bin/env bash
# Quit after use: the shipping app with sync on, every tool opened and hidden by its shortcut a
# few times and copies recorded; SIGTERM then ends it within a second with status 0, the copies
# in the store, and says how long it took.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"

mkdir -p "$scratch/cloud" "$HOME/.config/Tolvane"
printf '%s' '{"onboarding.welcome.status": "completed", "tolvane.sync.enabled": true, "currency.enabled": false, "weather.enabled": false}' \
  >"$HOME/.config/Tolvane/com.varnoli.tolvane.json"
store="$HOME/.local/share/Tolvane/Clipboard.store"
rows() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

in_scratch env TOLVANE_CLOUD_ROOT="$scratch/cloud" TOLVANE_AUDIO=null "$bin/tolvane" \
  >/dev/null 2>"$scratch/err" &
app=$!
pids+=($app)
check "the app is up" wait_for "$scratch/err" "shortcuts: clipboard active" 30

copies=0
for round in 1 2 3; do
  for key in 1 2 3 4 5 6 7 8 9; do
    xdotool key "super+alt+$key"
    sleep 0.4 # the tool shows and starts its work: the use is what is tested
    xdotool key "super+alt+$key"
    sleep 0.2
  done
  copies=$((copies + 1))
  printf 'copy of round %s' "$round" | xclip -selection clipboard
  check "copy $copies is recorded" wait_until 20 has_rows "$copies"
done

started=$(now_ms)
kill -TERM "$app"
wait "$app"
code=$?
took=$(($(now_ms) - started))
explain_end "$scratch/err" "$code" "$bin/tolvane"
echo "quit after use took $took ms"
check "SIGTERM after use ends the app within a second" test "$took" -le 1000
check "with status 0" test "$code" -eq 0
check "the copies are still in the store" has_rows "$copies"

finish
