#!/usr/bin/env bash
# The floating timer of the real executable under Xvfb + openbox on a private session bus with
# a recording notification server: clicks and Up/Down on the wheels set 0:00:03, Space starts
# the countdown, and its end is saved, noticed once and sounded. After the end, and again after
# a reset and after a countdown under a compositor, the shortcut hides and shows the panel
# twice and its body must still be there: drawn on the screen and showing to a screen reader.
set -u
bin=$1
server=$2
owner=$3
source "$(dirname "$0")/lib.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
a11y_connect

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

# pixel X Y: the screen's colour there.
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n1 | grep -o '#[0-9A-Fa-f]\{6\}'; }
# drawn NAME: the lower middle of that frame (a dial's blank face, a button's fill under its
# words) is not the desktop that shows at the screen's left edge beside it.
drawn() {
  local x y w h at
  read -r x y w h <<<"$(test_frame "$1" "$scratch/err")"
  [ -n "${h:-}" ] || return 1
  at=$((y + h * 3 / 4))
  [ "$(pixel $((x + w / 2)) "$at")" != "$(pixel 1 "$at")" ]
}
# showing TEXT: an object whose name starts with TEXT shows to a screen reader.
showing() {
  local queue=() next name
  mapfile -t queue < <(children org.a11y.atspi.Registry /org/a11y/atspi/accessible/root)
  while [ ${#queue[@]} -gt 0 ]; do
    next=${queue[0]}; queue=("${queue[@]:1}")
    name=$(accessible_name $next)
    # Bit 25 of the first state word: the object is showing on the screen.
    if [[ $name == "$1"* ]] && dbus-send --bus="$a11y_bus" --print-reply=literal --dest=${next% *} \
      ${next#* } org.a11y.atspi.Accessible.GetState 2>/dev/null |
      awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+$/) { print $i; exit } }' |
      { read -r word && [ $(((word >> 25) & 1)) = 1 ]; }; then
      return 0
    fi
    mapfile -t -O ${#queue[@]} queue < <(children $next)
  done
  return 1
}
# reopen_twice: the shortcut hides the panel and shows it again, twice.
reopen_twice() {
  local n
  for n in 1 2; do
    xdotool key super+alt+4
    wait_gone Timer 10 || { echo "  round $n: the panel stayed (focus: $(xdotool getwindowfocus getwindowname 2>&1))"; return 1; }
    xdotool key super+alt+4
    wait_for_window Timer 10 || { echo "  round $n: the panel did not come back"; return 1; }
  done
  # Once the panel has the keyboard again its frames are where it shows.
  wait_until 10 timer_has_focus || { echo "  the panel has no keyboard (focus: $(xdotool getwindowfocus getwindowname 2>&1))"; return 1; }
  settled_frame timer.dial "$scratch/err" >/dev/null
}
# whole WHEN NAME...: after reopen_twice, the dial and the named frames are drawn, and the
# dial and the main button's title show to a screen reader.
whole() {
  local when=$1 caption=$2 title=$3 frame; shift 3
  for frame in timer.dial timer.main "$@"; do
    check "$when: $frame is drawn" wait_until 5 drawn "$frame"
  done
  check "$when: the dial (\"$caption\") shows" wait_until 10 showing "Timer (3s), $caption"
  check "$when: \"$title\" shows" wait_until 10 showing "$title"
}
# The window the user goes back to after Start: a click into it raises it, and the panel, which
# floats above ordinary windows, stays over it. (Start used to let the panels step aside for a
# permission prompt that never shows here; that window then covered all but the top controls.)
read -r dx dy _ _ <<<"$(test_frame timer.dial "$scratch/err")"
xev -name tolvane-e2e-behind -geometry "900x500+$((dx - 300))+$((dy + 20))" >/dev/null 2>&1 &
pids+=($!)
behind_pid=$!
check "a window opens behind the timer" wait_for_window tolvane-e2e-behind 10
xdotool mousemove $((dx - 250)) $((dy + 400)) click 1
behind=$(viewable_window tolvane-e2e-behind)
timer_above() { stacked_above "$(viewable_window Timer)" "$behind"; }
check "the timer stays above the window clicked behind it" wait_until 5 timer_above
not() { ! "$@"; }
# uncovered NAME: the lower middle of that frame is not the window behind's white.
uncovered() {
  local x y w h
  read -r x y w h <<<"$(test_frame "$1" "$scratch/err")"
  [ -n "${h:-}" ] && [ "$(pixel $((x + w / 2)) $((y + h * 3 / 4)))" != "#FFFFFF" ]
}
check "the window behind leaves the main button uncovered" wait_until 5 uncovered timer.main
kill "$behind_pid"
# Gone from the window manager's list too, which is what tells the panel whether it is in front.
behind_listed() { stacking_position "$behind" >/dev/null; }
wait_until 10 not behind_listed
# The user comes back to the panel: a click on the finished dial (which toggles nothing then)
# gives it the keyboard again.
read -r dx dy <<<"$(test_frame_centre timer.dial "$scratch/err")"
xdotool mousemove "$dx" "$dy" click 1
check "a click gives the panel the keyboard again" wait_until 10 timer_has_focus
check "the timer's shortcut is in force" wait_for "$scratch/err" "shortcuts: timer active" 10
check "the shortcut hides and shows the finished timer twice" reopen_twice
whole "finished" "Time's Up" Reset
# Space is the main button's Reset: the setup again, with its wheels.
before=$(lines_of "$scratch/err")
xdotool key space
check "the reset brings the setup back" since_in "$scratch/err" "$before" "testframe timer.wheel.seconds {{" 5
check "the shortcut hides and shows the reset timer twice" reopen_twice
whole "reset" "Ready" Start timer.wheel.minutes timer.wheel.seconds
# The same countdown under a compositor, which the panel did not know when it was made.
picom --config /dev/null --backend xrender >/dev/null 2>&1 &
pids+=($!)
check "a compositor runs" "$owner"
xdotool key space
check "the countdown under the compositor ends" wait_until 8 bash -c "[ \$(grep -c '^Timer Finished' '$scratch/notices') = 2 ]"
check "the shortcut hides and shows it twice under the compositor" reopen_twice
whole "finished under a compositor" "Time's Up" Reset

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
