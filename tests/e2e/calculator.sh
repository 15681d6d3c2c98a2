#!/usr/bin/env bash
# The floating calculator of the real executable under Xvfb + openbox: a real click makes it
# take the keyboard, typed keys (parentheses too) calculate, the display shows the result as a
# screen reader reads it (0.3-0.2-0.1 is 0), and Ctrl+C puts the result on the X clipboard.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"

# rect_of LINE KEY: "x y w h" of the "{{x, y}, {w, h}}" after KEY= in a FLOATDIAG frame line.
rect_of() {
  sed -n "s/.*$2={{\([-0-9.]*\), \([-0-9.]*\)}, {\([-0-9.]*\), \([-0-9.]*\)}}.*/\1 \2 \3 \4/p" <<<"$1"
}

# The app speaks to screen readers on the accessibility bus of a session bus of this script's
# own, so the display can be read as one hears it: its result line is named by what it shows.
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
a11y_connect
# find_display: "BUS PATH" of the object named "Display", looked for from the top down.
find_display() {
  local queue=() next
  mapfile -t queue < <(children org.a11y.atspi.Registry /org/a11y/atspi/accessible/root)
  while [ ${#queue[@]} -gt 0 ]; do
    next=${queue[0]}; queue=("${queue[@]:1}")
    if [ "$(accessible_name $next)" = Display ]; then echo "$next"; return 0; fi
    mapfile -t -O ${#queue[@]} queue < <(children $next)
  done
  return 1
}
# display_shows TEXT: one of the display's lines (the calculation and its result) is TEXT.
display_shows() {
  local bus path
  [ -n "$display" ] || return 1
  children $display | while read -r bus path; do accessible_name "$bus" "$path"; done |
    grep -qx -- "$1"
}

mkdir -p "$scratch/store"
FLOATING_DIAG=1 APP_STORE="$scratch/store" \
  "$bin/tolvane-check" --floating-calculator >"$scratch/out" 2>"$scratch/err" &
pids+=($!)
check "frame lines after the launch" wait_for "$scratch/err" "FLOATDIAG frame calculator " 30
line=$(grep '^FLOATDIAG frame calculator ' "$scratch/err")
read -r cx cy cw ch <<<"$(rect_of "$line" objects)"
check "the calculator has a panel" test -n "${cw:-}"
cx=${cx:-0} cy=${cy:-0} cw=${cw:-0} ch=${ch:-0}
display=$(find_display)
check "the display is there for screen readers" test -n "$display"

# The display card sits under the controls row at the top of the calculator column, which is
# the right-hand 296 points of the composition.
top=$((900 - cy - ch))
xdotool mousemove $((cx + cw - 148)) $((top + 70))
check "the panel takes the pointer over its display" wait_for "$scratch/err" "FLOATDIAG Calculator capture=true"
xdotool click 1
check "the click reaches the panel" wait_for "$scratch/err" "FLOATDIAG Calculator up at"
xdotool type --delay 40 "12+30="
xdotool key ctrl+c
check "Ctrl+C copies the result of the typed sum" clipboard_is 42

# Typed parentheses group a part of the calculation: 12*(3+4)= is 84, not 12*3+4 = 40.
xdotool type --delay 40 "12*(3+4)="
xdotool key ctrl+c
check "typed parentheses group the sum: 12*(3+4)= copies 84" clipboard_is 84
check "and the display shows 84" wait_until 20 display_shows 84

# The decimal result of the keyed numbers, not the binary noise of the arithmetic.
xdotool type --delay 40 "0.3-0.2-0.1="
xdotool key ctrl+c
check "0.3-0.2-0.1= copies 0" clipboard_is 0
xdotool type --delay 40 "5.000000001-5="
xdotool key ctrl+c
check "5.000000001-5= copies 1e-09" clipboard_is 1e-09
check "and the display shows 1e-09" wait_until 20 display_shows 1e-09

# Escape is the calculator's clear key: the display reads 0 again and the panel stays.
xdotool key Escape ctrl+c
check "Escape clears the calculation" clipboard_is 0
check "and leaves the calculator open" bash -c "xwininfo -name Calculator | grep -q IsViewable"

finish
