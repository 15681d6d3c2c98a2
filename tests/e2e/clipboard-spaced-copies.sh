#!/usr/bin/env bash
# Twenty copies by another program, a moment apart, into the shipping app under Xvfb + openbox:
# every one is recorded, each once, however busy the machine keeps the app (a copy noticed while
# the one before is still being read waits for that read instead of ending it).
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'
store="$HOME/.local/share/Tolvane/Clipboard.store"
query() { sqlite3 "file:$store?mode=ro" "$1" 2>/dev/null; }
rows() { query "SELECT count(*) FROM clip_items" || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }

LC_ALL=C.UTF-8 "$bin/tolvane" >/dev/null 2>"$scratch/out" &
pids+=($!)
check "the app is ready" wait_for "$scratch/out" "shortcuts: quickPaste1 active" 60

printf '%s' "copy 0" | xclip -selection clipboard
check "the first copy is recorded" wait_until 30 has_rows 1
for i in $(seq 1 20); do
  printf '%s' "copy $i" | xclip -selection clipboard
  sleep 0.25 # the cadence under test: a copy every quarter second
done
check "all twenty later copies are recorded" wait_until 60 has_rows 21
recorded=$(query "SELECT count(DISTINCT text) FROM clip_items WHERE text LIKE 'copy %'")
echo "FIGURE $recorded distinct copies recorded of 21, $(rows) records"
check "each copy once" [ "$recorded" = 21 ] && [ "$(rows)" = 21 ]

finish
