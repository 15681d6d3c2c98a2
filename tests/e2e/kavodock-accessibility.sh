#!/usr/bin/env bash
# The dock's cards as a screen reader reads them, under Xvfb + openbox, over the desktop's
# accessibility bus: a file another program drops on the dock, a peer's finished text share and
# a share of this computer whose copy is not complete yet. Each card is found by its name and
# read for its hint (the description) and its value (the text it offers): "Ready" for the
# peer's text, "Uploading" for the unfinished share, none for the dock card.
set -u
bin=$1
source_app=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drag.sh"
export QT_LOGGING_RULES='com.tolvane.app.kavodock.info=true;com.tolvane.app.kavoshare.info=true'

eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
a11y_connect
# value BUS PATH: the text the object offers, as a screen reader reads it (none without one).
value() {
  dbus-send --bus="$a11y_bus" --print-reply=literal --dest="$1" "$2" \
    org.a11y.atspi.Text.GetText int32:0 int32:-1 2>/dev/null | sed 's/^ *//'
}
# named TEXT: "BUS PATH" of the first object named TEXT, looked for from the top down.
named() {
  local queue=() next
  mapfile -t queue < <(children org.a11y.atspi.Registry /org/a11y/atspi/accessible/root)
  while [ ${#queue[@]} -gt 0 ]; do
    next=${queue[0]}; queue=("${queue[@]:1}")
    [ "$(property $next Name)" = "$1" ] && { echo "$next"; return 0; }
    mapfile -t -O ${#queue[@]} queue < <(children $next)
  done
  return 1
}
# reads NAME HINT VALUE: the card named NAME has that hint and that value.
reads() {
  local card desc val
  card=$(named "$1") || { echo "no object named $1"; return 1; }
  desc=$(property $card Description)
  val=$(value $card)
  echo "$1: description “$desc”, value “$val”"
  [ "$desc" = "$2" ] && [ "$val" = "$3" ]
}

cloud="$scratch/cloud"
items="$cloud/iCloud.com.varnoli.tolvane/Documents/KavoShare/Items"
mkdir -p "$HOME/.config/Tolvane"
printf '%s' '{"onboarding.welcome.status":"completed","tolvane.sync.enabled":true,"currency.enabled":false,"weather.enabled":false,"clipboard.enabled":false}' \
  >"$HOME/.config/Tolvane/com.varnoli.tolvane.json"
# A peer's finished text share, and one of this computer's whose copy is a byte short.
peer=5C0FFEE0-0000-4000-8000-000000000001
mine=5C0FFEE0-0000-4000-8000-000000000002
mkdir -p "$items/$peer" "$items/$mine"
printf '{"id":"%s","kind":"text","name":"Text","typeIdentifier":"public.utf8-plain-text","byteCount":6,"text":"proofs","addedAt":800000000,"origin":"studio","uploaded":true}' \
  "$peer" >"$items/$peer/item.json"
printf 'half' >"$items/$mine/Cut.mov"
printf '{"id":"%s","kind":"file","name":"Cut.mov","typeIdentifier":"com.apple.quicktime-movie","byteCount":5,"addedAt":800000001,"origin":"%s","uploaded":false}' \
  "$mine" "$(hostname)" >"$items/$mine/item.json"

fixture="$scratch/Report one.txt"
printf 'Quarterly numbers\n' >"$fixture"

TOLVANE_CLOUD_ROOT="$cloud" FLOATING_DIAG=1 LC_ALL=C.UTF-8 "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the dock watches drags" wait_for "$scratch/err" "drag monitor started (enabled: true)" 30
check "the share lists the peer's text" wait_for "$scratch/err" "listed text “Text” from studio" 20

# Another program's file, dropped on the dock.
"$source_app" "$fixture" >"$scratch/source" 2>/dev/null &
pids+=($!)
check "the drag source is mapped" wait_for "$scratch/source" "READY" 20
check "and shown by the window manager" wait_until 10 viewable_window "Drag Source"
read -r sx sy <<<"$(window_point "Drag Source" 120 80)"
xdotool mousemove "$sx" "$sy" mousedown 1
glide $((sx + 40)) $((sy + 10))
check "the drag pops the dock up" wait_for "$scratch/err" "drag started: showing Kavo Dock" 10
still_last=
check "the dock holds still at its corner" wait_until 10 holds_still "Kavo Dock"
read -r cx cy <<<"$(dock_zone)"
glide "$cx" "$cy"
check "the dock's drop area sees the drag" wait_for "$scratch/err" "drop area: drag entered" 10
xdotool mouseup 1
check "the drop keeps the file as a card" wait_for "$scratch/err" "FLOATDIAG testframe dock.card.0 {{" 10
check "the share column shows both shares" wait_for "$scratch/err" "FLOATDIAG testframe share.card.1 {{" 10
import -window root "$scratch/cards.png" 2>/dev/null

check "the dock card reads its hint and no value" \
  reads "Report one.txt" "Click to select it, or drag it out to use it" ""
share_hint="Drag it out to take it, or Alt-drag to keep it in Kavo Share"
check "the peer's text share reads Ready" reads "Text" "$share_hint" "Ready"
check "the unfinished share reads Uploading" reads "Cut.mov" "$share_hint" "Uploading"

finish
