#!/usr/bin/env bash
# The floating calculator of the real executable under Xvfb + openbox: a real click makes it
# take the keyboard, typed keys (parentheses too) calculate, and Ctrl+C puts the result on the
# X clipboard.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"

# rect_of LINE KEY: "x y w h" of the "{{x, y}, {w, h}}" after KEY= in a FLOATDIAG frame line.
rect_of() {
  sed -n "s/.*$2={{\([-0-9.]*\), \([-0-9.]*\)}, {\([-0-9.]*\), \([-0-9.]*\)}}.*/\1 \2 \3 \4/p" <<<"$1"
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

# The display card sits under the controls row at the top of the calculator column, which is
# the right-hand 296 points of the composition.
top=$((900 - cy - ch))
xdotool mousemove $((cx + cw - 148)) $((top + 70))
check "the panel takes the pointer over its display" wait_for "$scratch/err" "FLOATDIAG Calculator capture=true"
xdotool click 1
check "the click reaches the panel" wait_for "$scratch/err" "FLOATDIAG Calculator up at"
xdotool type --delay 40 "12+30="
xdotool key ctrl+c
clipboard_is() {
  for _ in $(seq 1 50); do
    [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
check "Ctrl+C copies the result of the typed sum" clipboard_is 42

# Typed parentheses group a part of the calculation: 12*(3+4)= is 84, not 12*3+4 = 40.
xdotool type --delay 40 "12*(3+4)="
xdotool key ctrl+c
check "typed parentheses group the sum: 12*(3+4)= shows 84" clipboard_is 84

# Escape is the calculator's clear key: the display reads 0 again and the panel stays.
xdotool key Escape ctrl+c
check "Escape clears the calculation" clipboard_is 0
check "and leaves the calculator open" bash -c "xwininfo -name Calculator | grep -q IsViewable"

finish
