#!/usr/bin/env bash
# The Kavo Dock over another program's full-screen window while no window holds the keyboard, in
# the shipping app under Xvfb + openbox: the window takes no focus (a viewer that reads no keys),
# so the window manager keeps it above every window it manages, as a focused one. A drag from it
# pops the dock up above it (the server's own stacking, and the screen's pixels at the dock's
# capsule are the dock's, not the window's blue), and the release over the dock keeps the file.
set -u
bin=$1
source_app=$2
owner=${3:-} # given: the same under a compositor
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drag.sh"
export QT_LOGGING_RULES='com.tolvane.app.kavodock.info=true'

if [ -n "$owner" ]; then
  picom --config /dev/null --backend xrender >/dev/null 2>&1 &
  pids+=($!)
  check "a compositor runs" "$owner"
fi
fixture="$scratch/Report one.txt"
printf 'Quarterly numbers\n' >"$fixture"

FLOATING_DIAG=1 TOLVANE_AUDIO=null "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the dock watches drags" wait_for "$scratch/err" "drag monitor started (enabled: true)" 30

"$source_app" --no-focus "$fixture" >"$scratch/source" 2>/dev/null &
pids+=($!)
check "the drag source is mapped" wait_for "$scratch/source" "READY" 20
source_shown() { viewable_window "Drag Source" >/dev/null; }
check "and shown by the window manager" wait_until 10 source_shown
source_id=$(viewable_window "Drag Source")
wmctrl -i -r "$source_id" -b add,fullscreen
full_screen() { xprop -id "$source_id" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
check "the drag source is full screen" wait_until 10 full_screen
covers_screen() {
  [ "$(xwininfo -id "$(frame_of "$source_id")" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')" = \
    "$(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')" ]
}
check "and covers the screen" wait_until 10 covers_screen
no_active() { ! xprop -root _NET_ACTIVE_WINDOW | grep -qE '# 0x[0-9a-f]*[1-9a-f]'; }
check "no window is active" no_active

pixel() { import -window root -crop "1x1+$1+$2" txt:- 2>/dev/null | grep -oE 'srgb\([0-9]+,[0-9]+,[0-9]+\)' | tr -d 'srgb()'; }
dock_over_source() {
  local dock
  dock=$(viewable_window "Kavo Dock") && server_above "$dock" "$source_id"
}
dock_seen() {
  local x y
  read -r x y <<<"$(dock_zone)"
  [ -n "${y:-}" ] && [ "$(pixel "$x" "$y")" != "70,120,170" ]
}

xdotool mousemove 600 400 mousedown 1
glide 640 410
check "the drag pops the dock up" wait_for "$scratch/err" "drag started: showing Kavo Dock" 10
check "its capsule is on screen" wait_for "$scratch/err" "FLOATDIAG testframe dock.capsule {{" 10
still_last=
wait_until 10 holds_still "Kavo Dock"
check "still no window is active" no_active
check "the dock stands above the full-screen window" wait_until 5 dock_over_source
check "the screen shows the dock, not the window under it" wait_until 5 dock_seen
[ -n "${TOLVANE_E2E_SHOTS:-}" ] && import -window root "$TOLVANE_E2E_SHOTS/fullscreen-unfocused${owner:+-picom}.png"
read -r cx cy <<<"$(dock_zone)"
mark=$(wc -l <"$scratch/err")
glide "$cx" "$cy"
check "the dock's drop area sees the drag" since_in "$scratch/err" "$mark" "drop area: drag entered" 10
mark=$(wc -l <"$scratch/err")
xdotool mouseup 1
check "the release over the dock keeps the file as a card" \
  since_in "$scratch/err" "$mark" "FLOATDIAG testframe dock.card.0 {{" 10
check "the source saw its drop taken" wait_for "$scratch/source" "DROPPED copy" 10
finish
