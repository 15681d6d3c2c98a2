#!/usr/bin/env bash
# The shipping app under Xvfb + openbox after another program copied one line of 5 MB: the
# copy is recorded whole, the clipboard window then opens on it and answers at once, because a
# card lays out only the start of a text. The time from the shortcut to the shown card is
# printed and held to 0.5 s (3 s while the machine has more runnable work than cores); the
# app's own processor time for the opening is held to 0.5 s on any machine, which is what
# laying out the whole line (minutes) could never keep.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'
store="$HOME/.local/share/Tolvane/Clipboard.store"
longest() { sqlite3 "file:$store?mode=ro" "SELECT max(length(text)) FROM clip_items" 2>/dev/null; }
holds_long_line() { [ "$(longest)" -ge 5000000 ] 2>/dev/null; }
rows() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }
reported() { [ -n "$(test_frame "$1" "$scratch/out")" ]; }
# The app's user and system time so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

LC_ALL=C.UTF-8 FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$scratch/out" &
app=$!
pids+=($app)
check "the clipboard's shortcut is in force" wait_for "$scratch/out" "shortcuts: clipboard active" 30

# Words and spaces but no line break: the worst a word-wrapping layout can be given.
yes 'the quick brown fox jumps over the lazy dog' | tr '\n' ' ' | head -c 5000000 >"$scratch/line"
xclip -selection clipboard <"$scratch/line"
check "the 5 MB line is recorded whole" wait_until 60 holds_long_line

# Recording the copy may still be under way: the opening is timed from an app at rest (at
# most one tick of processor time in 0.3 s), or after 20 s of trying.
at_rest() { local a; a=$(cpu_ticks "$app"); sleep 0.3; [ $(($(cpu_ticks "$app") - a)) -le 1 ]; }
wait_until 20 at_rest || echo "NOTE the app did not come to rest before the opening"
ticks_before=$(cpu_ticks "$app")
started=$(now_ms)
xdotool key super+alt+6
check "the clipboard window opens on the line's card" wait_until 60 reported clipboard.card.0
opened=$(($(now_ms) - started))
ticks=$(($(cpu_ticks "$app") - ticks_before))
per_second=$(getconf CLK_TCK)
echo "FIGURE the window showed its card ${opened} ms after the shortcut, for $((ticks * 1000 / per_second)) ms of the app's processor time"
limit=500
busy() { awk -v cores="$(nproc)" '{ exit !($1 > cores) }' /proc/loadavg; }
busy && limit=3000
check "the card shows within ${limit} ms" [ "$opened" -le "$limit" ]
check "the opening costs the app under 0.5 s of processor time" [ $((ticks * 1000 / per_second)) -lt 500 ]

# The app still answers: a copy made now is recorded.
printf '%s' "copied after the long line" | xclip -selection clipboard
check "a later copy is recorded" wait_until 20 has_rows 2

finish
