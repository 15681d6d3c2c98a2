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

"$source_app" --no-focus "$fixture" >"$scratch/source" 2>/dev/null &
pids+=($!)
awaited "the drag source is mapped" 20 "the drag source to say it is mapped" \
  holds "$scratch/source" "READY"
source_shown() { viewable_window "Drag Source" >/dev/null; }
awaited "and shown by the window manager" 10 "the drag source's window to be viewable" source_shown
source_id=$(viewable_window "Drag Source")
wmctrl -i -r "$source_id" -b add,fullscreen
full_screen() { xprop -id "$source_id" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
awaited "the drag source is full screen" 10 "the drag source's full-screen state" full_screen
covers_screen() {
  [ "$(xwininfo -id "$(frame_of "$source_id")" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')" = \
    "$(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')" ]
}
awaited "and covers the screen" 10 "the drag source's frame to cover the screen" covers_screen
# no_active: the window manager names no window active, or one that is gone (under load openbox
# can leave the id of a window destroyed before it was done with it, the start's probe window).
no_active() {
  local id
  id=$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p')
  [ -z "$id" ] || [ $((id)) -eq 0 ] || ! xwininfo -id "$id" >/dev/null 2>&1
}
# active_said: which window is active, by its id and map state.
active_said() {
  local id
  id=$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p')
  echo "active: $id $(xwininfo -id "$id" 2>&1 | grep -E 'Window id|Map State|error' | tr '\n' ' ')"
}
awaited_context=active_said
awaited "no window is active" 10 "no window to be active" no_active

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
awaited "still no window is active" 5 "no window to be active" no_active
awaited "the dock stands above the full-screen window" 5 "the dock above the drag source's frame in the server's stacking" \
  dock_over_source
awaited "the screen shows the dock, not the window under it" 5 "the dock's pixels at its capsule" \
  dock_seen
[ -n "${TOLVANE_E2E_SHOTS:-}" ] && import -window root "$TOLVANE_E2E_SHOTS/fullscreen-unfocused${owner:+-picom}.png"
read -r cx cy <<<"$(dock_zone)"
mark=$(wc -l <"$scratch/err")
glide "$cx" "$cy"
awaited "the dock's drop area sees the drag" 10 "the drag to enter the dock" \
  logged_since "$scratch/err" "$mark" "drop area: drag entered"
mark=$(wc -l <"$scratch/err")
xdotool mouseup 1
awaited "the release over the dock keeps the file as a card" 10 "the dropped file's card" \
  logged_since "$scratch/err" "$mark" "FLOATDIAG testframe dock.card.0 {{"
awaited "the source saw its drop taken" 10 "the source to see its drop taken" \
  holds "$scratch/source" "DROPPED copy"
finish
