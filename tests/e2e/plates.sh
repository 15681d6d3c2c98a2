#!/usr/bin/env bash
# The floating panels of the shipping app on a bare X desktop. Without a compositor every panel
# shows its plates only: just outside a plate a screenshot shows the desktop's own colour, not
# a slab of the panel's window, nor between a header's controls, where the row takes the mouse
# to drag the window but draws nothing. With a compositor (picom) the panels are translucent and
# their shadows fall on the desktop again. The navigation and the Shelf open below the bar and
# wholly on screen, and the bar's hint goes when the navigation opens from its item.
set -u
bin=$1
owner=$2
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.navigation.info=true'
export FLOATING_DIAG=1

# The desktop's own colour, wherever no window covers it.
desk=2d6a4f
xsetroot -solid "#$desk"

shoot() { import -window root "$scratch/$1.png"; }
# pixel SHOT X Y: the colour there as six lower-case hex digits.
pixel() { convert "$scratch/$1.png" -format "%[hex:p{$2,$3}]" info: 2>/dev/null | cut -c1-6 | tr 'A-F' 'a-f'; }
# desk_around SHOT NAME LOG: 4 px outside the middle of each edge of NAME's last frame the
# screenshot shows the desktop, and the frame's own middle does not.
desk_around() {
  local x y w h p c
  read -r x y w h <<<"$(test_frame "$2" "$3")"
  [ -n "${h:-}" ] || { echo "  no frame for $2"; return 1; }
  for p in "$((x - 4)) $((y + h / 2))" "$((x + w + 3)) $((y + h / 2))" \
           "$((x + w / 2)) $((y - 4))" "$((x + w / 2)) $((y + h + 3))"; do
    c=$(pixel "$1" $p)
    [ "$c" = "$desk" ] || { echo "  $2: $c at $p, not the desktop's $desk"; return 1; }
  done
  c=$(pixel "$1" $((x + w / 2)) $((y + h / 2)))
  [ "$c" != "$desk" ] || { echo "  $2: its middle shows the desktop"; return 1; }
}
# desk_shows SHOT NAME LOG: within 10 s a fresh screenshot shows desk_around; on failure the
# last one says where it did not.
desk_shows() {
  local shot=$1; shift
  shot_desk() { shoot "$shot" && desk_around "$shot" "$@" >/dev/null; }
  wait_until 10 shot_desk "$@" && return 0
  desk_around "$shot" "$@"
}
# window_box NAME: "x y w h" of our mapped window titled NAME.
window_box() {
  local id info
  for id in $(xwininfo -root -tree | grep -F "\"$1\"" | awk '{print $1}'); do
    info=$(xwininfo -id "$id")
    grep -q IsViewable <<<"$info" || continue
    echo "$(awk '/Absolute upper-left X/ {print $4}' <<<"$info") $(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")" \
         "$(awk '/Width:/ {print $2}' <<<"$info") $(awk '/Height:/ {print $2}' <<<"$info")"
    return 0
  done
  return 1
}
# below_bar_on_screen NAME: the window starts under the 24 px bar and lies wholly on screen.
below_bar_on_screen() {
  local x y w h
  read -r x y w h <<<"$(window_box "$1")"
  echo "  $1 window at $x,$y ${w}x$h"
  [ -n "${h:-}" ] && [ "$y" -ge 24 ] && [ "$x" -ge 0 ] && [ $((x + w)) -le 1440 ] && [ $((y + h)) -le 900 ]
}

check "no compositor runs" "$owner" --gone
"$bin/tolvane" >/dev/null 2>"$scratch/one.err" &
pids+=($!)
# A first launch only starts the app; a second one hands --show-floating over to it.
wait_until 30 bash -c "xdotool search --class tolvane >/dev/null"
"$bin/tolvane" --show-floating=timer >/dev/null 2>&1
app=$!
check "the timer shows" wait_for "$scratch/one.err" "FLOATDIAG testframe timer.main {{"
bar=$(status_bar)
check "the bar is mapped" test -n "$bar"
bx=$(xwininfo -id "$bar" | awk '/Absolute upper-left X/ {print $4}')
bw=$(xwininfo -id "$bar" | awk '/Width:/ {print $2}')
# Away from the bar, the timer and where the panels open.
xdotool mousemove 300 700
check "the desktop shows right outside the timer's plate" desk_shows timer timer.main "$scratch/one.err"

# Resting on the main item brings its hint; a click opens the navigation under the bar.
item_x=$((bx + bw - 14))
xdotool mousemove "$item_x" 12
hint_up() { window_box "Tolvane hint" >/dev/null; }
check "the main item's hint shows" wait_until 10 hint_up
xdotool click 1
check "the click opens the navigation" wait_for "$scratch/one.err" "navigation: show fromMenuBar=true"
hint_gone() { ! window_box "Tolvane hint" >/dev/null; }
check "the hint goes when the navigation opens" wait_until 10 hint_gone
check "the navigation opens below the bar, wholly on screen" below_bar_on_screen Tolvane
# The navigation's frame spans several capsules with the desktop between them, so its middle is
# no plate to measure from; the timer and the Shelf stand for the plates here.
xdotool key Escape
check "Escape closes the navigation" wait_for "$scratch/one.err" "navigation: dismiss"

# The Shelf's item stands left of the main item; with nothing shelved its panel holds its note.
xdotool mousemove $((bx + bw - 42)) 12 click 1
check "the Shelf panel opens" wait_for "$scratch/one.err" "FLOATDIAG testframe shelf.collection {{"
check "the Shelf panel opens below the bar, wholly on screen" wait_until 5 below_bar_on_screen Shelf
xdotool mousemove 300 700
check "the desktop shows right outside the Shelf's plate" desk_shows shelf shelf.collection "$scratch/one.err"

# The clipboard's header row drags the window from anywhere between its controls, but only the
# controls are drawn: 40 px right of the tabs the desktop shows, not a band of the window.
"$bin/tolvane" --show-floating=clipboard >/dev/null 2>&1
check "the clipboard shows" wait_for "$scratch/one.err" "FLOATDIAG testframe collections.tab.kavoList {{"
header_gap_shows_desk() {
  local x y w h
  read -r x y w h <<<"$(test_frame collections.tab.kavoList "$scratch/one.err")"
  shoot clipboard
  gap=$(pixel clipboard $((x + w + 40)) $((y + h / 2)))
  [ "$gap" = "$desk" ]
}
wait_until 10 header_gap_shows_desk
check "the desktop shows between the clipboard header's controls (there: ${gap:-nothing})" \
  test "${gap:-}" = "$desk"
kill "$app"; wait "$app" 2>/dev/null

# With a compositor the panels are translucent again and cast their shadows.
picom --config /dev/null --backend xrender >/dev/null 2>&1 &
pids+=($!)
check "a compositor runs" "$owner"
"$bin/tolvane" >/dev/null 2>"$scratch/two.err" &
pids+=($!)
wait_until 30 bash -c "xdotool search --class tolvane >/dev/null"
"$bin/tolvane" --show-floating=timer >/dev/null 2>&1
check "the timer shows under the compositor" wait_for "$scratch/two.err" "FLOATDIAG testframe timer.main {{"
xdotool mousemove 300 700
read -r x y w h <<<"$(test_frame timer.main "$scratch/two.err")"
shadow_under() {
  shoot composited
  under=$(pixel composited $((x + w / 2)) $((y + h + 3)))
  [ -n "$under" ] && [ "$under" != "$desk" ]
}
wait_until 10 shadow_under
echo "  4 px under the timer's plate: $under"
check "the timer's shadow falls on the desktop" test -n "$under" -a "$under" != "$desk"
check "the app still runs" kill -0 "${pids[-1]}"

finish
