#!/usr/bin/env bash
# Ctrl+W clicks the settings window's Close a moment after the key. A tool opened in that moment
# takes the keyboard from the settings window (here the World Clock by its shortcut, pressed
# right after Ctrl+W; in the second round the strip is up already and comes forward): the click
# still closes the settings window, and the strip stays.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"

"$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
bar=$(status_bar)
check "the bar shows" test -n "$bar"
bx=$(xwininfo -id "$bar" | awk '/Absolute upper-left X/ {print $4}')
bw=$(xwininfo -id "$bar" | awk '/Width:/ {print $2}')
settings_up() { viewable_window Tolvane >/dev/null; }
settings_gone() { ! settings_up; }
strip_up() { viewable_window "World Clock" >/dev/null; }

for round in 1 2; do
  xdotool mousemove $((bx + bw - 14)) 12 click 3
  wait_until 10 viewable_window "Tolvane menu" >/dev/null
  xdotool key Down Return
  check "round $round: the menu opens the settings window" wait_until 20 settings_up
  settings=$(viewable_window Tolvane)
  check "round $round: it holds the keyboard" \
    wait_until 10 bash -c "xdotool getwindowfocus | grep -qx '$((settings))'"
  xdotool mousemove 700 860 key ctrl+w super+alt+2
  check "round $round: Ctrl+W closes the settings window" wait_until 10 settings_gone
  # The click has landed once the settings window went: nothing is left to close the strip.
  check "round $round: the World Clock asked for meanwhile shows" wait_until 10 strip_up
done
finish
