#!/usr/bin/env bash
# Text expansion of the running app under Xvfb + openbox: a scratch store holds "omw" for
# "On my way!" and "zq" for "omw"; keys typed with xdotool into another application's text
# window expand there. A word that only ends in a shortcut, or one broken by a click, stays.
set -u
bin=$1
target=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
export QT_LOGGING_RULES='com.tolvane.app.inputtap.info=true'
store="$scratch/store"
mkdir -p "$store"

sqlite3 "$store/KavoList.store" >/dev/null <<'SQL'
PRAGMA journal_mode = WAL;
CREATE TABLE kavo_items (row INTEGER PRIMARY KEY, id TEXT NOT NULL, kind TEXT NOT NULL,
  shortcut TEXT NOT NULL, phrase TEXT NOT NULL, image_data BLOB, image_type TEXT,
  name TEXT NOT NULL, rich_text_data BLOB, created_at REAL NOT NULL, updated_at REAL NOT NULL);
INSERT INTO kavo_items (id, kind, shortcut, phrase, name, created_at, updated_at) VALUES
  ('0D2B3C4E-0000-4000-8000-000000000001', 'text', 'omw', 'On my way!', '', 0, 0),
  ('0D2B3C4E-0000-4000-8000-000000000002', 'text', 'zq', 'omw', '', 0, 0);
PRAGMA user_version = 1;
SQL

start_paste_target "$target"

APP_STORE="$store" "$bin/tolvane-check" >/dev/null 2>"$scratch/out" &
pids+=($!)
check "text expansion listens to the keys" wait_for "$scratch/out" "listening for key" 30
activate_target

# The text window prints its whole content on every change; the last line is what it holds.
holds() { [ "$(grep '^TEXT ' "$scratch/target" | tail -n1)" = "TEXT $1" ]; }
settles_at() { # settles_at TEXT: holds TEXT within 10 s and still holds it a little later
  local deadline=$((SECONDS + 10))
  while [ $SECONDS -lt $deadline ]; do
    # The time is what is tested: what it holds must hold a second later too.
    if holds "$1"; then sleep 1; holds "$1"; return; fi
    sleep 0.1
  done
  return 1
}
clear_text() { xdotool key ctrl+a BackSpace; }

xdotool type --delay 40 'omw '
check "o m w space gives the phrase and the space" settles_at 'On my way! '

clear_text
xdotool type --delay 40 'zq '
check "z q space gives omw and does not expand it again" settles_at 'omw '

clear_text
xdotool type --delay 40 'xomw '
check "x o m w space changes nothing" settles_at 'xomw '

clear_text
xdotool type --delay 40 'om'
read -r wx wy <<<"$(xdotool search --name '^paste target$' getwindowgeometry --shell | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END {print x+40, y+40}')"
xdotool mousemove "$wx" "$wy" click 1
xdotool type --delay 40 'w '
check "o m, a click, w space changes nothing" settles_at 'omw '
check "no typed key reaches the log" bash -c "! grep -q 'On my way' '$scratch/out'"

finish
