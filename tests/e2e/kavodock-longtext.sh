#!/usr/bin/env bash
# KavoDock in the shipping app under Xvfb + openbox: another program drags a 20 MB text onto
# the dock with the real pointer; the text never arrives whole, so the drop is refused and the
# dock says why under its capsule instead of ignoring it without a word.
set -u
bin=$1
source_app=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drag.sh"
export QT_LOGGING_RULES='com.tolvane.app.kavodock.info=true'

fixture="$scratch/long.txt"
python3 -c 'import sys; sys.stdout.write("word " * 4000000)' >"$fixture"

FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the dock watches drags" wait_for "$scratch/err" "drag monitor started (enabled: true)" 30

"$source_app" --text "$fixture" >"$scratch/source" 2>/dev/null &
pids+=($!)
check "the drag source is mapped" wait_for "$scratch/source" "READY" 20
check "and shown by the window manager" wait_until 10 viewable_window "Drag Source"

lines() { wc -l <"$scratch/err"; }
# since N TEXT [SECONDS]: the same in the app's log.
since() { since_in "$scratch/err" "$@"; }


read -r sx sy <<<"$(xdotool search --name '^Drag Source$' getwindowgeometry --shell | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x+120, y+80}')"
xdotool mousemove "$sx" "$sy" mousedown 1
glide $((sx + 40)) $((sy + 10))
check "the drag pops the dock up" wait_for "$scratch/err" "drag started: showing Kavo Dock" 10
still_last=
check "the dock holds still at its corner" wait_until 10 holds_still "Kavo Dock"
read -r cx cy <<<"$(dock_zone)"
mark=$(lines)
glide "$cx" "$cy"
check "the dock's drop area sees the drag" since "$mark" "drop area: drag entered" 10
mark=$(lines)
xdotool mouseup 1
check "the drop is refused with its reason" since "$mark" "drop: refused: The app you dragged from sent nothing, so nothing was added to Kavo Dock." 20
check "the reason shows under the dock" since "$mark" "FLOATDIAG testframe dock.notice {{" 10
check "no card was made" bash -c "! tail -n +$((mark + 1)) '$scratch/err' | grep -q 'testframe dock.card.0 {{'"
check "the app still answers" kill -0 "${pids[0]}"

finish
