#!/usr/bin/env bash
# The shipping app with its data and its sync folder on a full 2 MB disk, under Xvfb + openbox
# on a private session bus with a recording notification server: publishing fails for lack of
# space while the app runs and "The disk of your sync folder is full" is posted, a copy made
# meanwhile is kept and written once there is room again, and after a relaunch the history
# from before is all there. (A disk already full at launch leaves the file alone and runs the
# history in memory for that launch, as the store says.)
set -u
bin=$1
server=$2
if [ -z "${SYNC_FULL_INNER:-}" ]; then
  # A mount namespace of our own for the small disk; the X server and the bus stay shared.
  SYNC_FULL_INNER=1 exec unshare --map-current-user --mount "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

disk="$scratch/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=2m tmpfs "$disk" || { echo "FAIL no small disk can be mounted here"; exit 1; }

home="$scratch/home"
cloud="$disk/cloud"
store="$disk/share/Tolvane/Clipboard.store"
world=(env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$disk/share"
  XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" TMPDIR="$scratch/tmp"
  TOLVANE_CLOUD_ROOT="$cloud" TOLVANE_AUDIO=null LC_ALL=C.UTF-8)
mkdir -p "$home/.config/Tolvane" "$disk/share" "$cloud" "$scratch/tmp"
printf '%s' '{"tolvane.sync.enabled":true,"clipboard.enabled":true,"history.limit":100,"currency.enabled":false,"weather.enabled":false}' \
  >"$home/.config/Tolvane/com.varnoli.tolvane.json"

stdbuf -oL "$server" "$scratch/notices" >"$scratch/server" 2>&1 &
pids+=($!)
check "the notification server is on the bus" wait_for "$scratch/server" "READY" 20

start_app() {
  "${world[@]}" "$bin/tolvane" >"$1" 2>&1 &
  app=$!
  pids+=($app)
}
stop_app() {
  kill "$app"
  wait "$app" 2>/dev/null
}
rows() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }
has_text() { [ "$(sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items WHERE text = '$1'" 2>/dev/null)" = 1 ]; }
copy() {
  printf '%s' "$1" | xclip -selection clipboard
}

# Ten copies on a disk with room.
start_app "$scratch/out"
check "the launch makes the clipboard's store" wait_until 30 test -f "$store"
for i in $(seq 1 10); do
  copy "copy $i before the disk filled"
  wait_until 20 has_rows "$i" || break
done
check "ten copies are recorded" has_rows 10

# Then the disk fills up to its last kilobytes while the app runs.
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
free_kib() { df -k --output=avail "$disk" | tail -n 1 | tr -d ' '; }
check "the disk is full" test "$(free_kib)" -lt 64
# A copy whose writes (the store's, the sync folder's) fail for lack of room is kept until
# there is room; the failed publish is the storage-full signal.
copy "a copy while the disk is full"
notice() { grep -qF "The disk of your sync folder is full" "$scratch/notices" 2>/dev/null; }
check "the full disk is noticed" wait_until 90 notice
rm -f "$disk/filler"
copy "a copy once there is room"
check "the copy once there is room reaches the store" wait_until 60 has_text "a copy once there is room"
check "the copy made while the disk was full is kept" wait_until 60 has_text "a copy while the disk is full"
check "the app is still running" kill -0 "$app"
stop_app

# Relaunch: everything from before is there, and the store is sound.
start_app "$scratch/again"
check "the relaunch opens the store" wait_until 30 test -s "$store"
check "the history from before is intact" has_rows 12
for i in 1 10; do
  check "copy $i from before is there" has_text "copy $i before the disk filled"
done
check "the store is sound" test "$(sqlite3 "file:$store?mode=ro" 'PRAGMA integrity_check')" = ok
stop_app
umount "$disk"
finish
