#!/usr/bin/env bash
# A snippet made in the shipping app's Kavo List tab while its data folder's small disk is
# full: it shows, the log says once that it is kept, and with room back before the quit it is
# written at the quit and there at the next launch, in a sound store.
set -u
bin=$1
if [ -z "${KAVOLIST_FULL_INNER:-}" ]; then
  # A mount namespace of our own for the small disk; the X server stays shared.
  KAVOLIST_FULL_INNER=1 exec unshare --map-current-user --mount "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

disk="$scratch/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=8m tmpfs "$disk" || { echo "FAIL no small disk can be mounted here"; exit 1; }
store="$disk/share/Tolvane/KavoList.store"
mkdir -p "$disk/share" "$HOME/.config/Tolvane"
echo '{"kavoList.seededExample": true}' >"$HOME/.config/Tolvane/com.varnoli.tolvane.json"
world=(env XDG_DATA_HOME="$disk/share" TOLVANE_AUDIO=null LC_ALL=C.UTF-8 FLOATING_DIAG=1
  QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true')
log="$scratch/err"
start_app() {
  "${world[@]}" "$bin/tolvane" >/dev/null 2>"$1" &
  app=$!
  pids+=($app)
}
reported() { [ -n "$(test_frame "$1" "$log")" ]; }
click_frame() {
  local x y
  read -r x y <<<"$(test_frame_centre "$1" "$log")"
  [ -n "$x" ] || return 1
  xdotool mousemove "$x" "$y" && sleep 0.3 && xdotool click 1
}
items() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM kavo_items" 2>/dev/null || echo 0; }
fill() { dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null; }

start_app "$log"
check "the clipboard's shortcut is in force" wait_for "$log" "shortcuts: clipboard active" 30
xdotool key super+alt+6
check "the window shows its Kavo List tab" wait_until 20 reported collections.tab.kavoList
click_frame collections.tab.kavoList
check "the tab shows its New Item button" wait_until 10 reported kavolist.newItem
click_frame kavolist.newItem
check "New Item opens the editor" wait_until 10 reported kavolist.editor.save
# Large enough to need new room in the store's files.
{ printf 'Big '; head -c 30000 /dev/zero | tr '\0' 'x'; } | xclip -selection clipboard
click_frame kavolist.editor.content
xdotool key ctrl+v
click_frame kavolist.editor.shortcut
xdotool type --delay 40 'big'
fill
click_frame kavolist.editor.save
check "the new snippet shows on a card" wait_until 10 reported kavolist.card.0
check "the log says once that it is kept" \
  wait_until 10 bash -c "[ \"\$(grep -c 'A snippet change was not saved' '$log')\" -eq 1 ]"
check "it is not in the file yet" test "$(items)" -eq 0
if [ -n "${KAVOLIST_FULL_SHOT:-}" ]; then
  import -window root "$KAVOLIST_FULL_SHOT" 2>/dev/null
fi
rm -f "$disk/filler"
kill -TERM "$app"
check "the app quits" wait_until 20 bash -c "! kill -0 $app 2>/dev/null"
check "the quit wrote it" test "$(items)" -eq 1

start_app "$scratch/again"
check "the relaunch opens the store" wait_for "$scratch/again" "shortcuts: clipboard active" 30
check "the store is sound" test "$(sqlite3 "file:$store?mode=ro" 'PRAGMA integrity_check')" = ok
kill "$app"
wait "$app" 2>/dev/null
umount "$disk"
finish
