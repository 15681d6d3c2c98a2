#!/usr/bin/env bash
# The New Item editor of the shipping app's Kavo List tab under Xvfb + openbox, in a scratch
# home without examples: Super+Alt+6 opens the Clipboard & Kavo List window, a click on the Kavo
# List tab and one on New Item open the editor; text typed into it and a shortcut typed into
# its shortcut field become, with Save, exactly one new snippet, in the store and on a card.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'
store="$HOME/.local/share/Tolvane/KavoList.store"
mkdir -p "$HOME/.config/Tolvane"
echo '{"kavoList.seededExample": true}' >"$HOME/.config/Tolvane/com.varnoli.tolvane.json"

reported() { [ -n "$(test_frame "$1" "$scratch/out")" ]; }
# click_frame NAME: moves onto the middle of the frame, lets the panel notice, clicks.
click_frame() {
  local x y
  read -r x y <<<"$(test_frame_centre "$1" "$scratch/out")"
  [ -n "$x" ] || return 1
  # A hand's pause over the frame: the panel learns of the pointer only from its motion.
  xdotool mousemove "$x" "$y" && sleep 0.3 && xdotool click 1
}
items() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM kavo_items" 2>/dev/null || echo 0; }
saved() {
  [ "$(sqlite3 "file:$store?mode=ro" "SELECT shortcut || '|' || phrase FROM kavo_items" 2>/dev/null)" = "$1" ]
}

LC_ALL=C.UTF-8 FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$scratch/out" &
pids+=($!)
check "the clipboard's shortcut is in force" wait_for "$scratch/out" "shortcuts: clipboard active" 30
check "the store starts empty" test "$(items)" -eq 0

xdotool key super+alt+6
check "the window shows its Kavo List tab" wait_until 20 reported collections.tab.kavoList
click_frame collections.tab.kavoList
check "the tab shows its New Item button" wait_until 10 reported kavolist.newItem
click_frame kavolist.newItem
check "New Item opens the editor" wait_until 10 reported kavolist.editor.save

click_frame kavolist.editor.content
xdotool type --delay 40 'Running late, sorry'
click_frame kavolist.editor.shortcut
xdotool type --delay 40 'rls'
click_frame kavolist.editor.save
check "Save stores exactly the typed snippet" wait_until 10 saved 'rls|Running late, sorry'
check "the new snippet shows on a card" wait_until 10 reported kavolist.card.0
check "no snippet reaches the log" bash -c "! grep -q 'Running late' '$scratch/out'"

finish
