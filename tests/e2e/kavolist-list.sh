#!/usr/bin/env bash
# The KavoList list panel of a build with one icon per tool, in a scratch home whose store
# holds two snippets (and no examples): the icon opens the panel with both rows, oldest first;
# a real click on a row closes the panel and pastes that snippet into the text window the user
# was typing in, and the clipboard gets its former content back.
set -u
bin=$1
target=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true'
# The app's own data folder in the scratch home: the clipboard is the display's real one only
# outside isolated runs.
store="$HOME/.local/share/Tolvane"
mkdir -p "$store"

reported() { [ -n "$(test_frame "$1" "$scratch/out")" ]; }
hidden() { ! viewable "$1"; }

sqlite3 "$store/KavoList.store" >/dev/null <<'SQL'
PRAGMA journal_mode = WAL;
CREATE TABLE kavo_items (row INTEGER PRIMARY KEY, id TEXT NOT NULL, kind TEXT NOT NULL,
  shortcut TEXT NOT NULL, phrase TEXT NOT NULL, image_data BLOB, image_type TEXT,
  name TEXT NOT NULL, rich_text_data BLOB, created_at REAL NOT NULL, updated_at REAL NOT NULL);
INSERT INTO kavo_items (id, kind, shortcut, phrase, name, created_at, updated_at) VALUES
  ('0D2B3C4E-0000-4000-8000-000000000002', 'text', 'brb', 'Be right back', '', 20, 20),
  ('0D2B3C4E-0000-4000-8000-000000000001', 'text', 'omw', 'On my way!', '', 10, 10);
PRAGMA user_version = 1;
SQL

# Only the clipboard's and KavoList's icons beside the Shelf's item, so the icon is quick to
# find.
json="\"kavoList.seededExample\": true, "
for t in calendar timer currency calculator worldClock weather; do
  json="$json\"$t.enabled\": false, "
done
mkdir -p "$HOME/.config/Tolvane"
echo "{${json%, }}" >"$HOME/.config/Tolvane/com.varnoli.check.json"

start_paste_target "$target"

LC_ALL=C.UTF-8 FLOATING_DIAG=1 "$bin/tolvane-check" >/dev/null 2>"$scratch/out" &
pids+=($!)
check "the app finishes its launch" wait_for "$scratch/out" "Snapshot.runIfRequested" 30
printf '%s' "kept on the clipboard" | xclip -selection clipboard

activate_target
icon_x=$(click_module_icon kavoList "$scratch/out")
check "a click reaches KavoList's icon" test -n "$icon_x"
check "a click on KavoList's icon opens its list panel" \
  wait_until 10 viewable KavoListPanelController
check "the panel lists both snippets" wait_until 10 reported kavolist.row.1
read -r _ y0 _ _ <<<"$(test_frame kavolist.row.0 "$scratch/out")"
read -r _ y1 _ _ <<<"$(test_frame kavolist.row.1 "$scratch/out")"
check "the oldest snippet is the top row" test "${y0:-0}" -lt "${y1:-0}"

read -r rx ry <<<"$(test_frame_centre kavolist.row.0 "$scratch/out")"
xdotool mousemove "$rx" "$ry" click 1
check "the click closes the panel" wait_until 10 hidden KavoListPanelController
check "the click pastes the snippet into the text window" \
  wait_for "$scratch/target" "TEXT On my way!" 10
clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
check "the clipboard gets its former content back" \
  wait_until 10 clipboard_is "kept on the clipboard"
check "no snippet reaches the log" bash -c "! grep -q 'On my way' '$scratch/out'"

finish
