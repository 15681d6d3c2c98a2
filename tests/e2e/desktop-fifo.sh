#!/usr/bin/env bash
# A FIFO on the Desktop named like a picture ("photo.png"), beside a real picture: the shipping
# app's Desktop tool lists only files and folders, so the FIFO becomes no card and nothing ever
# opens it; the real picture's card previews it, decoded off the main thread, and the preview
# still closes on Escape.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'

desk="$scratch/Desktop"
mkdir -p "$desk"
mkfifo "$desk/photo.png"
convert -size 320x200 "xc:rgb(200,90,60)" "$desk/real.png"

FLOATING_DIAG=1 TOLVANE_DESKTOP_DIR="$desk" "$bin/tolvane" >/dev/null 2>"$scratch/err" &
app=$!
pids+=("$app")
check "the Desktop shortcut registers" wait_for "$scratch/err" "desktop active" 30
xdotool key super+alt+7
check "the tool counts the one real picture, not the FIFO" wait_for "$scratch/err" \
  "FLOATDIAG desktop.counts pdfs=0 images=1 " 20
grep -m1 'FLOATDIAG desktop.counts' "$scratch/err"

lines() { wc -l <"$scratch/err"; }
since() { since_in "$scratch/err" "$@"; }
# click_frame NAME: a real click in the middle of a test frame once it stands still on screen.
click_frame() {
  local x y w h
  read -r x y w h <<<"$(settled_frame "$1" "$scratch/err" 10)"
  [ -n "${h:-}" ] && xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
shown() { [ -n "$(xdotool search --onlyvisible --name '^real.png$' 2>/dev/null)" ]; }
gone() { ! shown; }
check "the Images capsule takes a click" click_frame desktop.capsule.images
read -r ax ay aw ah <<<"$(settled_frame desktop.actions.0 "$scratch/err" 10)"
mark=$(lines)
# The Quick Look button is the last of the first card's action row (6 points of margin, 30 wide).
xdotool mousemove $((ax + aw - 6 - 15)) $((ay + ah / 2)) click 1
check "the card's Quick Look shows the real picture" since "$mark" "FLOATDIAG quicklook shows" 10
check "decoded from its bytes at its size" since "$mark" "FLOATDIAG quicklook picture 320x200" 10
check "the preview window is there, named after the file" wait_until 10 shown
[ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/desktop-fifo.png"
xdotool key Escape
check "the preview closes on Escape" wait_until 10 gone
check "the app still runs" kill -0 "$app"

finish
