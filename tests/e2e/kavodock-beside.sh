#!/usr/bin/env bash
# The floating dock and a tool at the same edge, in the shipping app under Xvfb + openbox: a
# peer's shared picture and text wait in the dock's share column at the top right; Kavo Launch
# then opens its Fave Apps along the top edge, wide enough to reach that corner. The dock moves
# aside, so neither panel's drawn part covers the other's (read from the two windows' frames),
# and when Kavo Launch closes the dock goes back to its corner.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.kavodock.info=true;com.tolvane.app.kavoshare.info=true'
export FLOATING_DIAG=1 LC_ALL=C.UTF-8 TOLVANE_AUDIO=null
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
cloud="$scratch/cloud"
export TOLVANE_CLOUD_ROOT="$cloud"
apps="$XDG_DATA_HOME/applications"
mkdir -p "$apps" "$XDG_CONFIG_HOME/Tolvane"

# Eight Fave Apps: their strip runs along most of the top edge.
faves=""
for n in 1 2 3 4 5 6 7 8; do
  printf '[Desktop Entry]\nType=Application\nName=Tool %s\nExec=/bin/true\n' "$n" >"$apps/org.test.Tool$n.desktop"
  faves="$faves${faves:+,}{\"path\":\"$apps/org.test.Tool$n.desktop\",\"bundleID\":\"org.test.Tool$n.desktop\"}"
done
printf '{"onboarding.welcome.status":"completed","tolvane.sync.enabled":true,"kavoLaunch.seeded":true,"kavoLaunch.faveApps":[%s],"currency.enabled":false,"weather.enabled":false,"clipboard.enabled":false}' \
  "$faves" >"$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"

"$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the dock watches drags" wait_for "$scratch/err" "drag monitor started (enabled: true)" 30
items="$cloud/iCloud.com.varnoli.tolvane/Documents/KavoShare/Items"
check "the share folder is made" wait_until 20 test -d "$items"

# What another computer shared: a picture and a text.
picture=5C0FFEE0-0000-4000-8000-0000000000A1
text=5C0FFEE0-0000-4000-8000-0000000000A2
mkdir "$items/$picture" "$items/$text"
convert -size 120x80 gradient:red-blue "$items/$picture/Sunset.png"
printf '{"id":"%s","kind":"image","name":"Sunset.png","typeIdentifier":"public.png","byteCount":%s,"addedAt":800000000,"origin":"peer-b","uploaded":true}' \
  "$picture" "$(stat -c %s "$items/$picture/Sunset.png")" >"$items/$picture/item.json"
printf '{"id":"%s","kind":"text","name":"Text","byteCount":5,"text":"hello","addedAt":800000001,"origin":"peer-b","uploaded":true}' \
  "$text" >"$items/$text/item.json"
check "the peer's items arrive" wait_for "$scratch/err" "item arrived from another computer" 30

# The arrival puts the dock into its bar icon, the bar's first item: a click shows it.
bar=$(status_bar)
bx=$(xwininfo -id "$bar" | awk '/Absolute upper-left X/ {print $4}')
xdotool mousemove $((bx + 14)) 12 click 1
check "the dock shows" wait_for_window "Kavo Dock"
xdotool mousemove 700 600

# composition NAME: "x y w h" of the named panel's drawn part (its window less the 28 px margin).
composition() {
  local id
  id=$(viewable_window "$1") || return 1
  xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {printf "%d %d %d %d\n", x+28, y+28, w-56, h-56}'
}
# apart A B: the two panels' drawn parts do not meet.
apart() {
  local a b
  a=$(composition "$1") && b=$(composition "$2") || return 1
  read -r ax ay aw ah <<<"$a"
  read -r bx2 by bw bh <<<"$b"
  [ $((ax + aw)) -le "$bx2" ] || [ $((bx2 + bw)) -le "$ax" ] || [ $((ay + ah)) -le "$by" ] || [ $((by + bh)) -le "$ay" ]
}
# in_corner: the dock's drawn part stands 16 px from the right edge, by the top.
in_corner() {
  local c sw
  c=$(composition "Kavo Dock") || return 1
  read -r x y w h <<<"$c"
  sw=$(xwininfo -root | awk '/Width:/ {print $2}')
  [ $((sw - x - w)) -ge 14 ] && [ $((sw - x - w)) -le 18 ] && [ "$y" -lt 80 ]
}
check "the dock stands in its corner" wait_until 10 in_corner
corner=$(composition "Kavo Dock")


mark=$(wc -l <"$scratch/err")
xdotool key super+alt+8
check "Kavo Launch opens" since_in "$scratch/err" "$mark" "FLOATDIAG testframe launch.capsule.apps {{" 20
settled_frame launch.capsule.apps "$scratch/err" >/dev/null
read -r x y <<<"$(test_frame_centre launch.capsule.apps "$scratch/err")"
xdotool mousemove "$x" "$y" click 1
check "its Fave Apps show all eight" since_in "$scratch/err" "$mark" "FLOATDIAG testframe launch.card.7 {{" 10
# reaches_corner: the Fave Apps' drawn part runs past the left edge of the dock's corner spot.
reaches_corner() {
  local c
  c=$(composition "Kavo Launch") || return 1
  read -r x _ w _ <<<"$c"
  read -r dx _ <<<"$corner"
  [ $((x + w)) -gt "$dx" ]
}
check "the Fave Apps reach the dock's corner" wait_until 10 reaches_corner
check "the dock moves aside: neither panel covers the other" wait_until 10 apart "Kavo Dock" "Kavo Launch"
[ -n "${TOLVANE_E2E_SHOTS:-}" ] && import -window root "$TOLVANE_E2E_SHOTS/beside.png"
xdotool mousemove 700 600 key super+alt+8
check "Kavo Launch closes" wait_gone "Kavo Launch"
check "the dock goes back to its corner" wait_until 10 in_corner
finish
