#!/usr/bin/env bash
# The bar and an open Kavo Dock follow the user to every desktop: the shipping app under
# openbox with its four desktops, the dock opened by another program's drag and left holding a
# file; on each desktop the user switches to, both windows are mapped, say they are on every
# desktop (_NET_WM_DESKTOP 0xFFFFFFFF) and show on the screen's pixels.
set -u
bin=$1
source_app=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drag.sh"
export QT_LOGGING_RULES='com.tolvane.app.kavodock.info=true'

fixture="$scratch/Trip plan.txt"
printf 'Train at nine\n' >"$fixture"

FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the dock watches drags" wait_for "$scratch/err" "drag monitor started (enabled: true)" 30
bar=$(status_bar)
check "the bar is up" test -n "$bar"

"$source_app" "$fixture" >"$scratch/source" 2>/dev/null &
pids+=($!)
check "the drag source is shown" wait_until 20 viewable_window "Drag Source"
read -r sx sy <<<"$(window_point "Drag Source" 120 80)"
xdotool mousemove "$sx" "$sy" mousedown 1
glide $((sx + 40)) $((sy + 10))
check "the drag pops the dock up" wait_for "$scratch/err" "drag started: showing Kavo Dock" 10
check "the dock holds still at its corner" wait_until 10 holds_still "Kavo Dock"
read -r cx cy <<<"$(dock_zone)"
glide "$cx" "$cy"
xdotool mouseup 1
check "the dock keeps the file" wait_for "$scratch/err" "FLOATDIAG testframe dock.card.0 {{" 10
# Out of the way of what is looked at.
xdotool mousemove 700 700
dock=$(viewable_window "Kavo Dock")
check "the dock stays open holding it" test -n "$dock"

# everywhere ID: the window manager has the window on every desktop.
everywhere() { xprop -id "$1" _NET_WM_DESKTOP 2>/dev/null | grep -q '= 4294967295$'; }
mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
on_desktop() { [ "$(xprop -root _NET_CURRENT_DESKTOP | awk '{print $3}')" = "$1" ]; }
# drawn ID: the window's area of a screenshot is not the black of the bare root.
drawn() {
  local geometry
  geometry=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {printf "%dx%d+%d+%d", w, h, x, y}')
  [ "$(convert "$shot" -crop "$geometry" -format '%[fx:mean > 0.02]' info:)" = 1 ]
}
# shows ID: a screenshot taken now has it drawn.
shows() { import -window root "$shot" && drawn "$1"; }
check "the bar is on every desktop" everywhere "$bar"
check "the dock is on every desktop" everywhere "$dock"

for desktop in 1 2 3 0; do
  xdotool set_desktop "$desktop"
  check "desktop $((desktop + 1)) is shown" wait_until 10 on_desktop "$desktop"
  check "the bar is mapped on desktop $((desktop + 1))" wait_until 5 mapped "$bar"
  check "the dock is mapped on desktop $((desktop + 1))" wait_until 5 mapped "$dock"
  shot="$scratch/desktop$desktop.png"
  check "the bar shows on desktop $((desktop + 1))" wait_until 5 shows "$bar"
  check "the dock shows on desktop $((desktop + 1))" wait_until 5 shows "$dock"
done

finish
