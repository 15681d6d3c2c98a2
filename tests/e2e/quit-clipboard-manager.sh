#!/usr/bin/env bash
# Quit while the app holds the clipboard, a clipboard manager running: after a quick paste the
# app owns the clipboard again with the user's last copy; SIGTERM then hands that copy to the
# manager as the app ends, so the clipboard still holds it once the app is gone.
set -u
bin=$1
target=$2
manager=$3
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'
mkdir -p "$HOME/.config/Tolvane"
printf '%s' '{"onboarding.welcome.status": "completed", "currency.enabled": false, "weather.enabled": false}' \
  >"$HOME/.config/Tolvane/com.varnoli.tolvane.json"
store="$HOME/.local/share/Tolvane/Clipboard.store"
rows() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }
clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }

"$manager" >"$scratch/manager" 2>/dev/null &
pids+=($!)
check "the clipboard manager is up" wait_for "$scratch/manager" READY 20
start_paste_target "$target"
"$bin/tolvane" >/dev/null 2>"$scratch/err" &
app=$!
pids+=($app)
check "the quick-paste shortcut is in force" wait_for "$scratch/err" "shortcuts: quickPaste1 active" 30

n=0
for text in "older copy" "newest copy"; do
  n=$((n + 1))
  printf '%s' "$text" | xclip -selection clipboard
  check "copy $n is recorded" wait_until 20 has_rows $n
done
check "the text window is active" wait_until 30 activate_target
xdotool key super+alt+shift+1
check "quick paste 1 pastes the older copy" wait_for "$scratch/target" "TEXT older copy" 10
check "the clipboard holds the newest copy again" wait_until 10 clipboard_is "newest copy"
owner() { xclip -selection clipboard -o -t TARGETS >/dev/null 2>&1; }
check "someone holds the clipboard" owner

kill -TERM "$app"
wait "$app"
code=$?
explain_end "$scratch/err" "$code" "$bin/tolvane"
check "SIGTERM ends the app with status 0" test "$code" -eq 0
check "the manager took the newest copy over" grep -qx "SAVED newest copy" "$scratch/manager"
check "the clipboard still holds it with the app gone" wait_until 5 clipboard_is "newest copy"

finish
