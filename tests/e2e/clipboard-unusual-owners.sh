#!/usr/bin/env bash
# The shipping app under Xvfb + openbox beside clipboard owners no well-behaved program is: one
# whose incremental transfer of its text never ends (it goes on feeding chunks even after it
# lost the clipboard), while five copies are made in another program a second apart: each is
# recorded. Then one offering more types than are looked at, its text listed last: the log
# says the copy was not recorded and why, and the clipboard window says so when it opens.
set -u
bin=$1
owner=$2
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.clipboard.info=true'
store="$HOME/.local/share/Tolvane/Clipboard.store"
rows() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }

LC_ALL=C.UTF-8 FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$scratch/out" &
app=$!
pids+=($app)
check "the clipboard's shortcut is in force" wait_for "$scratch/out" "shortcuts: clipboard active" 30

"$owner" endless >"$scratch/endless" 2>&1 &
pids+=($!)
check "the endless owner takes the clipboard" wait_for "$scratch/endless" READY 20
check "the app's read of it runs past 100 MB" wait_for "$scratch/endless" "SENT" 20
recorded=0
for i in 1 2 3 4 5; do
  printf 'copied meanwhile %s' "$i" | xclip -selection clipboard
  wait_until 5 has_rows "$i" && recorded=$((recorded + 1))
  sleep 1 # the copies come a second apart, as a user's do
done
echo "copies recorded while the endless transfer ran: $recorded of 5"
check "every copy made meanwhile is recorded" [ "$recorded" = 5 ]
check "the app still answers" kill -0 "$app"

mark=$(wc -l <"$scratch/out")
"$owner" targets 16400 >"$scratch/many" 2>&1 &
pids+=($!)
check "the owner of many types takes the clipboard" wait_for "$scratch/many" READY 20
check "the log says its copy was not recorded, and why" since_in "$scratch/out" "$mark" \
  "A copy offering more than 16384 types was not recorded" 10
check "it is not recorded" [ "$(rows)" = 5 ]
xdotool key super+alt+6
check "the clipboard window says so" since_in "$scratch/out" "$mark" \
  "The clipboard window tells: Copy offering too many types not kept" 20

finish
