#!/usr/bin/env bash
# The shipping app at rest with sync on, under Xvfb + openbox: with 100 texts and 20 pictures
# of 2 MB in its clipboard history it publishes them once, then for 60 s writes nothing at all
# to the sync folder (every entry keeps its inode, size and modification time) and stays up.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/idle-sync-world.sh"

# The first launch makes the store with the app's own schema.
start_app "$scratch/first"
pids+=($app)
check "the first launch makes the clipboard's store" wait_until 30 has_table "$store" clip_items
kill "$app"
wait "$app" 2>/dev/null
check "the history is seeded" seed_history 100 20 2
seeded() { [ "$(sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items")" -ge 120 ]; }
check "120 copies are in the store" seeded

start_app "$scratch/out"
pids+=($app)
check "the history reaches the sync folder" wait_until 90 assets_written 20
# Its own writes settle after the first publish (two poll periods without a change).
check "the folder settles" settled 10
before=$(snapshot)
sleep 60 # the rest being measured, not a wait for an event
after=$(snapshot)
check "the app is still running" kill -0 "$app"
if [ "$before" = "$after" ]; then
  check "60 s at rest write nothing to the sync folder" true
else
  diff <(echo "$before") <(echo "$after") | head -20
  check "60 s at rest write nothing to the sync folder" false
fi
finish
