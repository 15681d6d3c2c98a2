#!/usr/bin/env bash
# The Shelf of the real app under Xvfb + openbox, on a private session bus: two small tray-item
# programs register, Tolvane holds both in its own bar, a click on one reaches its program and a
# menu entry of the other reaches its program, "--dump-items" lists both, a drag on the Shelf
# page's "Shown" tiles reorders the bar (read from its layout probes), "Shelved" takes one out
# of the bar, the Shelf panel shows its tile, a click on that tile, even under the Shelf item's
# hint, brings the item back, presses it and hides it again, and the tile's own menu moves the
# item to another tier while the panel stays open. After a restart the page still lists the
# hidden item.
set -u
bin=$1
item=$2
pixels=${3:-}
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.shelf.info=true;com.tolvane.app.move.info=true;com.tolvane.app.allowlist.info=true;com.tolvane.app.trayitems.info=true'
export FLOATING_DIAG=1

store="$scratch/store"
APP_STORE="$store" APP_GRID=1 "$bin/tolvane-check" --floating-tools >/dev/null 2>"$scratch/app.err" &
pids+=($!)
app=$!
check "the live Shelf starts in the scratch prototype run" wait_for "$scratch/app.err" "live Shelf active"
check "Tolvane hosts the tray items" wait_for "$scratch/app.err" "hosting the tray items"
bar=$(status_bar)
check "the bar window is mapped" test -n "$bar"
bar_x() { xwininfo -id "$bar" | awk '/Absolute upper-left X/ {print $4}'; }
bar_width() { xwininfo -id "$bar" | awk '/Width:/ {print $2}'; }
# wait_width W: the bar is W px wide within 10 s.
wait_width() {
  local deadline=$((SECONDS + 10))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(bar_width)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
check "the bar first holds Tolvane's two items" wait_width 56

# One after the other, so the two take their places (and the Shelf page's tiles) in that order.
"$item" mail.app Mail "$scratch/mail.log" --pixmap --menu &
pids+=($!)
wait_width 84
"$item" chat.app Chat "$scratch/chat.log" &
pids+=($!)
check "the bar holds both programs' items beside its own" wait_width 112

# The bar's layout probes tell where its items stand. The organizer saves the two programs'
# items into "Shown" and the bar then takes that order, so the places are read once the probes
# show the saved order.
probes="$store/layout-probes.json"
# probe_x NAME: the left edge of the named item in the bar, from the layout probes.
probe_x() {
  awk -v name="\"name\": \"$1\"" 'index($0, name) { found = 1 }
    found && /"x":/ { gsub(/[^0-9.-]/, "", $2); print int($2); exit }' "$probes" 2>/dev/null
}
# chat_first: Chat stands left of Mail in the bar.
chat_first() {
  local c m
  c=$(probe_x "chat.app #0"); m=$(probe_x "mail.app #0")
  [ -n "$c" ] && [ -n "$m" ] && [ "$c" -lt "$m" ]
}
# saved_index ID: the item's place in the saved "Shown" tier.
saved_index() {
  grep -o "\"bundleID\":\"$1\",\"itemLabel\":\"#0\"},\"sortIndex\":[0-9-]*,\"tier\":\"visible\"" \
    "$store/Organizer.json" 2>/dev/null | grep -o 'sortIndex":[0-9-]*' | cut -d: -f2
}
# bar_follows_saved_order: both are saved in "Shown" and the probes show them in that order.
bar_follows_saved_order() {
  local deadline=$((SECONDS + 20)) c m
  while [ $SECONDS -lt $deadline ]; do
    c=$(saved_index chat.app); m=$(saved_index mail.app)
    if [ -n "$c" ] && [ -n "$m" ] && [ -n "$(probe_x 'chat.app #0')" ] && [ -n "$(probe_x 'mail.app #0')" ]; then
      if [ "$c" -lt "$m" ]; then chat_first && return 0; else chat_first || return 0; fi
    fi
    sleep 0.2
  done
  return 1
}
check "the bar's layout probes show both items in the saved order" bar_follows_saved_order
bx=$(bar_x)
chat_x=$(($(probe_x "chat.app #0") + 14))
mail_x=$(($(probe_x "mail.app #0") + 14))
xdotool mousemove $chat_x 12 click 1
check "a click in the bar reaches Activate" wait_for "$scratch/chat.log" "Activate"
# The menu opens once the item's layout is read; a try that finds it closed is tried again.
for _ in 1 2 3; do
  xdotool mousemove $mail_x 12 click 1
  wait_until 5 popup_menu_shown
  xdotool key Down Return
  wait_for "$scratch/mail.log" "Event 1 clicked" 3 && break
  xdotool key Escape
done
check "a menu entry reaches the program as its Event" wait_for "$scratch/mail.log" "Event 1 clicked"
check "a menu-only item is not activated" bash -c "! grep -q Activate '$scratch/mail.log'"

# Another run lists what the watcher holds.
mkdir -p "$scratch/run2" && chmod 700 "$scratch/run2"
APP_STORE="$scratch/dump" XDG_RUNTIME_DIR="$scratch/run2" timeout 20 "$bin/tolvane-check" --dump-items \
  >"$scratch/dump.out" 2>"$scratch/dump.err"
code=$?
cat "$scratch/dump.out"
check "--dump-items exits 0" test $code -eq 0
check "--dump-items lists the item with a pixmap" grep -qF 'DUMPITEMS item appName="Mail" bundleID=mail.app label="#0" hasIcon=true' "$scratch/dump.out"
check "--dump-items lists the item without one" grep -qF 'DUMPITEMS item appName="Chat" bundleID=chat.app label="#0" hasIcon=false' "$scratch/dump.out"
check "--dump-items counts both" grep -qF 'DUMPITEMS found 2 items' "$scratch/dump.out"

# "Shelved" on the Chat tile of the Shelf page: a right click on the Shelf's item opens the app
# menu, whose "Settings…" opens the page.
shelf_x=$((bx + $(bar_width) - 42))
xdotool mousemove $shelf_x 12 click 3
wait_until 10 popup_menu_shown
xdotool key Down Return
check "the Shelf page shows the shown tier" wait_for "$scratch/app.err" "FLOATDIAG testframe shelf.tier.visible.1 {{"
settled_frame shelf.tier.visible.0 "$scratch/app.err" >/dev/null
settled_frame shelf.tier.visible.1 "$scratch/app.err" >/dev/null

# A drag in "Shown" reverses the two.
if chat_first; then before=chat; else before=mail; fi
read -r fx fy < <(test_frame_centre shelf.tier.visible.0 "$scratch/app.err")
read -r sx sy < <(test_frame_centre shelf.tier.visible.1 "$scratch/app.err")
# A hand's pace between the drag's steps: the time between them is part of the gesture.
xdotool mousemove "$sx" "$sy" mousedown 1
sleep 0.3
xdotool mousemove $((sx - 6)) "$sy"
sleep 0.3
xdotool mousemove $((fx + 4)) "$fy"
sleep 0.3
xdotool mousemove "$fx" "$fy"
sleep 0.3
xdotool mouseup 1
# flipped: the order the probes show is no longer the one before the drag.
flipped() {
  local deadline=$((SECONDS + 10))
  while [ $SECONDS -lt $deadline ]; do
    if chat_first; then [ "$before" = mail ] && return 0; else [ "$before" = chat ] && return 0; fi
    sleep 0.2
  done
  return 1
}
check "a drag in Shown reorders the bar" flipped
cat "$probes"
# The Shelf page redraws its tiles in the new order; Chat's tile is the first of the two when
# it now stands first.
if chat_first; then chat_tile=shelf.tier.visible.0; else chat_tile=shelf.tier.visible.1; fi
settled_frame "$chat_tile" "$scratch/app.err" >/dev/null
read -r tx ty < <(test_frame_centre "$chat_tile" "$scratch/app.err")
xdotool mousemove "$tx" "$ty" click 3
wait_until 10 popup_menu_shown
xdotool key Down Return
check "Shelved takes the app out of the bar" wait_width 84
check "the allow list disallows it" wait_for "$scratch/app.err" "apply: disallowed chat.app"

# The Shelf panel shows the shelved item's tile.
bx=$(bar_x)
xdotool mousemove $((bx + $(bar_width) - 42)) 12 click 1
check "the Shelf panel shows the shelved item" wait_for "$scratch/app.err" "FLOATDIAG testframe shelf.icon.0 {{"
# Away from the Shelf's item for the picture, whose hint would come up over the panel.
xdotool mousemove 200 400
wait_until 10 not_viewable "Tolvane hint"
settled_frame shelf.icon.0 "$scratch/app.err" >/dev/null
if [ -n "$pixels" ]; then
  panel=$(xwininfo -root -tree | grep -F '"Shelf"' | awk '{print $1}' | head -n1)
  saved=""
  [ -n "${TOLVANE_RENDER_DOCS:-}" ] && saved="$(cd "$(dirname "$0")/../.." && pwd)/docs/shelf-panel.png"
  inked=$("$pixels" "$panel" $saved | awk '/^INKED/ {print $2}')
  check "the Shelf panel draws its tile" test "${inked:-0}" -gt 20
fi

# Back on the Shelf's item its hint comes up, over the panel's top row.
xdotool mousemove $((bx + $(bar_width) - 42)) 12
hint_shown() {
  local id
  for _ in $(seq 50); do
    id=$(xwininfo -root -tree | grep -F '"Tolvane hint"' | awk '{print $1}' | head -n1)
    [ -n "$id" ] && xwininfo -id "$id" | grep -q 'IsViewable' && return 0
    sleep 0.1
  done
  return 1
}
check "the Shelf item's hint shows" hint_shown
# A click on the tile under the hint, the pointer's move and the press in one go (before the
# panel could notice the pointer over its tile): the item comes back into the bar, is pressed
# there (Chat logs Activate) and leaves the bar again.
activations=$(grep -c Activate "$scratch/chat.log")
read -r ix iy < <(test_frame_centre shelf.icon.0 "$scratch/app.err")
xdotool mousemove "$ix" "$iy" click 1
check "a click on the Shelf panel's tile brings the item back into the bar" wait_width 112
check "the brought-back item is pressed" \
  wait_for "$scratch/app.err" "open-through-allow-list: clicking chat.app"
check "the press reaches its program's Activate" \
  bash -c "for _ in \$(seq 50); do [ \$(grep -c Activate '$scratch/chat.log') -gt $activations ] && exit 0; sleep 0.2; done; exit 1"
check "the item is hidden again afterwards" wait_for "$scratch/app.err" "open-through-allow-list: hiding chat.app again"
check "and leaves the bar" wait_width 84

# "Always Hide" from the tile's own menu, pressed where the menu stands over the panel's edge or
# beyond it: the item leaves the Shelved tier for Hidden and the panel stays open, now empty.
# saved_tier ID: the item's tier in the saved arrangement.
saved_tier() {
  grep -o "\"bundleID\":\"$1\",\"itemLabel\":\"#0\"},\"sortIndex\":[0-9-]*,\"tier\":\"[a-zA-Z]*\"" \
    "$store/Organizer.json" 2>/dev/null | sed 's/.*"tier":"\([a-zA-Z]*\)"/\1/'
}
# shelf_panel_viewable: the Shelf panel's window is mapped.
shelf_panel_viewable() {
  local id
  id=$(xwininfo -root -tree | grep -F '"Shelf"' | awk '{print $1}' | head -n1)
  [ -n "$id" ] && xwininfo -id "$id" | grep -q 'IsViewable'
}
# reported_since LINES NAME: the log has reported NAME's frame after its first LINES lines.
reported_since() { tail -n +$(($1 + 1)) "$scratch/app.err" | grep -qF "FLOATDIAG testframe $2 {{"; }
check "the item is still shelved" test "$(saved_tier chat.app)" = hidden
lines=$(wc -l <"$scratch/app.err")
bx=$(bar_x)
xdotool mousemove $((bx + $(bar_width) - 42)) 12 click 1
check "the Shelf panel opens with the tile again" wait_until 10 reported_since "$lines" shelf.icon.0
check "the Shelf panel is mapped" wait_until 10 shelf_panel_viewable
lines=$(wc -l <"$scratch/app.err")
read -r ix iy < <(test_frame_centre shelf.icon.0 "$scratch/app.err")
xdotool mousemove "$ix" "$iy" click 3
check "the tile's menu offers Always Hide" wait_until 10 reported_since "$lines" shelf.menu.alwaysHide
read -r hx hy < <(test_frame_centre shelf.menu.alwaysHide "$scratch/app.err")
lines=$(wc -l <"$scratch/app.err")
xdotool mousemove "$hx" "$hy" click 1
hidden_for_good() { [ "$(saved_tier chat.app)" = alwaysHidden ]; }
check "a press on the menu item moves the item to Hidden" wait_until 10 hidden_for_good
check "the panel shows its tier's change: no tile is left" wait_until 10 reported_since "$lines" shelf.empty
check "and the panel stays open" shelf_panel_viewable
check "the app still runs" kill -0 $app

# A restart: Chat is still hidden, out of the bar, and the Shelf page lists it in "Hidden" as
# the panel does, instead of saying that no tray icons were found.
kill "$app"
wait "$app" 2>/dev/null
APP_STORE="$store" APP_GRID=1 "$bin/tolvane-check" --floating-tools >/dev/null 2>"$scratch/app2.err" &
pids+=($!)
app=$!
check "the restarted app hosts the tray items again" wait_for "$scratch/app2.err" "hosting the tray items"
bar=$(status_bar)
check "after the restart Chat stays out of the bar" wait_width 84
bx=$(bar_x)
xdotool mousemove $((bx + $(bar_width) - 42)) 12 click 3
wait_until 10 popup_menu_shown
xdotool key Down Return
check "after the restart the Shelf page lists the hidden item" \
  wait_for "$scratch/app2.err" "FLOATDIAG testframe shelf.tier.alwaysHidden.0 {{"
check "and the shown one" wait_for "$scratch/app2.err" "FLOATDIAG testframe shelf.tier.visible.0 {{"

finish
