#!/usr/bin/env bash
# Global shortcuts and the capsule navigation of the real app under Xvfb + openbox: a stored
# shortcut shows and hides the Calculator (with NumLock on too), a combination another client
# holds is reported and left alone, and the main item opens the capsule panel under itself.
set -u
bin=$1
grab=$2
pixels=${3:-}
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.navigation.info=true'

# viewable NAME: our window titled NAME is mapped and viewable.
hidden() { ! viewable "$1"; }

# The calculator on Ctrl+Alt+K (key position 40, control 0x1000 + option 0x800).
seed() {
  mkdir -p "$1/Home/.config/Tolvane"
  echo '{"shortcuts.v1": {"calculator": {"combo": {"keyCode": 40, "modifiers": 6144}, "enabled": true}}}' \
    >"$1/Home/.config/Tolvane/com.varnoli.check.json"
}
launch() { # launch STORE LOG
  APP_STORE="$1" "$bin/tolvane-check" --floating-tools >/dev/null 2>"$2" &
  pids+=($!)
}

seed "$scratch/one"
launch "$scratch/one" "$scratch/one.err"
app=${pids[-1]}
check "the stored shortcut registers" wait_for "$scratch/one.err" "calculator active"
check "the navigation shortcut registers" wait_for "$scratch/one.err" "navigation active"

xdotool key ctrl+alt+k
check "Ctrl+Alt+K shows the Calculator" wait_until 10 viewable Calculator
xdotool key ctrl+alt+k
check "again hides it" wait_until 10 hidden Calculator
xdotool key Num_Lock
xdotool key ctrl+alt+k
check "with NumLock on it shows the Calculator" wait_until 10 viewable Calculator
xdotool key ctrl+alt+k
check "and hides it" wait_until 10 hidden Calculator
xdotool key Num_Lock

# The main item is the rightmost of our bar.
bar=$(xwininfo -root -tree 2>/dev/null | grep -F '"Tolvane status bar"' | awk '{print $1}' | head -n1)
bx=$(xwininfo -id "$bar" | awk '/Absolute upper-left X/ {print $4}')
bw=$(xwininfo -id "$bar" | awk '/Width:/ {print $2}')
item_x=$((bx + bw - 14))
xdotool mousemove "$item_x" 12 click 1
check "a click on the main item opens the navigation" wait_for "$scratch/one.err" "navigation: show fromMenuBar=true"
line=$(grep 'navigation: show fromMenuBar=true' "$scratch/one.err" | tail -n1)
read -r px py pw ph <<<"$(sed -n 's/.*frame={{\([-0-9.]*\), \([-0-9.]*\)}, {\([-0-9.]*\), \([-0-9.]*\)}}.*/\1 \2 \3 \4/p' <<<"$line")"
top=$((900 - ${py:-0} - ${ph:-0}))
panel=$(xwininfo -root -tree | grep -F '"Tolvane"' | grep -F "${pw:-x}x${ph:-x}+" | grep -F "+${px:-x}+${top}" | awk '{print $1}' | head -n1)
check "the capsule panel is on screen" bash -c "xwininfo -id '${panel:-0}' 2>/dev/null | grep -q IsViewable"
check "it hangs under the bar" test "$((top + 28))" -ge 24
check "it spans the item" test "${px:-0}" -le "$item_x" -a "$((${px:-0} + ${pw:-0}))" -ge "$item_x"
# Its capsules draw; with TOLVANE_RENDER_DOCS its picture is the README's.
if [ -n "$pixels" ] && [ -n "${panel:-}" ]; then
  # Off the main item, so that its hint does not cover the picture.
  xdotool mousemove $((${px:-0} + 10)) $((top + ${ph:-0} - 10))
  wait_until 10 not_viewable "Tolvane hint"
  saved=""
  [ -n "${TOLVANE_RENDER_DOCS:-}" ] && saved="$(cd "$(dirname "$0")/../.." && pwd)/docs/navigation.png"
  inked=$("$pixels" "$panel" $saved | awk '/^INKED/ {print $2}')
  check "the capsules draw" test "${inked:-0}" -gt 500
fi
xdotool key Escape
check "Escape closes it" wait_for "$scratch/one.err" "navigation: dismiss"
check "the panel is gone" wait_until 10 bash -c "! xwininfo -id '${panel:-0}' 2>/dev/null | grep -q IsViewable"

kill "$app"; wait "$app" 2>/dev/null

# Another client holds Ctrl+Alt+K before the app starts.
"$grab" k >"$scratch/grab.out" &
pids+=($!)
check "the other client holds Ctrl+Alt+K" wait_for "$scratch/grab.out" "grabbed"
seed "$scratch/two"
launch "$scratch/two" "$scratch/two.err"
check "the app says the calculator's shortcut is unavailable" wait_for "$scratch/two.err" "calculator unavailable"
check "its other shortcuts still register" wait_for "$scratch/two.err" "worldClock active"
xdotool key ctrl+alt+k
# Super+Alt+2 opens the world clock; once it shows, the key before it was handled too.
xdotool key super+alt+2
check "a later shortcut works" wait_until 10 viewable "World Clock"
check "Ctrl+Alt+K left the Calculator hidden" hidden Calculator

finish
