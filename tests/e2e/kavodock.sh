#!/usr/bin/env bash
# KavoDock in the shipping app under Xvfb + openbox, in a scratch home: another program drags a
# fixture file (text/uri-list) with the real pointer, the dock pops up at the top right, the
# release over the dock zone keeps the file as a card; a real click selects it, Delete removes
# it, Ctrl+Z brings it back, and dragged onto another program's drop window it delivers the same
# URI and leaves the dock.
set -u
bin=$1
source_app=$2
drop_app=$3
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drag.sh"
export QT_LOGGING_RULES='com.tolvane.app.kavodock.info=true'

fixture="$scratch/Report one.txt"
printf 'Quarterly numbers\n' >"$fixture"
uri="file://$(printf '%s' "$fixture" | sed 's/ /%20/g')"

FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the dock watches drags" wait_for "$scratch/err" "drag monitor started (enabled: true)" 30

"$source_app" "$fixture" >"$scratch/source" 2>/dev/null &
pids+=($!)
check "the drag source is mapped" wait_for "$scratch/source" "READY" 20
check "and shown by the window manager" wait_until 10 viewable_window "Drag Source"

lines() { wc -l <"$scratch/err"; }
# since N TEXT [SECONDS]: the same in the app's log.
since() { since_in "$scratch/err" "$@"; }


# The drag: press on the source window and move.
read -r sx sy <<<"$(xdotool search --name '^Drag Source$' getwindowgeometry --shell | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x+120, y+80}')"
xdotool mousemove "$sx" "$sy" mousedown 1
glide $((sx + 40)) $((sy + 10))
check "the drag pops the dock up" wait_for "$scratch/err" "drag started: showing Kavo Dock" 10
check "its capsule is on screen" wait_for "$scratch/err" "FLOATDIAG testframe dock.capsule {{" 10
still_last=
check "the dock holds still at its corner" wait_until 10 holds_still "Kavo Dock"
read -r cx cy <<<"$(dock_zone)"
mark=$(lines)
glide "$cx" "$cy"
check "the dock's drop area sees the drag" since "$mark" "drop area: drag entered" 10
mark=$(lines)
xdotool mouseup 1
check "the release over the dock keeps the file as a card" \
  since "$mark" "FLOATDIAG testframe dock.card.0 {{" 10
check "the source saw its drop taken" wait_for "$scratch/source" "DROPPED copy" 10
import -window root "$scratch/dock.png" 2>/dev/null

# A real click selects the card, Delete removes it, Ctrl+Z brings it back.
read -r kx ky <<<"$(test_frame_centre dock.card.0 "$scratch/err")"
# The click gives the dock the keyboard.
active_is_dock() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$(viewable_window "Kavo Dock")" ]; }
# The drag source takes the keyboard back as its drag ends, some time after the drop: the click
# comes once the keyboard has stayed with one window for half a second.
focus_settled() {
  local before
  before=$(xdotool getactivewindow 2>/dev/null)
  sleep 0.5
  [ "$before" = "$(xdotool getactivewindow 2>/dev/null)" ]
}
check "the keyboard settles after the drop" wait_until 10 focus_settled
xdotool mousemove "$kx" "$ky" click 1
check "the click gives the dock the keyboard" wait_until 10 active_is_dock
mark=$(lines)
xdotool key Delete
check "Delete removes the selected card" since "$mark" "FLOATDIAG testframe dock.card.0 gone" 10
mark=$(lines)
xdotool key ctrl+z
check "Ctrl+Z brings it back" since "$mark" "FLOATDIAG testframe dock.card.0 {{" 10

# Dragged onto another program's drop window it delivers the same URI and leaves the dock.
"$drop_app" "$scratch/dropped" "Drop Window" >"$scratch/drop" 2>/dev/null &
pids+=($!)
check "the drop window is mapped" wait_for "$scratch/drop" "READY" 20
check "and shown by the window manager" wait_until 10 viewable_window "Drop Window"
read -r wx wy <<<"$(xdotool search --name '^Drop Window$' getwindowgeometry --shell | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x+100, y+100}')"
read -r kx ky <<<"$(test_frame_centre dock.card.0 "$scratch/err")"
xdotool mousemove "$kx" "$ky" mousedown 1
glide $((kx - 20)) $((ky + 20))
check "the card's drag starts" wait_for "$scratch/err" "FLOATDIAG dock.drag started" 10
glide "$wx" "$wy"
check "the drop window sees the card's drag" wait_for "$scratch/drop" "ENTERED" 10
mark=$(lines)
xdotool mouseup 1
check "the drop window receives the same URI" wait_for "$scratch/dropped" "$uri" 10
check "and the card leaves the dock" since "$mark" "FLOATDIAG testframe dock.card.0 gone" 10
# Bad drops: a pipe and an unreadable file become file cards, an image whose header claims
# 65000 x 65000 pixels an image card with a placeholder; none of them stalls the app.
mkfifo "$scratch/pipe.txt"
printf 'secret\n' >"$scratch/locked.txt"
chmod 000 "$scratch/locked.txt"
python3 - "$scratch/huge.png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
ihdr = struct.pack(">IIBBBBB", 65000, 65000, 8, 6, 0, 0, 0)
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"\0" * 64)))
PY
# drop_on_dock TITLE ARGS...: another drag source offers ARGS; its drag ends over the dock zone.
drop_on_dock() {
  local title=$1 out="$scratch/source.$1" x y; shift
  "$source_app" "$@" "$title" >"$out" 2>/dev/null &
  pids+=($!)
  bad_sources+=($!)
  wait_for "$out" "READY" 20 || return 1
  wait_until 10 viewable_window "$title" >/dev/null || return 1
  read -r x y <<<"$(xdotool search --name "^$title\$" getwindowgeometry --shell | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x+120, y+80}')"
  xdotool mousemove "$x" "$y" mousedown 1
  glide $((x + 40)) $((y + 10))
  wait_for "$scratch/err" "drag started: showing Kavo Dock" 10 || { xdotool mouseup 1; return 1; }
  still_last=
  wait_until 10 holds_still "Kavo Dock" || { xdotool mouseup 1; return 1; }
  read -r x y <<<"$(dock_zone)"
  local mark
  mark=$(lines)
  glide "$x" "$y"
  since "$mark" "drop area: drag entered" 10 || { xdotool mouseup 1; return 1; }
  xdotool mouseup 1
  wait_for "$out" "DROPPED" 10
}
n=0
bad_sources=()
for bad in "Pipe Source:$scratch/pipe.txt" "Locked Source:$scratch/locked.txt" "Huge Source:--image $scratch/huge.png"; do
  title=${bad%%:*}
  # shellcheck disable=SC2086
  drop_on_dock "$title" ${bad#*:}
  check "$title: the drop gives a card" wait_for "$scratch/err" "FLOATDIAG testframe dock.card.$n {{" 10
  n=$((n + 1))
done
check "the app still answers after the bad drops" kill -0 "${pids[0]}"
kill "${bad_sources[@]}" 2>/dev/null
import -window root "$scratch/dock-bad.png" 2>/dev/null

# A termination request with cards on the dock ends the app cleanly (its widgets once outlived
# the application object and crashed the exit).
kill "${pids[0]}" 2>/dev/null
wait "${pids[0]}" 2>/dev/null; code=$?
check "a termination request with cards on the dock quits with status 0" test $code -eq 0

# A build without the floating dock: the same drag opens the menu-bar dock panel under the
# Shelf's item, and after the drop the Kavo Dock icon carries the count (the bar grows).
QT_LOGGING_RULES="com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true;com.tolvane.app.kavodock.info=true" \
  TOLVANE_VERIFY_DATA_DIR="$scratch/verify" \
  FLOATING_DIAG=1 "$bin/tolvane-check" \
  >/dev/null 2>"$scratch/check.err" &
pids+=($!)
check "the check build finishes its launch" wait_for "$scratch/check.err" "Snapshot.runIfRequested" 30
bar=$(status_bar)
bar_width() { xwininfo -id "$bar" | awk '/Width:/ {print $2}'; }
width_before=$(bar_width)
xdotool mousemove "$sx" "$sy" mousedown 1
glide $((sx + 40)) $((sy + 10))
check "the drag opens the menu-bar dock panel" wait_until 10 viewable KavoDockPanelController
py=$(xwininfo -name KavoDockPanelController | awk '/Absolute upper-left Y/ {print $4}')
px=$(xwininfo -name KavoDockPanelController | awk '/Absolute upper-left X/ {print $4}')
check "it hangs just below the bar" bash -c "[ ${py:-0} -ge 24 ] && [ ${py:-0} -le 40 ]"
mark=$(wc -l <"$scratch/check.err")
glide $((px + 130)) $((py + 110))
check "the panel's drop area sees the drag" since_in "$scratch/check.err" "$mark" "drop area: drag entered" 10
xdotool mouseup 1
check "the source saw the panel take the drop" wait_until 10 bash -c "[ \$(grep -c 'DROPPED copy' '$scratch/source') -ge 2 ]"
check "the Kavo Dock icon shows the count" wait_until 10 bash -c "[ \$(xwininfo -id $bar | awk '/Width:/ {print \$2}') -gt $width_before ]"
# The panel would have gone 0.25 s after the release had the drop added nothing.
check "the panel's check after the drag has run" wait_for "$scratch/check.err" "dock panel: kept after the drag" 10
check "the panel stays open after a drop that added an item" viewable KavoDockPanelController
import -window root "$scratch/dock-panel.png" 2>/dev/null
# The Kavo Dock icon toggles the panel: a click hides the open panel, the next opens it again.
icon_x=$(click_module_icon ledge "$scratch/check.err")
check "a click reaches the Kavo Dock icon" test -n "$icon_x"
panel_shown() { xwininfo -name KavoDockPanelController 2>/dev/null | grep -q IsViewable; }
# The scan's clicks open the tools of the icons it passes, and one of them taking the keyboard
# may put the panel away, or not, in its own time: once the panel has held one state for half a
# second, a hidden one is opened first.
panel_settled() {
  local before
  panel_shown && before=1 || before=0
  sleep 0.5
  panel_shown && [ "$before" = 1 ] || { ! panel_shown && [ "$before" = 0 ]; }
}
check "the panel settles after the scan" wait_until 10 panel_settled
if ! panel_shown; then
  xdotool mousemove "${icon_x:-0}" 12 click 1
  check "a click on the icon opens the hidden panel" wait_until 10 panel_shown
fi
xdotool mousemove "${icon_x:-0}" 12 click 1
check "and hides the open panel" wait_until 10 bash -c "! xwininfo -name KavoDockPanelController 2>/dev/null | grep -q IsViewable"
xdotool mousemove "${icon_x:-0}" 12 click 1
check "a second click opens it under the icon" wait_until 10 viewable KavoDockPanelController

finish
