#!/usr/bin/env bash
# Floating panels of the real executable under Xvfb + openbox: two tools opened from the
# command line, their frames, levels and focus, and real clicks through and into a panel.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"

# wait_count FILE TEXT N [SECONDS]: true once FILE holds TEXT on N lines.
wait_count() {
  local deadline=$((SECONDS + ${4:-20}))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(grep -cF -- "$2" "$1" 2>/dev/null)" -ge "$3" ] && return 0
    sleep 0.1
  done
  return 1
}

# rect_of LINE KEY: "x y w h" of the "{{x, y}, {w, h}}" after KEY= in a FLOATDIAG frame line.
rect_of() {
  sed -n "s/.*$2={{\([-0-9.]*\), \([-0-9.]*\)}, {\([-0-9.]*\), \([-0-9.]*\)}}.*/\1 \2 \3 \4/p" <<<"$1"
}

# window_geometry NAME: "x y w h" of our client window titled NAME, in X's own y-down space.
window_geometry() {
  local info
  info=$(xwininfo -name "$1" 2>/dev/null) || return 1
  echo "$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")" \
       "$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")" \
       "$(awk '/Width:/ {print $2}' <<<"$info")" "$(awk '/Height:/ {print $2}' <<<"$info")"
}

window_id() { xwininfo -name "$1" 2>/dev/null | awk '/Window id/ {print $4}'; }
active_window() { xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}'; }
same_id() { [ $(($1)) -eq $(($2)) ]; }

# The user's own window, under everything, holding the focus; it logs the clicks it gets.
stdbuf -oL xev -geometry 1440x900+0+0 -name e2e-user-window -event button >"$scratch/xev" 2>&1 &
pids+=($!)
user=""
for _ in $(seq 1 100); do
  user=$(window_id e2e-user-window)
  [ -n "$user" ] && same_id "$(active_window)" "$user" && break
  sleep 0.05
done
check "the user's window has the focus" same_id "$(active_window)" "${user:-0}"

welcome_seen "$scratch/store/Home"
FLOATING_DIAG=1 APP_STORE="$scratch/store" \
  "$bin/tolvane-check" --floating-tools --show-floating=timer,calculator \
  >"$scratch/out" 2>"$scratch/err" &
pids+=($!)
check "frame lines after the launch" wait_for "$scratch/err" "FLOATDIAG frame mouse "
check "ten frame lines" test "$(grep -c '^FLOATDIAG frame ' "$scratch/err")" -eq 10
check "tools never shown have no frame" grep -qxF "FLOATDIAG frame currency panel=- objects=-" "$scratch/err"

timer_line=$(grep '^FLOATDIAG frame timer ' "$scratch/err")
calculator_line=$(grep '^FLOATDIAG frame calculator ' "$scratch/err")
read -r tx ty tw th <<<"$(rect_of "$timer_line" objects)"
read -r cx cy cw ch <<<"$(rect_of "$calculator_line" objects)"
check "the timer has a panel" test -n "${tw:-}"
check "the calculator has a panel" test -n "${cw:-}"
tx=${tx:-0} ty=${ty:-0} tw=${tw:-0} th=${th:-0} cx=${cx:-0} cy=${cy:-0} cw=${cw:-0} ch=${ch:-0}
check "the two tools do not overlap" \
  test $((tx >= cx + cw || cx >= tx + tw || ty >= cy + ch || cy >= ty + th)) -eq 1

# Each panel frame, turned from the y-up space (origin bottom left of the 900-high screen)
# into X's y-down one, is the window's own geometry.
for tool in timer:Timer calculator:Calculator; do
  line=$(grep "^FLOATDIAG frame ${tool%%:*} " "$scratch/err")
  read -r px py pw ph <<<"$(rect_of "$line" panel)"
  read -r wx wy ww wh <<<"$(window_geometry "${tool##*:}")"
  check "${tool%%:*} frame matches its window" \
    test "${px:-x} $((900 - ${py:-0} - ${ph:-0})) ${pw:-x} ${ph:-x}" = "${wx:-} ${wy:-} ${ww:-} ${wh:-}"
  id=$(window_id "${tool##*:}")
  check "${tool%%:*} sits at the utilities level" \
    bash -c "xprop -id '$id' _TOLVANE_WINDOW_LEVEL | grep -q '= 4$'"
  check "${tool%%:*} stays above normal windows" \
    bash -c "xprop -id '$id' _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE"
done
panels_above_user() {
  stacked_above "$(window_id Timer)" "$user" && stacked_above "$(window_id Calculator)" "$user"
}
check "both panels are stacked above the user's window" wait_until 10 panels_above_user
check "the user's window keeps the focus" same_id "$(active_window)" "$user"

# A click in the timer panel's transparent margin, away from the calculator, falls through to
# the user's window; one in the middle of the timer's plate reaches the timer.
outside_x=$((tx + tw + 10))
y_down=$((900 - ty - th / 2))
inside_x=$((tx + tw / 2))
inside_y=$y_down
# The timer's dial, when it reports its frame, is the surest plate to aim at.
wait_for "$scratch/err" "FLOATDIAG testframe timer.dial {{" 5
dial=$(test_frame_centre timer.dial "$scratch/err")
[ -n "$dial" ] && read -r inside_x inside_y <<<"$dial"
# Start from the plate, so that leaving it for the margin is a change the panel reports.
xdotool mousemove "$inside_x" "$inside_y"
wait_for "$scratch/err" "FLOATDIAG Timer capture=true" 5
xdotool mousemove "$outside_x" "$y_down"
check "the panel lets the pointer through in its margin" wait_for "$scratch/err" "FLOATDIAG Timer capture=false"
xdotool click 1
check "a click outside the hit regions reaches the window below" \
  wait_for "$scratch/xev" "root:($outside_x,$y_down)"
check "the panel saw nothing of it" bash -c "! grep -q 'FLOATDIAG Timer down' '$scratch/err'"

captures=$(grep -c "FLOATDIAG Timer capture=true" "$scratch/err")
xdotool mousemove "$inside_x" "$inside_y"
check "the panel takes the pointer over its plate" \
  wait_count "$scratch/err" "FLOATDIAG Timer capture=true" $((captures + 1))
xdotool click 1
check "a click inside a hit region reaches the panel" wait_for "$scratch/err" "FLOATDIAG Timer down at"
check "and its mouse-up too" wait_for "$scratch/err" "FLOATDIAG Timer up at"
check "the window below got only the first click" test "$(grep -c ButtonPress "$scratch/xev")" -eq 1

# The click made the panel key: it takes the keyboard now, and Escape closes the tool.
xdotool key Escape
check "the clicked panel takes the keyboard" wait_for "$scratch/err" "FLOATDIAG Timer key at"
unmapped() {
  for _ in $(seq 1 100); do
    xwininfo -name "$1" 2>/dev/null | grep -q IsUnMapped && return 0
    sleep 0.05
  done
  return 1
}
check "Escape closes the tool" unmapped Timer

finish
