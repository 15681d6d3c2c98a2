#!/usr/bin/env bash
# The floating timer of the real executable under Xvfb + openbox on a private session bus with
# a recording notification server: clicks and Up/Down on the wheels set 0:00:03, Space starts
# the countdown, and its end is saved, noticed once and sounded.
set -u
bin=$1
server=$2
source "$(dirname "$0")/lib.sh"

stdbuf -oL "$server" "$scratch/notices" >"$scratch/server" 2>&1 &
pids+=($!)
check "the notification server is on the bus" wait_for "$scratch/server" "READY" 20

mkdir -p "$scratch/store"
welcome_seen "$scratch/store/Home"
FLOATING_DIAG=1 TOLVANE_AUDIO=null APP_STORE="$scratch/store" \
  "$bin/tolvane-check" --floating-tools --show-floating=timer >"$scratch/out" 2>"$scratch/err" &
pids+=($!)
check "the timer reports its frames" wait_for "$scratch/err" "FLOATDIAG testframe timer.wheel.seconds {{" 30

# wheel_row NAME: "x y", the middle of the named wheel's middle row on the screen.
wheel_row() { test_frame "$1" "$scratch/err" | awk '{printf "%d %d\n", $1 + $3 / 2, $2 + 14 + 4 + 42}'; }
read -r mx my <<<"$(wheel_row timer.wheel.minutes)"
read -r sx sy <<<"$(wheel_row timer.wheel.seconds)"
check "the wheels have frames" test -n "${mx:-}" -a -n "${sx:-}"

# The first click makes the panel key; the second, on the minutes wheel's middle row (25),
# gives the wheel the keyboard, and Up 25 times brings it to 0.
xdotool mousemove "${mx:-0}" "${my:-0}" click 1
wait_for "$scratch/err" "FLOATDIAG Timer up at" 5
# The keys go where the focus is: to the panel once the window manager gave it the keyboard.
timer_has_focus() { [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = Timer ]; }
wait_until 10 timer_has_focus
sleep 0.5 # apart from the first click by more than a double click's time
xdotool click 1
for _ in $(seq 1 25); do xdotool key Up; done
# The seconds wheel from 0 to 3.
xdotool mousemove "${sx:-0}" "${sy:-0}" click 1
for _ in 1 2 3; do xdotool key Down; done
xdotool key space

saved_notified() { grep -q '"notifiedCompletion":true' "$scratch/store/Timer.json" 2>/dev/null; }
check "the countdown of three seconds was started" \
  wait_until 3 grep -qs '"duration":3[,}]' "$scratch/store/Timer.json"
# Four seconds from the start, in milliseconds: $SECONDS counts whole seconds and could leave
# barely the countdown itself.
started=$(date +%s%N)
within_ms() { # within_ms LIMIT COMMAND...: the command holds before LIMIT ms since the start
  local limit=$1; shift
  while [ $((($(date +%s%N) - started) / 1000000)) -lt "$limit" ]; do "$@" && return 0; sleep 0.05; done
  return 1
}
check "its end is saved as noticed within 4 s" within_ms 4000 saved_notified
notices() { grep -c '^Timer Finished' "$scratch/notices" 2>/dev/null || true; }
one_notice() { test "$(notices)" = 1; }
check "the server got one \"Timer Finished\"" wait_until 3 one_notice
check "the alert sound played" wait_for "$scratch/err" "played Ping" 3
sleep 1.5 # the time is what is tested: a second notice would have come by now
check "no second notice follows" one_notice

# The timer's settings control opens the settings window above the floating panel.
read -r gx gy <<<"$(test_frame_centre timer.settings "$scratch/err")"
xdotool mousemove "${gx:-0}" "${gy:-0}" click 1
window_of() { xwininfo -root -tree | grep -F "\"$1\": (\"tolvane-check\"" | awk '{print $1}' | head -n1; }
settings_shows() { local id; id=$(window_of Tolvane); [ -n "$id" ] && xwininfo -id "$id" | grep -q IsViewable; }
check "the settings control opens the settings window" wait_until 10 settings_shows
# The window manager restacks after the map, so wait for its list to show the order.
stacking_settings_above_timer() { stacked_above "$(window_of Tolvane)" "$(window_of Timer)"; }
check "the settings window stacks above the timer" wait_until 10 stacking_settings_above_timer
echo "stacking: settings at $(stacking_position "$(window_of Tolvane)" || echo ?), timer at $(stacking_position "$(window_of Timer)" || echo ?)"

finish
