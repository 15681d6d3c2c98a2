#!/usr/bin/env bash
# A termination request while a sync pass still writes in the sync folder ends the app with
# status 0. Quit leaves such a pass to the process's end (it may wait on a slow disk); here the
# pass's write of this device's world-clock file is held until the process has begun to exit,
# and the exit takes a while, as on a loaded machine: the pass goes on while the process ends,
# and nothing it uses may be pulled from under it.
set -u
bin=$1
hold=$2
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true'

mkdir -p "$HOME/.config/Tolvane"
printf '%s' '{"onboarding.welcome.status": "completed", "tolvane.sync.enabled": true, "currency.enabled": false, "weather.enabled": false}' \
  >"$HOME/.config/Tolvane/com.varnoli.tolvane.json"
now_ms() { echo $(($(date +%s%N) / 1000000)); }

in_scratch env HOLD_RENAME_INTO=/WorldClockSync/ LD_PRELOAD="$hold" "$bin/tolvane" \
  >/dev/null 2>"$scratch/err" &
app=$!
pids+=($app)
check "the world clock's sync pass is held at its write" \
  wait_for "$scratch/err" "hold-rename: holding the rename to $HOME/.local/share/Tolvane/Sync/" 30

started=$(now_ms)
kill -TERM "$app"
wait "$app"
code=$?
echo "quit took $(($(now_ms) - started)) ms"
explain_end "$scratch/err" "$code" "$bin/tolvane"
check "SIGTERM ends the app with status 0" test "$code" -eq 0
check "through its quit steps" grep -qF "LiveShelf.stop" "$scratch/err"

finish
