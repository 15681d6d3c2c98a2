#!/usr/bin/env bash
# The Kavo Dock over another program's focused full-screen window, in the shipping app under
# Xvfb + openbox: a drag from the full-screen window pops the dock up above it (the server's own
# stacking, and the screen's pixels at the dock's capsule are the dock's, not the window's
# blue), the release over the dock keeps the file as a card and the source sees its drop taken;
# the dock, holding the card, stays above the full-screen window, and once that window leaves
# full screen the dock is a window the window manager keeps again, on every desktop.
set -u
bin=$1
source_app=$2
owner=${3:-} # given: the same under a compositor
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drag.sh"
# Every wait says what it waited for, and the waits share a budget well within the case's limit.
budget_end=$((SECONDS + 90))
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
awaited "the dock watches drags" 30 "the app's drag monitor to start" \
  holds "$scratch/err" "drag monitor started (enabled: true)"

"$source_app" "$fixture" >"$scratch/source" 2>/dev/null &
pids+=($!)
awaited "the drag source is mapped" 20 "the drag source to say it is mapped" \
  holds "$scratch/source" "READY"
awaited "and shown by the window manager" 10 "the drag source's window to be viewable" \
  viewable_window "Drag Source"
source_id=$(viewable_window "Drag Source")
wmctrl -i -r "$source_id" -b add,fullscreen
full_screen() { xprop -id "$source_id" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
awaited "the drag source is full screen" 10 "the drag source's full-screen state" full_screen
xdotool windowactivate --sync "$source_id" >/dev/null 2>&1
active() { [ $(($(xdotool getactivewindow 2>/dev/null || echo 0))) -eq $((source_id)) ]; }
awaited "and active" 10 "the drag source to be active" active
covers_screen() {
  [ "$(xwininfo -id "$(frame_of "$source_id")" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')" = \
    "$(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')" ]
}
awaited "and covers the screen" 10 "the drag source's frame to cover the screen" covers_screen

lines() { wc -l <"$scratch/err"; }
# pixel X Y: the screen's colour there as "r,g,b".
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
awaited "the drag pops the dock up" 10 "the drag to show the dock" \
  holds "$scratch/err" "drag started: showing Kavo Dock"
awaited "its capsule is on screen" 10 "the dock's capsule to be laid out" \
  holds "$scratch/err" "FLOATDIAG testframe dock.capsule {{"
still_last=
wait_until 10 holds_still "Kavo Dock"
awaited "the dock stands above the full-screen window" 5 "the dock above the drag source's frame in the server's stacking" \
  dock_over_source
awaited "the screen shows the dock, not the window under it" 5 "the dock's pixels at its capsule" \
  dock_seen
[ -n "${DOCK_SHOT:-}" ] && import -window root "$DOCK_SHOT"
read -r cx cy <<<"$(dock_zone)"
mark=$(lines)
glide "$cx" "$cy"
awaited "the dock's drop area sees the drag" 10 "the drag to enter the dock" \
  logged_since "$scratch/err" "$mark" "drop area: drag entered"
mark=$(lines)
xdotool mouseup 1
awaited "the release over the dock keeps the file as a card" 10 "the dropped file's card" \
  logged_since "$scratch/err" "$mark" "FLOATDIAG testframe dock.card.0 {{"
awaited "the source saw its drop taken" 10 "the source to see its drop taken" \
  holds "$scratch/source" "DROPPED copy"
xdotool windowactivate --sync "$source_id" >/dev/null 2>&1
sleep 1.5 # past the settle after the drop
check "holding the card, the dock stays above the full-screen window" dock_over_source
check "and is seen there" dock_seen

wmctrl -i -r "$source_id" -b remove,fullscreen
awaited "the drag source leaves full screen" 10 "the drag source's full-screen state to go" \
  bash -c "! xprop -id $source_id _NET_WM_STATE | grep -q FULLSCREEN"
managed() { xprop -root _NET_CLIENT_LIST_STACKING | grep -qi "$(printf '0x%x' "$(viewable_window "Kavo Dock")")"; }
awaited "the window manager keeps the dock again" 10 "openbox to list the dock" managed
everywhere() { xprop -id "$(viewable_window "Kavo Dock")" _NET_WM_DESKTOP | grep -q 4294967295; }
awaited "on every desktop" 10 "the dock on every desktop" everywhere

finish
