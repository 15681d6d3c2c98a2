#!/usr/bin/env bash
# Quit ends within a second whatever a worker is blocked on: with sync on, a pipe stands where a
# peer's Kavo Share record should be (a worker that opens it waits for a writer that never
# comes); SIGTERM still ends the app within a second with status 0, its stores written.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"

cloud="$scratch/cloud"
item="$cloud/iCloud.com.varnoli.tolvane/Documents/KavoShare/Items/0F2E8D5C-1111-4222-8333-944455556666"
mkdir -p "$item" "$HOME/.config/Tolvane"
mkfifo "$item/item.json"
printf '%s' '{"onboarding.welcome.status": "completed", "tolvane.sync.enabled": true, "currency.enabled": false, "weather.enabled": false}' \
  >"$HOME/.config/Tolvane/com.varnoli.tolvane.json"
store="$HOME/.local/share/Tolvane/Clipboard.store"
rows() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

in_scratch env TOLVANE_CLOUD_ROOT="$cloud" FLOATING_DIAG=1 \
  QT_LOGGING_RULES='com.tolvane.app.kavoshare.info=true' "$bin/tolvane" >/dev/null 2>"$scratch/err" &
app=$!
pids+=($app)
check "the app is up" wait_for "$scratch/err" "shortcuts: clipboard active" 30
printf 'kept at quit' | xclip -selection clipboard
check "a copy is recorded" wait_until 20 has_rows 1
check "the share's listing has met the pipe" \
  wait_for "$scratch/err" "skipped ${item%/}: the record cannot be read: it is a FIFO" 20

started=$(now_ms)
kill -TERM "$app"
wait "$app"
code=$?
took=$(($(now_ms) - started))
explain_end "$scratch/err" "$code" "$bin/tolvane"
echo "quit took $took ms"
check "SIGTERM ends the app within a second" test "$took" -le 1000
check "with status 0" test "$code" -eq 0
check "the copy is still in the store" has_rows 1

finish
