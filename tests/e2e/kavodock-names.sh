#!/usr/bin/env bash
# A promised picture keeps its name and leaves with the user's usual mode, with real programs
# under Xvfb + openbox: harbour.png, a member of an archive open in xarchiver (which offers only
# X11's direct save), dragged onto the dock becomes a card named after it and leaves no copy of
# its own behind; that card dragged into pcmanfm arrives there as harbour.png, 0644 under the
# umask 022. The same member dropped on the share zone is shared as harbour.png; its card dragged
# into a drop window that names a file the user already has there leaves that file as it was and
# saves the share's bytes beside it, 0644 too; shared again and dragged into pcmanfm, it arrives
# 0644 as well. Screenshots of the dock are kept in $NAMES_SHOTS when it is set.
set -u
bin=$1
receiver=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drag.sh"
source "$(dirname "$0")/archive.sh"
export QT_LOGGING_RULES='com.tolvane.app.kavodock.info=true;com.tolvane.app.kavoshare.info=true'
command -v pcmanfm >/dev/null || { echo "FAIL pcmanfm is installed (scripts/setup)"; exit 1; }
umask 022

cloud="$scratch/cloud"
items="$cloud/iCloud.com.varnoli.tolvane/Documents/KavoShare/Items"
mkdir -p "$HOME/.config/Tolvane" "$scratch/box" "$HOME/Downloads"
printf '%s' '{"onboarding.welcome.status":"completed","tolvane.sync.enabled":true,"currency.enabled":false,"weather.enabled":false,"clipboard.enabled":false}' \
  >"$HOME/.config/Tolvane/com.varnoli.tolvane.json"
member="harbour.png"
convert -size 96x64 gradient:steelblue-white "$scratch/box/$member"
tar -C "$scratch/box" -czf "$scratch/box.tar.gz" "$member"

TOLVANE_CLOUD_ROOT="$cloud" FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$scratch/err" &
app=$!
pids+=($app)
check "the dock watches drags" wait_for "$scratch/err" "drag monitor started (enabled: true)" 30
open_archive "the archive manager shows the archive"
xdotool windowmove "$(archive_window)" 40 40
archive_still

lines() { wc -l <"$scratch/err"; }
since() { since_in "$scratch/err" "$@"; }
mode_of() { stat -c %a "$1" 2>/dev/null; }

# drag_card CARD X Y: drags the dock's card CARD (its test frame's name) with the real pointer
# to X Y and lets go there.
drag_card() {
  local kx ky mark
  read -r kx ky <<<"$(test_frame_centre "$1" "$scratch/err")"
  [ -n "${ky:-}" ] || return 1
  mark=$(lines)
  xdotool mousemove "$kx" "$ky" mousedown 1
  glide $((kx + 20)) $((ky + 20))
  since "$mark" "FLOATDIAG dock.drag started" 10 || { xdotool mouseup 1; return 1; }
  glide "$2" "$3"
  sleep 0.5
  glide $(($2 + 10)) $(($3 + 10))
  sleep 0.3
  xdotool mouseup 1
}
promise_folders() { find "$scratch" -maxdepth 1 -name 'KavoDockPromises-*' | wc -l; }

# Onto the dock zone: a card named after the member; its bytes are in the card, so the drop
# keeps no copy of its own.
mark=$(lines)
check "a member's drag pops the dock up" drag_member
still_last=
wait_until 10 holds_still "Kavo Dock" >/dev/null
read -r cx cy <<<"$(dock_zone)"
glide "$cx" "$cy"
check "the dock's drop area sees the promise" since "$mark" "drop area: drag entered" 10
sleep 0.3
mark=$(lines)
xdotool mouseup 1
check "the archive manager saves the member for the dock" \
  since "$mark" "drop: the source saved its promised file" 20
check "the dock holds it as a card" since "$mark" "FLOATDIAG testframe dock.card.0 {{" 10
folders_gone() { [ "$(promise_folders)" -eq 0 ]; }
check "the drop keeps no copy of a picture it holds" wait_until 10 folders_gone
sleep 1
import -window root "$scratch/dock-card.png" 2>/dev/null
kill "$archiver" 2>/dev/null # the archive manager's window goes out of the way

# On into the file manager: the picture arrives under its own name, with the usual mode.
pcmanfm --no-desktop "$HOME/Downloads" >"$scratch/pcmanfm" 2>&1 &
pids+=($!)
manager() { xdotool search --class pcmanfm 2>/dev/null | tail -n1; }
manager_shown() { [ -n "$(manager)" ] && viewable_window "$(xdotool getwindowname "$(manager)")"; }
check "the file manager shows its window" wait_until 20 manager_shown
xdotool windowmove "$(manager)" 40 300 windowsize "$(manager)" 560 420
sleep 1
arrived() { [ -f "$HOME/Downloads/$member" ]; }
check "the card's drag into the file manager ends" drag_card dock.card.0 300 520
check "the file manager has it under its own name" wait_until 15 arrived
check "with the picture's bytes" cmp -s "$HOME/Downloads/$member" "$scratch/box/$member"
check "and the user's usual mode" test "$(mode_of "$HOME/Downloads/$member")" = 644
check "nothing arrives under the dock's stamped name" \
  bash -c "! compgen -G '$HOME/Downloads/Kavo Dock Image*' >/dev/null"

# Onto the share zone: shared as harbour.png.
record_named() { grep -lF "\"name\":\"$member\"" "$items"/*/item.json 2>/dev/null | grep -q .; }
record_uploaded() {
  grep -lF "\"name\":\"$member\"" "$items"/*/item.json 2>/dev/null | xargs -r grep -lF '"uploaded":true' | grep -q .
}
# share_member: opens the archive again and drops its member on the share zone; the checks of
# what the share then holds follow.
share_member() {
  local at now x y i
  open_archive "the archive manager shows the archive again"
  xdotool windowmove "$(archive_window)" 40 40 windowactivate "$(archive_window)" 2>/dev/null
  archive_still
  mark=$(lines)
  check "a drag to the share pops the dock up" drag_member
  at=""
  for i in $(seq 1 15); do
    sleep 0.4
    now=$(share_zone)
    [ -n "$now" ] && [ "$now" = "$at" ] && break
    at=$now
    [ -n "$at" ] || continue
    read -r x y <<<"$at"
    glide "$x" "$y"
  done
  sleep 0.3
  xdotool mouseup 1
  check "the archive manager saves the member for the share" \
    since "$mark" "drop: the source saved its promised file" 20
  check "the share lists it under its own name" wait_until 20 record_named
  check "the share's record says uploaded" wait_until 20 record_uploaded
  check "the share column shows its card" since "$mark" "FLOATDIAG testframe share.card.0 {{" 10
  check "the share drop keeps no copy of its own" wait_until 10 folders_gone
  kill "$archiver" 2>/dev/null
}
share_member
import -window root "$scratch/share-card.png" 2>/dev/null

# Out of the share into a window that names a file the user already has: that file stays as
# it was, and the share's bytes land beside it.
mkdir -p "$scratch/saved"
printf 'the user own harbour\n' >"$scratch/saved/$member"
cp "$scratch/saved/$member" "$scratch/own-copy"
"$receiver" "$scratch/saved" "Save Window" >"$scratch/receiver" 2>/dev/null &
pids+=($!)
check "the receiving window is mapped" wait_for "$scratch/receiver" "READY" 20
check "and shown by the window manager" wait_until 10 viewable_window "Save Window"
xdotool search --name "^Save Window$" windowactivate 2>/dev/null
sleep 0.5
read -r wx wy <<<"$(window_point "Save Window" 160 120)"
read -r kx ky <<<"$(test_frame_centre share.card.0 "$scratch/err")"
mark=$(lines)
xdotool mousemove "$kx" "$ky" mousedown 1
glide $((kx + 20)) $((ky + 20))
check "the share card's drag starts" since "$mark" "FLOATDIAG dock.drag started" 10
glide "$wx" "$wy"
check "the receiver sees the card's drag" wait_for "$scratch/receiver" "ENTERED" 10
sleep 0.3
xdotool mouseup 1
check "the receiver is told the file was saved" wait_for "$scratch/receiver" "ANSWER S $member" 15
check "the user's own file is as it was" cmp -s "$scratch/saved/$member" "$scratch/own-copy"
beside="$scratch/saved/harbour (2).png"
check "the share's bytes are beside it" cmp -s "$beside" "$scratch/box/$member"
check "with the user's usual mode" test "$(mode_of "$beside")" = 644
check "and nothing half-made is left" \
  test "$(find "$scratch/saved" -mindepth 1 | wc -l)" = 2

# Shared again and dragged into the file manager, which copies the file the drag lists: it
# arrives with the user's usual mode too.
share_member
mkdir -p "$HOME/Pictures"
pcmanfm --no-desktop "$HOME/Pictures" >>"$scratch/pcmanfm" 2>&1 &
pids+=($!)
pictures() { xdotool search --onlyvisible --name '^Pictures$' 2>/dev/null | tail -n1; }
pictures_shown() { [ -n "$(pictures)" ]; }
check "the file manager shows the Pictures folder" wait_until 20 pictures_shown
xdotool windowmove "$(pictures)" 40 300 windowsize "$(pictures)" 560 420 windowactivate "$(pictures)" 2>/dev/null
sleep 1
in_pictures() { [ -f "$HOME/Pictures/$member" ]; }
check "the share card's drag into the file manager ends" drag_card share.card.0 300 520
check "the file manager has it under its own name" wait_until 15 in_pictures
check "with the share's bytes" cmp -s "$HOME/Pictures/$member" "$scratch/box/$member"
check "and the user's usual mode" test "$(mode_of "$HOME/Pictures/$member")" = 644

# A quit leaves no drop folder behind.
kill -TERM "$app"
quit_ended() { ! kill -0 "$app" 2>/dev/null; }
check "the app quits" wait_until 20 quit_ended
check "no drop folder is left" folders_gone
[ -n "${NAMES_SHOTS:-}" ] && cp "$scratch"/dock-card.png "$scratch"/share-card.png "$NAMES_SHOTS"/ 2>/dev/null

finish
