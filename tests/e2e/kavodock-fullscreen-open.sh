#!/usr/bin/env bash
# The Kavo Dock open, holding a card, when a text editor (mousepad) goes full screen, in the
# shipping app under Xvfb + openbox with its four desktops: the dock stays mapped and above the
# editor (the X server's map state and stacking, and the screen's pixels at its capsule), a drag
# toward it is taken (text dragged out of the full-screen editor itself, or, with `unfocused`,
# a file from another program's window that holds the keyboard while the editor is full screen
# behind it), on another desktop it is the window manager's again and back on the editor's
# desktop it stands above the editor again; once full screen ends the window manager keeps it.
# Every wait says what it waited for when it times out, well within the case's own limit.
set -u
bin=$1
source_app=$2
mode=$3     # focused: the editor holds the keyboard; unfocused: another window holds it
owner=${4:-} # given: the same under a compositor
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drag.sh"
export QT_LOGGING_RULES='com.tolvane.app.kavodock.info=true'

# Every wait says what it waited for, with the dock window's state, and the waits share one
# budget (lib.sh's awaited).
budget_end=$((SECONDS + 70))
awaited_context=dock_state
# dock_state: the dock window's map state, override-redirect and whether openbox lists it.
dock_state() {
  local id
  id=$(xdotool search --name '^Kavo Dock$' 2>/dev/null | head -n1)
  [ -n "$id" ] || { echo "none"; return; }
  printf '%s, %s, %s' "$(xwininfo -id "$id" | awk '/Map State:/ {print $3}')" \
    "$(xwininfo -id "$id" -all 2>/dev/null | grep -q 'Override Redirect State: yes' && echo override-redirect || echo managed-or-withdrawn)" \
    "$(managed_id "$id" && echo "in the window manager's list" || echo "not in its list")"
}
managed_id() { xprop -root _NET_CLIENT_LIST | grep -qiE "$(printf '0x%x' "$1")(,|$)"; }
in_log() { grep -qF -- "$2" "$1" 2>/dev/null; }

if [ -n "$owner" ]; then
  picom --config /dev/null --backend xrender >/dev/null 2>&1 &
  pids+=($!)
  check "a compositor runs" "$owner"
fi
fixture="$scratch/Report one.txt"
printf 'Quarterly numbers\n' >"$fixture"
notes="$scratch/notes.txt"
# Lines enough that a press below the editor's bars lands in the text, whatever bars it shows.
for n in $(seq 1 20); do printf 'Agenda for the board, item %d\n' "$n"; done >"$notes"

FLOATING_DIAG=1 TOLVANE_AUDIO=null "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
awaited "the dock watches drags" 30 "the drag monitor to start" \
  in_log "$scratch/err" "drag monitor started (enabled: true)"

lines() { wc -l <"$scratch/err"; }
since() { since_in "$scratch/err" "$@"; }
pixel() { import -window root -crop "1x1+$1+$2" txt:- 2>/dev/null | grep -oE 'srgb\([0-9]+,[0-9]+,[0-9]+\)' | tr -d 'srgb()'; }

# A card first, from another program's ordinary window.
"$source_app" "$fixture" >"$scratch/source" 2>/dev/null &
pids+=($!)
awaited "the drag source is shown" 20 "the drag source's window" viewable_window "Drag Source"
source_id=$(viewable_window "Drag Source")
# drag_from X Y: presses there and moves a little, as a drag begins.
drag_from() {
  xdotool mousemove "$1" "$2" mousedown 1
  glide $(($1 + 40)) $(($2 + 10))
}
# drop_on_dock CARD: glides to the dock's capsule and releases; the dock shows card CARD.
drop_on_dock() {
  local cx cy mark
  read -r cx cy <<<"$(dock_zone)"
  mark=$(lines)
  glide "$cx" "$cy"
  local seconds=10
  awaited "the dock's drop area sees the drag" 10 "the drag to enter the dock" \
    logged_since_wait "$mark" "drop area: drag entered" || seconds=1
  mark=$(lines)
  xdotool mouseup 1
  awaited "the release over the dock keeps it as card $1" "$seconds" "card $1 in the dock" \
    logged_since_wait "$mark" "FLOATDIAG testframe dock.card.$1 {{"
}
logged_since_wait() { logged_since "$scratch/err" "$1" "$2"; }
source_point() {
  xdotool search --name '^Drag Source$' getwindowgeometry --shell |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x + 120, y + 80}'
}
read -r sx sy <<<"$(source_point)"
mark=$(lines)
drag_from "$sx" "$sy"
awaited "a drag pops the dock up" 10 "the drag to show the dock" \
  logged_since_wait "$mark" "drag started: showing Kavo Dock"
still_last=
wait_until 10 holds_still "Kavo Dock"
drop_on_dock 0
awaited "the source saw its drop taken" 10 "the source's drop" in_log "$scratch/source" "DROPPED copy"
sleep 1.5 # past the settle after the drop: the dock stays, holding the card
dock_id=$(viewable_window "Kavo Dock")
awaited "holding the card, the dock is the window manager's, on every desktop" 10 \
  "openbox to list the dock" managed_id "${dock_id:-0}"

# The editor goes full screen while the dock is open.
mousepad "$notes" >"$scratch/editor" 2>&1 &
pids+=($!)
editor_window() { viewable_window "$notes - Mousepad"; }
awaited "the editor is shown" 30 "mousepad's window" editor_window
editor_id=$(editor_window)
if [ "$mode" = unfocused ]; then
  xdotool windowactivate --sync "$source_id" >/dev/null 2>&1
  source_active() { [ $(($(xdotool getactivewindow 2>/dev/null || echo 0))) -eq $((source_id)) ]; }
  awaited "the drag source holds the keyboard" 10 "the drag source to be active" source_active
fi
wmctrl -i -r "$editor_id" -b add,fullscreen
full_screen() { xprop -id "$editor_id" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
awaited "the editor is full screen" 10 "the editor's full-screen state" full_screen
covers_screen() {
  [ "$(xwininfo -id "$(frame_of "$editor_id")" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')" = \
    "$(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')" ]
}
awaited "and covers the screen" 10 "the editor's frame to cover the screen" covers_screen
editor_active() { [ $(($(xdotool getactivewindow 2>/dev/null || echo 0))) -eq $((editor_id)) ]; }
if [ "$mode" = unfocused ]; then
  xdotool windowactivate --sync "$source_id" >/dev/null 2>&1
  awaited "the editor does not hold the keyboard" 10 "the drag source to stay active" source_active
else
  xdotool windowactivate --sync "$editor_id" >/dev/null 2>&1
  awaited "the editor holds the keyboard" 10 "the editor to be active" editor_active
fi

dock_viewable() { xwininfo -name "Kavo Dock" 2>/dev/null | grep -q 'Map State: IsViewable'; }
dock_over_editor() {
  local dock
  dock=$(viewable_window "Kavo Dock") && server_above "$dock" "$editor_id"
}
# The screen at the dock's capsule differs from the editor's own colour on the same row left of
# the dock (the editor's bars and page are one colour across).
dock_seen() {
  local x y left
  read -r x y <<<"$(dock_zone)"
  left=$(xdotool search --name '^Kavo Dock$' getwindowgeometry --shell 2>/dev/null | awk -F= '/^X=/{print $2 - 12}')
  [ -n "${y:-}" ] && [ "${left:-0}" -gt 0 ] && [ "$(pixel "$x" "$y")" != "$(pixel "$left" "$y")" ]
}
# over_editor WHEN: the dock is mapped, above the editor in the server's stacking, and seen.
# A dock that never maps is not waited for again in the two checks after.
over_editor() {
  local seconds=10
  awaited "$1: the dock is mapped and viewable" 10 "the dock to be viewable" dock_viewable ||
    seconds=1
  awaited "$1: the dock stands above the editor" "$seconds" "the dock above the editor's frame" \
    dock_over_editor
  awaited "$1: the screen shows the dock, not the editor" "$seconds" \
    "the dock's pixels at its capsule" dock_seen
}
over_editor "the editor full screen"
[ -n "${TOLVANE_E2E_SHOTS:-}" ] &&
  import -window root "$TOLVANE_E2E_SHOTS/fullscreen-open-$mode${owner:+-picom}.png"

# A drag toward the dock.
mark=$(lines)
if [ "$mode" = unfocused ]; then
  read -r sx sy <<<"$(source_point)"
  drag_from "$sx" "$sy"
else
  # The editor's text, selected whole, dragged out of the editor.
  xdotool key ctrl+a
  read -r ex ey <<<"$(xdotool getwindowgeometry --shell "$editor_id" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')"
  drag_from $((ex + 40)) $((ey + 120))
fi
awaited "a drag pops the dock up" 10 "the drag to reach the dock" \
  logged_since_wait "$mark" "drag started: showing Kavo Dock"
over_editor "during the drag"
drop_on_dock 1
if [ "$mode" = unfocused ]; then
  awaited "the source saw its drop taken" 10 "the source's second drop" \
    bash -c "[ \$(grep -c 'DROPPED copy' '$scratch/source') -ge 2 ]"
fi
sleep 1.5 # past the settle after the drop
over_editor "after the drop"
[ -n "${TOLVANE_E2E_SHOTS:-}" ] &&
  import -window root "$TOLVANE_E2E_SHOTS/fullscreen-open-$mode${owner:+-picom}-dropped.png"

# On another desktop nothing is full screen: the dock is the window manager's there, on every
# desktop; back on the editor's desktop it stands above the editor again.
wmctrl -s 1
on_desktop() { xprop -root _NET_CURRENT_DESKTOP | grep -q "= $1\$"; }
awaited "on the second desktop" 10 "desktop 2" on_desktop 1
dock_managed() { managed_id "$(xdotool search --name '^Kavo Dock$' | head -n1)" && dock_viewable; }
awaited "there the window manager keeps the dock, shown" 10 "openbox to take the dock back" dock_managed
wmctrl -s 0
awaited "back on the first desktop" 10 "desktop 1" on_desktop 0
over_editor "back on the editor's desktop"

wmctrl -i -r "$editor_id" -b remove,fullscreen
awaited "the editor leaves full screen" 10 "the editor's full-screen state to go" \
  bash -c "! xprop -id $editor_id _NET_WM_STATE | grep -q FULLSCREEN"
awaited "the window manager keeps the dock again, shown" 10 "openbox to take the dock back" dock_managed
everywhere() { xprop -id "$(viewable_window "Kavo Dock")" _NET_WM_DESKTOP | grep -q 4294967295; }
awaited "on every desktop" 10 "the dock on every desktop" everywhere

finish
