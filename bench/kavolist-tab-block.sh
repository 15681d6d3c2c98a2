#!/usr/bin/env bash
# How long the first opening of the Kavo List tab holds the app's main loop with 1,000, 10,000
# and 50,000 snippets in the store: the longest wait for an answer to a window manager's ping
# (sent every 10 ms to the app's status bar) from just before the collection window is opened
# on that tab until its last card is reported. Runs the shipping `tolvane` in a scratch home
# per count; starts its own Xvfb + openbox. A picture of each opening is left in the folder
# `KAVOLIST_BENCH_SHOTS` names, when it is set.
# Usage: bench/kavolist-tab-block.sh [build folder, default build/Release] [counts...]
# Target: ≤ 100 ms at 10,000 snippets; exits non-zero when it is missed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 10000 50000)

source "$root/bench/own-session.sh"
own_display LIST_BENCH_INNER "$build" "${counts[@]}"

until_holds() {
  local deadline=$((SECONDS + $1))
  shift
  while [ $SECONDS -lt $deadline ]; do "$@" && return 0; sleep 0.02; done
  return 1
}

# open COUNT: prints the longest ping wait of one first opening over COUNT snippets.
open_tab() {
  local count=$1 scratch app ping_pid bar longest
  scratch=$(mktemp -d)
  export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/run"
  mkdir -p "$HOME/.local/share/Tolvane" "$HOME/.config/Tolvane" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  python3 - "$HOME/.local/share/Tolvane/KavoList.store" "$count" <<'PY'
import sqlite3, sys, uuid
db = sqlite3.connect(sys.argv[1])
db.executescript("""PRAGMA journal_mode = WAL;
CREATE TABLE kavo_items (row INTEGER PRIMARY KEY, id TEXT NOT NULL, kind TEXT NOT NULL,
  shortcut TEXT NOT NULL, phrase TEXT NOT NULL, image_data BLOB, image_type TEXT,
  name TEXT NOT NULL, rich_text_data BLOB, created_at REAL NOT NULL, updated_at REAL NOT NULL);
PRAGMA user_version = 1;""")
n = int(sys.argv[2])
db.executemany("INSERT INTO kavo_items (id, kind, shortcut, phrase, name, created_at, updated_at)"
               " VALUES (?, 'text', ?, ?, '', ?, ?)",
               ((str(uuid.UUID(int=i + 1)).upper(), "s%d" % i,
                 "Snippet number %d, a sentence or so" % i, 1000 + i, 1000 + i) for i in range(n)))
db.commit()
PY
  echo '{"kavoList.seededExample": true, "floating.collections.tab": "kavoList"}' \
    >"$HOME/.config/Tolvane/com.varnoli.tolvane.json"
  QT_LOGGING_RULES='com.tolvane.app.navigation.info=true' FLOATING_DIAG=1 \
    "$build/bin/tolvane" >/dev/null 2>"$scratch/err" &
  app=$!
  until_holds 60 bash -c "xwininfo -root -tree | grep -qF '\"Tolvane status bar\"'" ||
    { echo "kavolist-tab-block: no status bar" >&2; kill $app; echo none; return; }
  bar=$(xwininfo -root -tree | grep -F '"Tolvane status bar"' | awk '{print $1}' | head -n1)
  sleep 2 # the launch settles
  "$build/tests/e2e/e2e-window-ping" "$bar" 60 >"$scratch/ping" &
  ping_pid=$!
  sleep 0.3
  # Super+Alt+6 opens the collection window on its last tab.
  xdotool key super+alt+6
  until_holds 60 grep -qF "FLOATDIAG testframe kavolist.card.0 {{" "$scratch/err" ||
    echo "kavolist-tab-block: $count: no card reported" >&2
  sleep 1 # the pings a held loop left waiting are answered once it turns again
  if [ -n "${KAVOLIST_BENCH_SHOTS:-}" ]; then
    mkdir -p "$KAVOLIST_BENCH_SHOTS"
    import -window root "$KAVOLIST_BENCH_SHOTS/kavolist-tab-$count.png" 2>/dev/null
  fi
  kill "$ping_pid" 2>/dev/null
  wait "$ping_pid" 2>/dev/null
  longest=$(grep -o "PONG ms=[0-9]*" "$scratch/ping" | cut -d= -f2 | sort -n | tail -n1)
  kill $app 2>/dev/null
  wait $app 2>/dev/null
  rm -rf "$scratch"
  echo "${longest:-none}"
}

status=0
for count in "${counts[@]}"; do
  longest=$(open_tab "$count" | tail -n1)
  echo "kavolist-tab-block: $count snippets: longest main-loop wait ${longest} ms"
  if [ "$count" -eq 10000 ] && { [ "$longest" = none ] || [ "$longest" -gt 100 ]; }; then
    status=1
  fi
done
exit $status
