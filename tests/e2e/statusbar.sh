#!/usr/bin/env bash
# The status bar of the real app on a desktop without a tray, and the layout probes.
set -u
bin=$1
probe=${2:-}
pixels=${3:-}
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true'

# Xvfb has no tray: the shipping app shows its own bar at the top right of the screen.
"$bin/tolvane" >/dev/null 2>"$scratch/ship.err" &
pids+=($!)
check "shipping app finishes its launch" wait_for "$scratch/ship.err" "Snapshot.runIfRequested"

bar=""
for _ in $(seq 1 100); do
  bar=$(xwininfo -root -tree 2>/dev/null | grep -F '"Tolvane status bar"' | awk '{print $1}' | head -n1)
  [ -n "$bar" ] && xwininfo -id "$bar" 2>/dev/null | grep -q 'Map State: IsViewable' && break
  sleep 0.1
done
check "the bar window is mapped" test -n "$bar"
geometry() { xwininfo -id "$bar" | awk -F: "/$1/ {gsub(/ /, \"\", \$2); print \$2}"; }
x=$(geometry 'Absolute upper-left X'); y=$(geometry 'Absolute upper-left Y')
w=$(geometry 'Width'); h=$(geometry 'Height')
screen_width=$(xwininfo -root | awk -F: '/Width/ {gsub(/ /, "", $2); print $2}')
echo "bar at ${x},${y} ${w}x${h} on a screen ${screen_width} wide"
check "the bar is 24 px high" test "$h" = 24
check "the bar touches the top of the screen" test "$y" = 0
check "the bar ends at the right edge" test $((x + w)) = "$screen_width"
# The navigation item and the Shelf's item are shown, both square; the dividers and the
# KavoDock item are hidden.
check "the bar holds the two shown core items" test "$w" = 56
check "the bar is a dock window" bash -c "xprop -id $bar _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DOCK"
check "the bar does not take the focus" bash -c "xprop -id $bar WM_HINTS | grep -q 'accepts input or input focus: False'"

# The Shelf's item stands left of the main item: click the middle of it.
xdotool mousemove $((x + w - 28 - 14)) $((y + 12)) click 1
check "a click on the Shelf item runs its action" wait_for "$scratch/ship.err" "MenuBarController.clicked(left)"
check "the click left the focus alone" bash -c "! xprop -root _NET_ACTIVE_WINDOW | grep -qi '$(printf '0x%x' "$bar")\$'"
check "the app still runs" kill -0 "${pids[0]}"
# The click opened the Shelf's panel under the bar; Escape closes it again.
xdotool key Escape

# The items draw their images: the bar's pixels are not one plain colour.
if [ -n "$pixels" ]; then
  saved=""
  [ -n "${TOLVANE_RENDER_DOCS:-}" ] && saved="$(cd "$(dirname "$0")/../.." && pwd)/docs/statusbar.png"
  inked=$("$pixels" "$bar" $saved | awk '/^INKED/ {print $2}')
  echo "bar pixels that differ from its background: ${inked:-none}"
  check "the bar's items draw their images" test "${inked:-0}" -gt 60
fi

# find_window NAME: the id of our mapped window with that title, waiting for it up to 5 s.
find_window() {
  local id="" deadline=$((SECONDS + 5))
  while [ $SECONDS -lt $deadline ]; do
    for id in $(xwininfo -root -tree 2>/dev/null | grep -F "\"$1\"" | awk '{print $1}'); do
      xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# Resting the pointer on the navigation item shows its hint after 0.7 s.
xdotool mousemove $((x + w - 14)) $((y + 12))
hint=$(find_window "Tolvane hint")
check "resting on the navigation item shows its hint" test -n "$hint"

# A right click on the navigation item opens the app menu; "Settings…" opens the settings window.
xdotool click 3
menu=$(find_window "Tolvane menu")
check "a right click on the navigation item opens its menu" test -n "$menu"
check "the hint went with the click" bash -c "! xwininfo -id '${hint:-0}' 2>/dev/null | grep -q IsViewable"
xdotool key Down Return
settings=$(find_window "Tolvane")
check "Settings… opens the settings window" test -n "$settings"
if [ -n "$settings" ]; then
  sx=$(xwininfo -id "$settings" | awk -F: '/Absolute upper-left X/ {gsub(/ /, "", $2); print $2}')
  sy=$(xwininfo -id "$settings" | awk -F: '/Absolute upper-left Y/ {gsub(/ /, "", $2); print $2}')
  sw=$(xwininfo -id "$settings" | awk -F: '/Width/ {gsub(/ /, "", $2); print $2}')
  sh=$(xwininfo -id "$settings" | awk -F: '/Height/ {gsub(/ /, "", $2); print $2}')
  read -r left right top bottom < <(xprop -id "$settings" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  screen_height=$(xwininfo -root | awk -F: '/Height/ {gsub(/ /, "", $2); print $2}')
  echo "settings at ${sx},${sy} ${sw}x${sh}, frame ${left:-?} ${right:-?} ${top:-?} ${bottom:-?}"
  check "the settings window is fully on screen, frame included" bash -c \
    "[ $((sy - ${top:-0})) -ge 0 ] && [ $((sy + sh + ${bottom:-0})) -le $screen_height ] && [ $((sx - ${left:-0})) -ge 0 ] && [ $((sx + sw + ${right:-0})) -le $screen_width ]"
fi

if [ -n "$probe" ]; then
  # With "APP_SNAPSHOT" set the probed area reports its frame beside each picture; a folder
  # whose name ends in ".png" stays a folder.
  mkdir -p "$scratch/shots" "$scratch/x.png"
  APP_SNAPSHOT="$scratch/shots" "$probe" "$scratch/shots/calculator-light.png" "$scratch/x.png/shot.png" >"$scratch/probe.out" 2>/dev/null
  layout="$scratch/shots/calculator-light-layout.json"
  check "the probe run reports one probe" grep -qx 'PROBES 1' "$scratch/probe.out"
  check "the layout file is written" test -s "$layout"
  check "it names the calculator area" grep -q '"name": "calculator"' "$layout"
  check "with its inset" grep -q '"inset": 20' "$layout"
  check "at its place in the window" bash -c "grep -q '\"x\": 20' '$layout' && grep -q '\"y\": 30' '$layout'"
  check "without an edge" bash -c "! grep -q '\"edge\"' '$layout'"
  check "a folder named x.png stays a folder" test -d "$scratch/x.png"
  check "the layout lands inside it" test -s "$scratch/x.png/shot-layout.json"
  # Without "APP_SNAPSHOT" nothing is probed, and the file still comes, empty.
  "$probe" "$scratch/shots/plain.png" >"$scratch/plain.out" 2>/dev/null
  check "without APP_SNAPSHOT nothing is probed" grep -qx 'PROBES 0' "$scratch/plain.out"
  check "and the layout lists no probe" bash -c "grep -q '\"probes\"' '$scratch/shots/plain-layout.json' && ! grep -q calculator '$scratch/shots/plain-layout.json'"
fi

finish
