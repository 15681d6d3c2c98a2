#!/usr/bin/env bash
# The shipping app under Xvfb + openbox while xclip copies 30 MB of text, over the 25 MB the
# history keeps: the app refuses the copy in a way xclip sees end, so the user's own paste gets
# all of it while the app runs, and the clipboard window says "Copy too large to keep".
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.clipboard.info=true'
log="$scratch/err"

LC_ALL=C.UTF-8 FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$log" &
app=$!
pids+=($app)
check "the clipboard's shortcut is in force" wait_for "$log" "shortcuts: clipboard active" 30

big="$scratch/big.txt"
yes "a line of a very large copy" | head -c 30000000 >"$big"
xclip -quiet -selection clipboard -i "$big" >/dev/null 2>&1 &
pids+=($!)
check "the app refuses the copy as too large" wait_for "$log" "too large to keep" 30
# xclip serves one requester at a time: a transfer the app left half done would hold it.
timeout 60 xclip -o -selection clipboard >"$scratch/pasted" 2>/dev/null
check "the user's paste gets the whole copy" test "$(stat -c %s "$scratch/pasted")" -eq 30000000
check "and the same bytes" cmp -s "$big" "$scratch/pasted"

xdotool key super+alt+6
check "the clipboard window opens" wait_for "$log" "FLOATDIAG testframe clipboard.composition {{" 20
check "it says the copy was too large" wait_for "$log" "The clipboard window tells: Copy too large to keep" 20
check "the app still answers" kill -0 "$app"
finish
