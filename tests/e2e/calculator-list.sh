#!/usr/bin/env bash
# The calculator list panel of a build with one icon per tool, under Xvfb + openbox: a click
# on the calculator's icon opens the panel with the keyboard, typed keys calculate, a click on
# the display copies the result to the X clipboard, Escape clears without hiding the panel and
# Ctrl+Period hides it.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true'


# Every tool with an icon switched off but the calculator.
store="$scratch/store"
mkdir -p "$store/Home/.config/Tolvane"
echo '{"clipboard.enabled": false, "kavoList.enabled": false, "calendar.enabled": false,
 "timer.enabled": false, "currency.enabled": false, "worldClock.enabled": false,
 "weather.enabled": false}' >"$store/Home/.config/Tolvane/com.varnoli.check.json"
APP_STORE="$store" "$bin/tolvane-check" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the app finishes its launch" wait_for "$scratch/err" "Snapshot.runIfRequested"

panel=CalculatorPanelController
icon_x=$(click_module_icon calculator "$scratch/err")
check "a click reaches the calculator's icon" test -n "$icon_x"
check "it opens the calculator list panel" wait_until 10 viewable "$panel"
px=$(xwininfo -name "$panel" | awk '/Absolute upper-left X/ {print $4}')
py=$(xwininfo -name "$panel" | awk '/Absolute upper-left Y/ {print $4}')
pw=$(xwininfo -name "$panel" | awk '/Width:/ {print $2}')
ph=$(xwininfo -name "$panel" | awk '/Height:/ {print $2}')
check "the panel is 320 × 580" test "${pw:-0}x${ph:-0}" = 320x580

xdotool type --delay 40 "12+30="
# The display: below the header and the 132-point tape, across the panel's width.
xdotool mousemove $((${px:-0} + 200)) $((${py:-0} + 215)) click 1
check "typed keys calculate and a click on the display copies the result" clipboard_is 42

xdotool type --delay 40 "+7,5="
xdotool mousemove $((${px:-0} + 200)) $((${py:-0} + 215)) click 1
check "a comma is no key in the list panel" clipboard_is 117
xdotool key Escape
xdotool mousemove $((${px:-0} + 200)) $((${py:-0} + 215)) click 1
check "Escape clears" clipboard_is 0
check "Escape leaves the panel open" viewable "$panel"

xdotool key ctrl+period
check "Ctrl+Period hides the panel" wait_until 10 bash -c "! xwininfo -name '$panel' 2>/dev/null | grep -q IsViewable"

finish
