#!/usr/bin/env bash
# KavoDock in the shipping app under Xvfb + openbox: another program drags text onto the dock
# with the real pointer and, asked for the text at the drop, never answers. The app's main loop
# goes on meanwhile (it answers the window manager's "are you there" ping while the drop still
# waits for its source), then the drop is refused and the dock says why under its capsule.
set -u
bin=$1
source_app=$2
ping_tool=$3
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drag.sh"
export QT_LOGGING_RULES='com.tolvane.app.kavodock.info=true'
log="$scratch/err"

FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$log" &
app=$!
pids+=($app)
check "the dock watches drags" wait_for "$log" "drag monitor started (enabled: true)" 30
bar=$(status_bar)
check "the app's status bar is shown" test -n "$bar"

printf 'unused\n' >"$scratch/unused.txt"
"$source_app" --mute "$scratch/unused.txt" >"$scratch/source" 2>/dev/null &
pids+=($!)
check "the drag source is mapped" wait_for "$scratch/source" "READY" 20
check "and shown by the window manager" wait_until 10 viewable_window "Drag Source"

lines() { wc -l <"$log"; }
read -r sx sy <<<"$(window_point "Drag Source" 120 80)"
xdotool mousemove "$sx" "$sy" mousedown 1
glide $((sx + 40)) $((sy + 10))
check "the drag pops the dock up" wait_for "$log" "drag started: showing Kavo Dock" 10
still_last=
check "the dock holds still at its corner" wait_until 10 holds_still "Kavo Dock"
read -r cx cy <<<"$(dock_zone)"
mark=$(lines)
glide "$cx" "$cy"
check "the dock's drop area sees the drag" since_in "$log" "$mark" "drop area: drag entered" 10
check "the source hears the dock accept it" wait_for "$scratch/source" "ACCEPTED" 10
mark=$(lines)
xdotool mouseup 1
check "the app asks the source for the text" wait_for "$scratch/source" "ASKED" 20
# The ping waits for the app's answer; the drop's refusal must not have come first.
timeout 60 "$ping_tool" "$bar" >"$scratch/ping" 2>&1
first=ping
tail -n +$((mark + 1)) "$log" | grep -q "drop: refused" && first=refusal
check "the app answers a ping" grep -q PONG "$scratch/ping"
check "while the drop still waits for its source" test "$first" = ping
check "the drop is refused with its reason" since_in "$log" "$mark" "drop: refused: " 30
check "the reason shows under the dock" since_in "$log" "$mark" "FLOATDIAG testframe dock.notice {{" 10
check "no card was made" bash -c "! tail -n +$((mark + 1)) '$log' | grep -q 'testframe dock.card.0 {{'"
check "the app still answers" kill -0 "$app"
finish
