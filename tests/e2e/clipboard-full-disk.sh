#!/usr/bin/env bash
# The shipping app under Xvfb + openbox with its data folder on a small disk that fills up while
# it runs: copies made on the full disk are kept, the clipboard window says that they wait for
# room, and once room comes back they reach the file by themselves, with no further copy. Copies
# made on a full disk whose room comes back just before the quit are written at the quit and are
# there at the next launch.
set -u
bin=$1
if [ -z "${CLIPBOARD_FULL_INNER:-}" ]; then
  # A mount namespace of our own for the small disk; the X server stays shared.
  CLIPBOARD_FULL_INNER=1 exec unshare --map-current-user --mount "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

disk="$scratch/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=8m tmpfs "$disk" || { echo "FAIL no small disk can be mounted here"; exit 1; }
store="$disk/share/Tolvane/Clipboard.store"
mkdir -p "$disk/share"
world=(env XDG_DATA_HOME="$disk/share" TOLVANE_AUDIO=null LC_ALL=C.UTF-8 FLOATING_DIAG=1
  QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.clipboard.store.info=true')

start_app() {
  "${world[@]}" "$bin/tolvane" >/dev/null 2>"$1" &
  app=$!
  pids+=($app)
}
rows() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }
has_text() { [ "$(sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items WHERE text LIKE '$1 %'" 2>/dev/null)" = 1 ]; }
# Each copy is large enough to need new room in the store's files: a small one could still
# land in the room the log file already holds.
copy() { { printf '%s ' "$1"; head -c 200000 /dev/zero | tr '\0' 'x'; } | xclip -selection clipboard; }
fill() { dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null; }
log="$scratch/err"
lines() { wc -l <"$log"; }

start_app "$log"
check "the clipboard's shortcut is in force" wait_for "$log" "shortcuts: clipboard active" 30
copy "made with room"
check "a copy with room reaches the file" wait_until 20 has_rows 1

fill
for i in 1 2 3; do
  copy "made on a full disk $i"
  check "copy $i on the full disk is kept in memory" wait_for "$log" "($i waiting)" 20
done
xdotool key super+alt+6
check "the clipboard window says the copies wait for room" \
  wait_for "$log" "FLOATDIAG testframe clipboard.unsaved {{" 20
mark=$(lines)
rm -f "$disk/filler"
# No copy follows: the app writes them by itself once there is room.
check "room back, the three copies reach the file" wait_until 20 has_rows 4
check "the window no longer says so" since_in "$log" "$mark" "FLOATDIAG testframe clipboard.unsaved gone" 20
xdotool key Escape

# Full again; room comes back just before the quit.
fill
mark=$(lines)
copy "made before the quit 1"
check "a copy before the quit waits" since_in "$log" "$mark" "(1 waiting)" 20
copy "made before the quit 2"
check "a second copy before the quit waits" since_in "$log" "$mark" "(2 waiting)" 20
rm -f "$disk/filler"
kill -TERM "$app"
check "the app quits" wait_until 20 bash -c "! kill -0 $app 2>/dev/null"

start_app "$scratch/again"
check "the relaunch opens the store" wait_for "$scratch/again" "shortcuts: clipboard active" 30
check "all six copies are in the history" has_rows 6
for text in "made with room" "made on a full disk 1" "made on a full disk 3" \
  "made before the quit 1" "made before the quit 2"; do
  check "“$text” is there" has_text "$text"
done
check "the store is sound" test "$(sqlite3 "file:$store?mode=ro" 'PRAGMA integrity_check')" = ok
kill "$app"
wait "$app" 2>/dev/null
umount "$disk"
finish
