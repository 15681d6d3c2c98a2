#!/usr/bin/env bash
# A quit while the app waits in a loop of its own, under Xvfb + openbox: another program drags
# text or a promised file (X11's direct save) onto the dock or the share zone with the real
# pointer and, asked for it at the drop, never answers; the Fave Apps chooser is open; a dock
# card of ours is being dragged. Within the wait the app is told to quit, by SIGTERM or by Quit
# Tolvane in its icon's menu: a drop is given up unsaid (no "didn't answer" notice), the quit
# steps run, the app leaves with status 0, and three copies the clipboard held in memory on a
# full disk, room made just before the quit, are in its store.
set -u
bin=$1
source_app=$2
if [ -z "${QUIT_WAITS_INNER:-}" ]; then
  # A mount namespace of our own for the small disk; the X server stays shared.
  QUIT_WAITS_INNER=1 exec unshare --map-current-user --mount "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drag.sh"

disk="$scratch/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=8m tmpfs "$disk" || { echo "FAIL no small disk can be mounted here"; exit 1; }
mkdir -p "$disk/share"
store="$disk/share/Tolvane/Clipboard.store"
printf '%s' '{"onboarding.welcome.status": "completed", "kavoLaunch.seeded": true, "currency.enabled": false, "weather.enabled": false}' \
  >"$HOME/.config/Tolvane/com.varnoli.tolvane.json"
world=(env XDG_DATA_HOME="$disk/share" TOLVANE_AUDIO=null LC_ALL=C.UTF-8 FLOATING_DIAG=1
  QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.clipboard.store.info=true;com.tolvane.app.kavodock.info=true;com.tolvane.app.launch.debug=true')
has_text() { [ "$(sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items WHERE text LIKE '$1 %'" 2>/dev/null)" = 1 ]; }
# Each copy is large enough to need new room in the store's files.
copy() { { printf '%s ' "$1"; head -c 200000 /dev/zero | tr '\0' 'x'; } | xclip -selection clipboard; }
fill() { dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null; }
bar_width() { xwininfo -id "$bar" 2>/dev/null | awk '/Width:/ {print $2}'; }
bar_x() { xwininfo -id "$bar" | awk '/Absolute upper-left X/ {print $4}'; }
printf 'unused\n' >"$scratch/unused.txt"
src=

# launch NAME: starts the app for the run NAME, its log in $log, and waits for its shortcuts.
launch() {
  name=$1
  log="$scratch/run-$(printf '%s' "$1" | tr -c 'a-z0-9' '-').err"
  rm -f "$disk/filler"
  in_scratch "${world[@]}" "$bin/tolvane" >/dev/null 2>"$log" &
  app=$!
  pids+=($app)
  check "$name: the clipboard's shortcut is in force" wait_for "$log" "shortcuts: clipboard active" 30
  check "$name: the dock watches drags" wait_for "$log" "drag monitor started (enabled: true)" 30
  bar=$(status_bar)
}

# hold_copies: the disk fills, and three copies wait in memory.
hold_copies() {
  local i
  fill
  for i in 1 2 3; do
    copy "$name $i"
    check "$name: copy $i on the full disk is kept in memory" wait_for "$log" "($i waiting)" 20
  done
}

# drag_onto ZONE [SOURCE-FLAG]: drags from a new drag source onto the dock or the share zone,
# holding the button there; the source's pid in $src.
drag_onto() {
  local sx sy x y
  "$source_app" ${2:+"$2"} "$scratch/unused.txt" >"$scratch/source" 2>/dev/null &
  src=$!
  pids+=($src)
  wait_for "$scratch/source" "READY" 20
  wait_until 10 viewable_window "Drag Source" >/dev/null
  read -r sx sy <<<"$(window_point "Drag Source" 120 80)"
  xdotool mousemove "$sx" "$sy" mousedown 1
  glide $((sx + 40)) $((sy + 10))
  check "$name: the drag pops the dock up" wait_for "$log" "drag started: showing Kavo Dock" 10
  still_last=
  wait_until 10 holds_still "Kavo Dock" >/dev/null
  if [ "$1" = dock ]; then read -r x y <<<"$(dock_zone)"; else read -r x y <<<"$(share_zone)"; fi
  glide "$x" "$y"
  check "$name: the source hears the drop zone accept it" wait_for "$scratch/source" "ACCEPTED" 10
}

# quit_by HOW: room comes back just before the quit (so only the quit writes the copies), then
# SIGTERM or the icon menu's Quit; checks what the quit left.
quit_by() {
  local code i
  rm -f "$disk/filler"
  if [ "$1" = sigterm ]; then
    kill -TERM "$app"
  else
    xdotool mousemove $(($(bar_x) + $(bar_width) - 14)) 12 click 3
    check "$name: the app menu opens during the wait" wait_until 10 viewable_window "Tolvane menu"
    xdotool key Down Down Return
  fi
  check "$name: the app leaves" wait_until 20 bash -c "! kill -0 $app 2>/dev/null"
  wait "$app"
  code=$?
  explain_end "$log" "$code" "$bin/tolvane"
  check "$name: with status 0" test "$code" -eq 0
  check "$name: the quit steps ran" grep -qF "quit: steps" "$log"
  for i in 1 2 3; do
    check "$name: copy $i reached the store" has_text "$name $i"
  done
  xdotool mouseup 1
  if [ -n "$src" ]; then
    kill "$src" 2>/dev/null
    wait "$src" 2>/dev/null
  fi
  src=
}

# quit_during_drop KIND ZONE HOW: KIND text or promise, ZONE dock or share, HOW sigterm or menu.
quit_during_drop() {
  local flag=--mute
  [ "$1" = promise ] && flag=--mute-promise
  launch "$1 on the $2, $3"
  hold_copies
  drag_onto "$2" "$flag"
  xdotool mouseup 1
  check "$name: the app asks the source and waits" wait_for "$scratch/source" "ASKED" 20
  check "$name: on the $2" grep -qE "drop area: drop at x [0-9.]+ zone $2" "$log"
  if [ "$1" = promise ]; then
    check "$name: for its promised file" \
      grep -qF "drop: asking the source to save its promised file" "$log"
  fi
  quit_by "$3"
  check "$name: the drop is given up" grep -qF "drop: given up, the app is quitting" "$log"
  check "$name: unsaid, and not carried on" bash -c "! grep -qF 'drop: refused' '$log'"
}

quit_during_drop text dock sigterm
quit_during_drop promise dock menu
quit_during_drop text share menu
quit_during_drop promise share sigterm

# The Fave Apps chooser, a dialog with a loop of its own.
launch "the chooser open"
hold_copies
xdotool key super+alt+8
check "$name: Kavo Launch opens" wait_for "$log" "FLOATDIAG testframe launch.capsule.apps {{" 20
read -r ax ay aw ah <<<"$(settled_frame launch.capsule.apps "$log")"
xdotool mousemove $((${ax:-0} + ${aw:-0} / 2)) $((${ay:-0} + ${ah:-0} / 2)) click 1
check "$name: Fave Apps shows its Add card" wait_for "$log" "FLOATDIAG testframe launch.add {{" 10
read -r ax ay aw ah <<<"$(settled_frame launch.add "$log")"
xdotool mousemove $((${ax:-0} + ${aw:-0} / 2)) $((${ay:-0} + ${ah:-0} / 2)) click 1
check "$name: the chooser shows" wait_until 20 viewable_window "Fave Apps"
quit_by sigterm

# A dock card of ours in mid-drag, the toolkit's drag loop running.
launch "a card in mid-drag"
drag_onto dock
xdotool mouseup 1
check "$name: the dropped file is a card" wait_for "$log" "FLOATDIAG testframe dock.card.0 {{" 10
kill "$src" 2>/dev/null
wait "$src" 2>/dev/null
src=
hold_copies
read -r kx ky <<<"$(test_frame_centre dock.card.0 "$log")"
xdotool mousemove "$kx" "$ky" mousedown 1
glide $((kx - 200)) $((ky - 300))
check "$name: the card's drag runs" wait_for "$log" "FLOATDIAG dock.drag started" 10
quit_by sigterm

check "the store is sound" test "$(sqlite3 "file:$store?mode=ro" 'PRAGMA integrity_check')" = ok
umount "$disk"
finish
