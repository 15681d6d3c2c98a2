#!/usr/bin/env bash
# The preview window of the shipping app, opened from the Desktop tool under Xvfb + openbox
# and worked by the mouse alone: a real click on a card's Quick Look button shows the file and
# where it stands among the category's twelve ("1 of 12"), clicks on Next and Previous step
# through them (the window's name follows the file), and a click on Close takes the window
# away.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'

desk="$scratch/Desktop"
mkdir -p "$desk"
for i in $(seq -w 1 12); do
  convert -size 320x200 "xc:rgb($((10#$i * 20)),90,160)" "$desk/picture-$i.png"
done

FLOATING_DIAG=1 TOLVANE_DESKTOP_DIR="$desk" "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the Desktop shortcut registers" wait_for "$scratch/err" "desktop active" 30
xdotool key super+alt+7
check "the tool counts twelve pictures" wait_for "$scratch/err" \
  "FLOATDIAG desktop.counts pdfs=0 images=12" 20

lines() { wc -l <"$scratch/err"; }
# since N TEXT [SECONDS]: true once the log holds TEXT after its first N lines.
since() { since_in "$scratch/err" "$@"; }
# click_frame NAME: a real click in the middle of a test frame once it stands still on screen.
click_frame() {
  local x y w h
  read -r x y w h <<<"$(settled_frame "$1" "$scratch/err" 10)"
  [ -n "${h:-}" ] && xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
# shown_name: the file the preview says it shows last, from its position line.
shown_name() {
  grep 'FLOATDIAG quicklook shows ' "$scratch/err" | tail -1 | awk '{print $NF}'
}
# preview_window NAME: the id of the visible window named NAME.
preview_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
window_named() { [ -n "$(preview_window "$1")" ]; }
no_window_named() { [ -z "$(preview_window "$1")" ]; }

check "the Images capsule takes a click" click_frame desktop.capsule.images
read -r ax ay aw ah <<<"$(settled_frame desktop.actions.0 "$scratch/err" 10)"
mark=$(lines)
# The Quick Look button is the last of the first card's action row (6 points of margin, 30 wide).
xdotool mousemove $((ax + aw - 6 - 15)) $((ay + ah / 2)) click 1
check "a click on the card's Quick Look button shows the first of twelve" \
  since "$mark" "FLOATDIAG quicklook shows 1 of 12 " 10
first=$(shown_name)
check "the preview window is there, named after the file" wait_until 10 window_named "$first"

mark=$(lines)
check "Next takes a click" click_frame quickLook.next
check "and the preview shows 2 of 12" since "$mark" "FLOATDIAG quicklook shows 2 of 12 " 10
second=$(shown_name)
check "another file" test "$second" != "$first"
check "the window's name follows it" wait_until 10 window_named "$second"

mark=$(lines)
xdotool click 1
check "a second click on Next shows 3 of 12" since "$mark" "FLOATDIAG quicklook shows 3 of 12 " 10

mark=$(lines)
check "Previous takes a click" click_frame quickLook.previous
check "and the preview is back at 2 of 12" since "$mark" "FLOATDIAG quicklook shows 2 of 12 $second" 10

window=$(preview_window "$second")
check "Close takes a click" click_frame quickLook.close
check "and the preview window goes" wait_until 10 no_window_named "$second"
# (xwininfo without a window id waits for a click: only ask with one.)
gone() { [ -n "$window" ] && ! xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; }
check "it is no longer mapped" wait_until 5 gone
check "the app still runs" kill -0 "${pids[-1]}"

finish
