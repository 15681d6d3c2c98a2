#!/usr/bin/env bash
# The capsule navigation and the floating dock with its share column, which both stand at the
# top right under the bar's items, in the shipping app under Xvfb + openbox: a peer's shared
# picture and text wait in the share column, the dock shows, and the navigation opened from the
# bar's main item hangs from the bar beside the dock, its capsules clear of the dock's and the
# share column's cards (the two windows' frames); the dock keeps its corner.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.kavodock.info=true;com.tolvane.app.kavoshare.info=true;com.tolvane.app.navigation.info=true'
export FLOATING_DIAG=1 LC_ALL=C.UTF-8 TOLVANE_AUDIO=null
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
cloud="$scratch/cloud"
export TOLVANE_CLOUD_ROOT="$cloud"
mkdir -p "$XDG_CONFIG_HOME/Tolvane"
printf '{"onboarding.welcome.status":"completed","tolvane.sync.enabled":true}' \
  >"$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"

"$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the dock watches drags" wait_for "$scratch/err" "drag monitor started (enabled: true)" 30
items="$cloud/iCloud.com.varnoli.tolvane/Documents/KavoShare/Items"
check "the share folder is made" wait_until 20 test -d "$items"
picture=5C0FFEE0-0000-4000-8000-0000000000C1
text=5C0FFEE0-0000-4000-8000-0000000000C2
mkdir "$items/$picture" "$items/$text"
convert -size 120x80 gradient:red-blue "$items/$picture/Sunset.png"
printf '{"id":"%s","kind":"image","name":"Sunset.png","typeIdentifier":"public.png","byteCount":%s,"addedAt":800000000,"origin":"peer-b","uploaded":true}' \
  "$picture" "$(stat -c %s "$items/$picture/Sunset.png")" >"$items/$picture/item.json"
printf '{"id":"%s","kind":"text","name":"Text","byteCount":5,"text":"hello","addedAt":800000001,"origin":"peer-b","uploaded":true}' \
  "$text" >"$items/$text/item.json"
check "the peer's items arrive" wait_for "$scratch/err" "item arrived from another computer" 30

bar=$(status_bar)
bx=$(xwininfo -id "$bar" | awk '/Absolute upper-left X/ {print $4}')
bw=$(xwininfo -id "$bar" | awk '/Width:/ {print $2}')
bh=$(xwininfo -id "$bar" | awk '/Height:/ {print $2}')
xdotool mousemove $((bx + 14)) 12 click 1
check "the dock shows" wait_for_window "Kavo Dock"
check "its share column's cards are laid out" since_in "$scratch/err" 0 "FLOATDIAG testframe share.card.1" 10
xdotool mousemove 700 600
still_last=
wait_until 10 holds_still "Kavo Dock"

# composition ID TOP: "x y w h" of a window's drawn part, its margins (28 px, TOP px at the top)
# taken off.
composition() {
  xwininfo -id "$1" | awk -v top="$2" '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {printf "%d %d %d %d\n", x+28, y+top, w-56, h-28-top}'
}
dock_id=$(viewable_window "Kavo Dock")
dock_before=$(composition "$dock_id" 28)

xdotool mousemove $((bx + bw - 14)) 12 click 1
check "the main item opens the navigation" wait_for "$scratch/err" "navigation: show fromMenuBar=true" 10
navigation() {
  local id
  for id in $(xdotool search --name '^Tolvane$' 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
    [ "$(xwininfo -id "$id" | awk '/Width:/ {print $2}')" -gt 60 ] && { echo "$id"; return 0; }
  done
  return 1
}
has_navigation() { navigation >/dev/null; }
check "its panel is on screen" wait_until 10 has_navigation
nav_id=$(navigation)
sleep 0.5 # past the next turn, where the side of its submenus is settled
read -r nx ny nw nh <<<"$(composition "$nav_id" 6)"
read -r dx dy dw dh <<<"$(composition "$dock_id" 28)"
echo "navigation $nx $ny $nw $nh dock $dx $dy $dw $dh" >&2
check "the capsules are clear of the dock and its share column" \
  test $((nx + nw)) -le "$dx" -o $((dx + dw)) -le "$nx" -o $((ny + nh)) -le "$dy" -o $((dy + dh)) -le "$ny"
check "and still hang from the bar" test "$ny" -ge "$bh" -a "$ny" -le $((bh + 12))
check "the dock keeps its place" test "$(composition "$dock_id" 28)" = "$dock_before"
check "the dock is still shown" viewable "Kavo Dock"
[ -n "${TOLVANE_E2E_SHOTS:-}" ] && import -window root "$TOLVANE_E2E_SHOTS/navigation-dock.png"
xdotool key Escape
no_navigation() { ! navigation; }
check "Escape closes the navigation" wait_until 10 no_navigation
finish
