#!/usr/bin/env bash
# The floating dock's share column and the tools that open at the top right, in the shipping app
# under Xvfb + openbox: a peer's shared picture and text wait in the share column; the dock shows
# while the calculator stands at the top right, and then the calculator opens again while the
# dock stands in its corner there. Neither panel's drawn part covers the other's, read from the
# two windows' frames, in both orders, and the second time the dock keeps its corner.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.kavodock.info=true;com.tolvane.app.kavoshare.info=true'
export FLOATING_DIAG=1 LC_ALL=C.UTF-8 TOLVANE_AUDIO=null
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
cloud="$scratch/cloud"
export TOLVANE_CLOUD_ROOT="$cloud"
mkdir -p "$XDG_CONFIG_HOME/Tolvane"
printf '{"onboarding.welcome.status":"completed","tolvane.sync.enabled":true,"floatingTools.openingPosition":"topRight","currency.enabled":false,"weather.enabled":false,"clipboard.enabled":false}' \
  >"$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"

"$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the dock watches drags" wait_for "$scratch/err" "drag monitor started (enabled: true)" 30
items="$cloud/iCloud.com.varnoli.tolvane/Documents/KavoShare/Items"
check "the share folder is made" wait_until 20 test -d "$items"

picture=5C0FFEE0-0000-4000-8000-0000000000B1
text=5C0FFEE0-0000-4000-8000-0000000000B2
mkdir "$items/$picture" "$items/$text"
convert -size 120x80 gradient:red-blue "$items/$picture/Sunset.png"
printf '{"id":"%s","kind":"image","name":"Sunset.png","typeIdentifier":"public.png","byteCount":%s,"addedAt":800000000,"origin":"peer-b","uploaded":true}' \
  "$picture" "$(stat -c %s "$items/$picture/Sunset.png")" >"$items/$picture/item.json"
printf '{"id":"%s","kind":"text","name":"Text","byteCount":5,"text":"hello","addedAt":800000001,"origin":"peer-b","uploaded":true}' \
  "$text" >"$items/$text/item.json"
check "the peer's items arrive" wait_for "$scratch/err" "item arrived from another computer" 30

bar=$(status_bar)
bx=$(xwininfo -id "$bar" | awk '/Absolute upper-left X/ {print $4}')
show_dock() {
  xdotool mousemove $((bx + 14)) 12 click 1
  wait_for_window "Kavo Dock"
  xdotool mousemove 700 600
}

# composition NAME: "x y w h" of the named panel's drawn part (its window less the 28 px margin).
composition() {
  local id
  id=$(viewable_window "$1") || return 1
  xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {printf "%d %d %d %d\n", x+28, y+28, w-56, h-56}'
}
# in_corner: the dock's drawn part stands 16 px from the right edge, by the top.
in_corner() {
  local c sw
  c=$(composition "Kavo Dock") || return 1
  read -r x y w h <<<"$c"
  sw=$(xwininfo -root | awk '/Width:/ {print $2}')
  [ $((sw - x - w)) -ge 14 ] && [ $((sw - x - w)) -le 18 ] && [ "$y" -lt 80 ]
}
# apart A B: the two panels' drawn parts do not meet.
apart() {
  local a b
  a=$(composition "$1") && b=$(composition "$2") || return 1
  read -r ax ay aw ah <<<"$a"
  read -r bx2 by bw bh <<<"$b"
  [ $((ax + aw)) -le "$bx2" ] || [ $((bx2 + bw)) -le "$ax" ] || [ $((ay + ah)) -le "$by" ] || [ $((by + bh)) -le "$ay" ]
}

# The calculator stands at the top right when the dock shows: the dock stands clear of it.
xdotool key super+alt+1
check "the calculator opens" wait_for_window "Calculator"
check "the dock shows its share column" show_dock
check "the dock's cards are laid out" since_in "$scratch/err" 0 "FLOATDIAG testframe share.card.1" 10
check "the dock showing after the calculator leaves it clear" wait_until 10 apart "Kavo Dock" "Calculator"
echo "dock $(composition "Kavo Dock") calculator $(composition Calculator)" >&2

# The other order: the calculator opens again while the dock stands in its corner.
xdotool key super+alt+1
check "the calculator closes" wait_gone "Calculator"
check "the dock goes back to its corner" wait_until 10 in_corner
xdotool key super+alt+1
check "the calculator opens again" wait_for_window "Calculator"
check "the calculator opening after the dock leaves it clear" wait_until 10 apart "Kavo Dock" "Calculator"
check "the dock keeps its corner" in_corner
[ -n "${TOLVANE_E2E_SHOTS:-}" ] && import -window root "$TOLVANE_E2E_SHOTS/tools.png"
echo "dock $(composition "Kavo Dock") calculator $(composition Calculator)" >&2
finish
