#!/usr/bin/env bash
# Quick paste of the shipping app under Xvfb + openbox while another toolkit program holds a
# 3000×2000 picture on CLIPBOARD: the picture is recorded, quick paste 1 pastes the second
# newest text into another application's text window, and the picture is on the clipboard
# again afterwards. The time from the shortcut to the paste and the app's memory before and
# after are printed (figures, not checks: the bench measures speed).
set -u
bin=$1
target=$2
holder=$3
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.clipboard.info=true'
store="$HOME/.local/share/Tolvane/Clipboard.store"
rows() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

start_paste_target "$target"
LC_ALL=C.UTF-8 "$bin/tolvane" >/dev/null 2>"$scratch/out" &
app=$!
pids+=($app)
check "the quick-paste shortcut is in force" wait_for "$scratch/out" "shortcuts: quickPaste1 active" 30

printf '%s' "older text" | xclip -selection clipboard
check "the first text is recorded" wait_until 20 has_rows 1
printf '%s' "newer text" | xclip -selection clipboard
check "the second text is recorded" wait_until 20 has_rows 2

"$holder" >"$scratch/holder" 2>&1 &
pids+=($!)
check "the picture program holds the clipboard" wait_for "$scratch/holder" READY 20
check "the picture is recorded" wait_until 60 has_rows 3
image_rows() { [ "$(sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items WHERE kind = 'image'" 2>/dev/null)" = 1 ]; }
check "the newest record is the picture" image_rows

before=$(rss_kb "$app")
check "the text window is active" wait_until 30 activate_target
xdotool key super+alt+shift+1
check "quick paste 1 pastes the second newest record" \
  wait_for "$scratch/target" "TEXT newer text" 30
offers_picture() { xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx 'image/png'; }
check "the picture is on the clipboard again" wait_until 20 offers_picture
after=$(rss_kb "$app")
echo "FIGURE $(grep -o 'Paste starts [0-9]* ms' "$scratch/out" | tail -1)"
echo "FIGURE memory before the paste ${before} kB, after ${after} kB, growth $(((after - before) / 1024)) MB"

finish
