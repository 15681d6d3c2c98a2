#!/usr/bin/env bash
# The dock goes away only when it holds nothing, Capture or not, under Xvfb + openbox with
# xfce4-screenshooter: a file dragged from another program onto the dock is a card; the Desktop
# tool's Capture takes the dock out of the picture while the screenshot program runs, and once
# the program is done the dock is back with its card, mapped in the X server's view.
set -u
bin=$1
source_app=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drag.sh"
export QT_LOGGING_RULES='com.tolvane.app.kavodock.info=true;com.tolvane.app.shortcuts.info=true'
name=xfce4-screenshooter
program=$(command -v "$name") || { echo "FAIL $name is not installed (scripts/setup installs it)"; exit 1; }
desk="$scratch/Desktop"
mkdir -p "$desk" "$scratch/bin"
# The one screenshot program the app finds, and no other to come first.
ln -s "$program" "$scratch/bin/$name"
fixture="$scratch/Report one.txt"
printf 'Quarterly numbers\n' >"$fixture"

PATH="$scratch/bin" FLOATING_DIAG=1 TOLVANE_DESKTOP_DIR="$desk" \
  "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the dock watches drags" wait_for "$scratch/err" "drag monitor started (enabled: true)" 30
check "the shortcuts register" wait_for "$scratch/err" "desktop active" 30

"$source_app" "$fixture" >"$scratch/source" 2>/dev/null &
pids+=($!)
check "the drag source is mapped" wait_for "$scratch/source" "READY" 20
check "and shown by the window manager" wait_until 10 viewable_window "Drag Source"
lines() { wc -l <"$scratch/err"; }
since() { since_in "$scratch/err" "$@"; }

read -r sx sy <<<"$(xdotool search --name '^Drag Source$' getwindowgeometry --shell | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x+120, y+80}')"
xdotool mousemove "$sx" "$sy" mousedown 1
glide $((sx + 40)) $((sy + 10))
check "the drag pops the dock up" wait_for "$scratch/err" "drag started: showing Kavo Dock" 10
still_last=
check "the dock holds still at its corner" wait_until 10 holds_still "Kavo Dock"
read -r cx cy <<<"$(dock_zone)"
glide "$cx" "$cy"
check "the dock's drop area sees the drag" since 0 "drop area: drag entered" 10
mark=$(lines)
xdotool mouseup 1
check "the release keeps the file as a card" since "$mark" "FLOATDIAG testframe dock.card.0 {{" 10
sleep 1
dock_shown() { viewable_window "Kavo Dock" >/dev/null; }
dock_hidden() { ! dock_shown; }
check "the dock shows its card" dock_shown

click_frame() {
  local x y w h
  read -r x y w h <<<"$(settled_frame "$1" "$scratch/err" 10)"
  [ -n "${h:-}" ] && xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
xdotool key super+alt+7
check "the Desktop tool opens" wait_for "$scratch/err" "FLOATDIAG testframe desktop.capsule.screenshots {{" 20
check "the Screenshots capsule takes a click" click_frame desktop.capsule.screenshots
check "Capture takes a click" click_frame desktop.capture
check "the dock leaves the picture" wait_until 5 dock_hidden
sleep 1.5 # the program starts 0.3 s later and grabs the pointer for its area
check "and stays out of it while the program runs" dock_hidden
import -window root "$scratch/during.png" 2>/dev/null
xdotool mousemove 100 100 mousedown 1 mousemove 200 150 sleep 0.2 mousemove 300 220 sleep 0.2 mouseup 1
saved() { compgen -G "$desk/Screenshot from *.png" >/dev/null; }
check "the picture is saved on the Desktop" wait_until 15 saved
check "the dock is back once the program is done" wait_until 15 dock_shown
card_kept() { grep -F 'testframe dock.card.0 ' "$scratch/err" | tail -n1 | grep -q '{{'; }
check "with its card" card_kept
sleep 0.5
import -window root "$scratch/after.png" 2>/dev/null
[ -n "${CAPTURE_SHOTS:-}" ] && cp "$scratch"/during.png "$scratch"/after.png "$CAPTURE_SHOTS"/ 2>/dev/null

bus_clients() {
  local name
  for name in $(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.ListNames 2>/dev/null | grep -oE '":[0-9.]+"' | tr -d '"'); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
      awk '/uint32/ {print $2}'
  done | sort -u
}
for pid in $(bus_clients); do [ "$pid" != $$ ] && pids+=("$pid"); done

finish
