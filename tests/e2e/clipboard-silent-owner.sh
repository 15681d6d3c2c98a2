#!/usr/bin/env bash
# The shipping app under Xvfb + openbox while another program owns CLIPBOARD and never answers
# a request for its content: that copy is given up on after a short while, the clipboard
# window still opens from its shortcut, a copy made afterwards is still recorded, and SIGTERM
# still quits the app.
set -u
bin=$1
owner=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.clipboard.info=true'
store="$HOME/.local/share/Tolvane/Clipboard.store"
rows() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }

LC_ALL=C.UTF-8 FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$scratch/out" &
app=$!
pids+=($app)
check "the clipboard's shortcut is in force" wait_for "$scratch/out" "shortcuts: clipboard active" 30

"$owner" >"$scratch/owner" 2>&1 &
owner_pid=$!
pids+=($owner_pid)
check "the silent program owns the clipboard" wait_for "$scratch/owner" READY 20
check "the app asks it for its content" wait_for "$scratch/owner" "ASKED 1" 20
check "the unanswered copy is given up on" \
  wait_for "$scratch/out" "did not hand over its content in time" 20

xdotool key super+alt+6
check "the clipboard window opens" \
  wait_for "$scratch/out" "FLOATDIAG testframe clipboard.composition {{" 20

kill "$owner_pid"
printf '%s' "copied after the silent one" | xclip -selection clipboard
check "a copy made afterwards is recorded" wait_until 20 has_rows 1

# The silent program takes the clipboard again; the app must still quit at once.
"$owner" >"$scratch/owner2" 2>&1 &
pids+=($!)
check "the silent program owns the clipboard again" wait_for "$scratch/owner2" "ASKED 1" 20
kill -TERM "$app"
check "SIGTERM quits the app" wait_until 20 bash -c "! kill -0 $app 2>/dev/null"

finish
