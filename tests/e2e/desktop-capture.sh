#!/usr/bin/env bash
# Capture with the desktop's screenshot program (the second argument: xfce4-screenshooter or
# spectacle): a real click on Capture, an area dragged out as a user drags it, and the picture
# saved in the Desktop folder (where the Desktop settings say screenshots go), counted in
# Screenshots and shown there as a card.
set -u
bin=$1
name=${2:-xfce4-screenshooter}
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'

program=$(command -v "$name") || { echo "FAIL $name is not installed (scripts/setup installs it)"; exit 1; }
desk="$scratch/Desktop"
mkdir -p "$desk" "$scratch/bin" "$scratch/home"
# The one screenshot program the app finds, and no other to come first.
ln -s "$program" "$scratch/bin/$name"

PATH="$scratch/bin" FLOATING_DIAG=1 TOLVANE_DESKTOP_DIR="$desk" \
  "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the shortcuts register" wait_for "$scratch/err" "desktop active" 30
for other in gnome-screenshot spectacle xfce4-screenshooter; do
  [ "$other" = "$name" ] && continue
  check "no $other in the app's way" bash -c "! PATH='$scratch/bin' command -v $other"
done

click_frame() {
  local x y w h
  read -r x y w h <<<"$(settled_frame "$1" "$scratch/err" 10)"
  [ -n "${h:-}" ] && xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
since() { since_in "$scratch/err" "$@"; }

xdotool key super+alt+7
check "the Desktop tool counts no screenshot" wait_for "$scratch/err" \
  "FLOATDIAG desktop.counts pdfs=0 images=0 movies=0 screenshots=0" 20
check "the Screenshots capsule takes a click" click_frame desktop.capsule.screenshots
mark=$(lines_of "$scratch/err")
check "Capture takes a click" click_frame desktop.capture
check "the tool steps aside" since "$mark" "FLOATDIAG testframe desktop.capture gone" 10
# The program starts 0.3 s later and grabs the pointer for its area: spectacle shows its area
# window then, waited for (a busy machine takes seconds to start it); the other is given time.
area_shown() { xdotool search --onlyvisible --class "$name" >/dev/null 2>&1; }
if [ "$name" = spectacle ]; then
  wait_until 30 area_shown || echo "waited 30 s for spectacle's area window; none showed"
  sleep 0.5 # its grab comes with the window
else
  sleep 1.5
fi
xdotool mousemove 100 100 mousedown 1 mousemove 200 150 sleep 0.2 mousemove 300 220 sleep 0.2 mouseup 1
# Spectacle keeps the area for adjusting until it is accepted, as a user does with Return.
[ "$name" = spectacle ] && sleep 0.5 && xdotool key Return

saved() { compgen -G "$desk/Screenshot from *.png" >/dev/null; }
check "the picture is saved on the Desktop" wait_until 15 saved
check "it is a picture of the area" bash -c \
  "identify -format '%wx%h' \"\$(compgen -G '$desk/Screenshot from *.png' | head -1)\" | grep -qx '20[01]x12[01]'"
check "nothing is left in the home folder" bash -c "! compgen -G '$HOME/Screenshot*' >/dev/null"
check "the Screenshots category grows" wait_for "$scratch/err" \
  "FLOATDIAG desktop.counts pdfs=0 images=0 movies=0 screenshots=1" 15
mark=$(lines_of "$scratch/err")
xdotool key super+alt+7
check "its card shows in Screenshots" since "$mark" "FLOATDIAG testframe desktop.card.0 {{" 10

# What the screenshot program started on the case's own bus (its services) would outlive the
# case and hold its output open: each is ended by its process id, as the app was.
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
