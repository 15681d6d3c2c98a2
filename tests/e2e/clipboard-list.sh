#!/usr/bin/env bash
# The clipboard list panel of a build with one icon per tool, on the display's CLIPBOARD in a
# scratch home: two texts copied with xclip become two rows, newest first, in the panel the
# clipboard's icon opens; a real click on the older row closes the panel and pastes that text
# into the text window the user was typing in.
set -u
bin=$1
target=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true'

store() { find "$HOME" -name Clipboard.store 2>/dev/null | head -n1; }
rows() {
  local file; file=$(store)
  [ -n "$file" ] && sqlite3 "file:$file?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0
}
has_rows() { [ "$(rows)" -ge "$1" ]; }
reported() { [ -n "$(test_frame "$1" "$scratch/out")" ]; }
hidden() { ! viewable "$1"; }

# Only the clipboard's icon beside the Shelf's item, so the icon is quick to find.
json=""
for t in kavoList calendar timer currency calculator worldClock weather; do
  json="$json\"$t.enabled\": false, "
done
mkdir -p "$HOME/.config/Tolvane"
echo "{${json%, }}" >"$HOME/.config/Tolvane/com.varnoli.check.json"

start_paste_target "$target"

LC_ALL=C.UTF-8 FLOATING_DIAG=1 "$bin/tolvane-check" >/dev/null 2>"$scratch/out" &
pids+=($!)
check "the app finishes its launch" wait_for "$scratch/out" "Snapshot.runIfRequested" 30

n=0
for text in "older copy" "newer copy"; do
  n=$((n + 1))
  printf '%s' "$text" | xclip -selection clipboard
  check "copy $n is recorded" wait_until 20 has_rows $n
done

activate_target
icon_x=$(click_module_icon clipboard "$scratch/out")
check "a click reaches the clipboard's icon" test -n "$icon_x"
check "a click on the clipboard's icon opens its list panel" \
  wait_until 10 viewable ClipboardPanelController
check "the panel lists both copies" wait_until 10 reported clipboard.row.1
read -r _ y0 _ _ <<<"$(test_frame clipboard.row.0 "$scratch/out")"
read -r _ y1 _ _ <<<"$(test_frame clipboard.row.1 "$scratch/out")"
check "the newest copy is the top row" test "${y0:-0}" -lt "${y1:-0}"

read -r rx ry <<<"$(test_frame_centre clipboard.row.1 "$scratch/out")"
xdotool mousemove "$rx" "$ry" click 1
check "the click closes the panel" wait_until 10 hidden ClipboardPanelController
check "the click pastes the older copy into the text window" \
  wait_for "$scratch/target" "TEXT older copy" 10
clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
check "the picked copy is on the clipboard" wait_until 10 clipboard_is "older copy"
check "no row content reaches the log" bash -c "! grep -q 'older copy' '$scratch/out'"

finish
