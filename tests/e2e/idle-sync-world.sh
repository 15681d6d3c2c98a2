# Sourced by tests/e2e/idle-sync.sh and bench/idle-sync.sh: a home for the shipping app with
# sync on, its clipboard history seeded through the app's own store, and what the sync
# folder holds. Expects $scratch and $bin.

home="$scratch/home"
cloud="$scratch/cloud"
store="$home/.local/share/Tolvane/Clipboard.store"
world=(env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
  XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" TMPDIR="$scratch/tmp"
  TOLVANE_CLOUD_ROOT="$cloud" TOLVANE_AUDIO=null LC_ALL=C.UTF-8)
mkdir -p "$home/.config/Tolvane" "$home/.local/share" "$scratch/tmp"
# Sync on, a history of 100; every tool that would reach the network off.
printf '%s' '{"tolvane.sync.enabled":true,"clipboard.enabled":true,"history.limit":100,"currency.enabled":false,"weather.enabled":false}' \
  >"$home/.config/Tolvane/com.varnoli.tolvane.json"

# start_app LOG: the shipping app in that home, in the background; its pid in $app.
start_app() {
  "${world[@]}" "$bin/tolvane" >"$1" 2>&1 &
  app=$!
}

# has_table FILE TABLE: the store FILE exists with its table (its rows may still be in the WAL).
has_table() {
  sqlite3 "file:$1?mode=ro" "SELECT count(*) FROM $2" >/dev/null 2>&1
}

# seed_history TEXTS IMAGES MEGABYTES: while the app is stopped, fills the history it made
# with TEXTS texts and IMAGES pictures of MEGABYTES each (a PNG signature, then noise), the
# pictures pinned so the history keeps all of them beside the texts.
seed_history() {
  local sql="$scratch/seed.sql" i
  {
    echo "BEGIN;"
    for i in $(seq 1 "$1"); do
      printf "INSERT INTO clip_items (kind, text, is_starred, created_at, uuid, stored_bytes) VALUES ('text', 'seeded text %d', 0, %d, upper('%s'), %d);\n" \
        "$i" $((800000000 + i)) "$(cat /proc/sys/kernel/random/uuid)" $((12 + ${#i}))
    done
    for i in $(seq 1 "$2"); do
      printf "INSERT INTO clip_items (kind, text, image_data, is_starred, created_at, uuid, stored_bytes) VALUES ('image', '', X'89504E470D0A1A0A' || randomblob(%d), 1, %d, upper('%s'), %d);\n" \
        $(($3 * 1000000 - 8)) $((800001000 + i)) "$(cat /proc/sys/kernel/random/uuid)" $(($3 * 1000000))
    done
    echo "COMMIT;"
  } >"$sql"
  sqlite3 "$store" <"$sql"
}

# snapshot: every entry under the sync folder with its inode, size and modification time.
snapshot() {
  (cd "$cloud" && find . -printf '%p %i %s %T@\n' | sort)
}
# assets_written N: the clipboard's device file is there and N assets beside it.
assets_written() {
  local folder="$cloud/iCloud.com.varnoli.tolvane/Documents/ClipboardSync"
  [ -f "$folder/$(hostname).json" ] &&
    [ "$(find "$folder/Assets" -maxdepth 1 -type f ! -name '.*' 2>/dev/null | wc -l)" -ge "$1" ]
}
# settled SECONDS: the folder stayed as it is for SECONDS in a row (one check a second).
settled() {
  local last="" now same=0
  for _ in $(seq 1 120); do
    now=$(snapshot)
    if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
    [ "$same" -ge "$1" ] && return 0
    last=$now
    sleep 1
  done
  return 1
}

# seed_snippets COUNT MEGABYTES: while the app is stopped, adds COUNT GIF snippets of MEGABYTES
# each to the snippet store it made.
seed_snippets() {
  local i
  {
    echo "BEGIN;"
    for i in $(seq 1 "$1"); do
      printf "INSERT INTO kavo_items (id, kind, shortcut, phrase, image_data, image_type, name, created_at, updated_at) VALUES (upper('%s'), 'image', 'gif%d', '', X'474946383961' || randomblob(%d), 'com.compuserve.gif', '', 800000000, 800000000);\n" \
        "$(cat /proc/sys/kernel/random/uuid)" "$i" $(($2 * 1000000 - 6))
    done
    echo "COMMIT;"
  } | sqlite3 "$home/.local/share/Tolvane/KavoList.store"
}
