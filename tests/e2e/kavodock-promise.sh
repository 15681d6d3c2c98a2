#!/usr/bin/env bash
# Promised files with a real promising program, under Xvfb + openbox: a member of an archive
# opened in xarchiver (which offers only X11's direct save when a member is dragged out) is
# dragged with the real pointer onto the dock zone and then onto the share zone of the shipping
# app with sync on; each ends as a card holding the member's bytes (the dock's in a private
# folder of the drop's own, the share's in the sync folder). The share card dragged into a drop
# window that speaks the protocol is saved where that window asks, and leaves the share. The
# share drop's copy goes once the share has its own; the dock's goes when the app quits.
set -u
bin=$1
receiver=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drag.sh"
source "$(dirname "$0")/archive.sh"
export QT_LOGGING_RULES='com.tolvane.app.kavodock.info=true;com.tolvane.app.kavoshare.info=true'

cloud="$scratch/cloud"
items="$cloud/iCloud.com.varnoli.tolvane/Documents/KavoShare/Items"
mkdir -p "$HOME/.config/Tolvane" "$scratch/box"
printf '%s' '{"onboarding.welcome.status":"completed","tolvane.sync.enabled":true,"currency.enabled":false,"weather.enabled":false,"clipboard.enabled":false}' \
  >"$HOME/.config/Tolvane/com.varnoli.tolvane.json"
member="Field notes.txt"
head -c 3000 /dev/urandom | base64 >"$scratch/box/$member"
tar -C "$scratch/box" -czf "$scratch/box.tar.gz" "$member"

TOLVANE_CLOUD_ROOT="$cloud" FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the dock watches drags" wait_for "$scratch/err" "drag monitor started (enabled: true)" 30
open_archive "the archive manager shows the archive"
archive_still

lines() { wc -l <"$scratch/err"; }
since() { since_in "$scratch/err" "$@"; }

# Onto the dock zone.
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
check "the drop offers only the promise" since "$mark" "drop: types XdndDirectSave0" 10
check "the archive manager saves the member for the dock" \
  since "$mark" "drop: the source saved its promised file" 20
check "the dock holds it as a card" since "$mark" "FLOATDIAG testframe dock.card.0 {{" 10
received=$(ls -d "$scratch"/KavoDockPromises-*/ 2>/dev/null | head -n1)
check "the card's file holds the member's bytes" cmp -s "$received$member" "$scratch/box/$member"
check "in a folder only the user reads" test "$(stat -c %a "$received")" = 700
import -window root "$scratch/dock.png" 2>/dev/null

# Onto the share zone.
record_names() { grep -lF "\"name\":\"$1\"" "$items"/*/item.json 2>/dev/null | grep -q .; }
mark=$(lines)
check "a second drag pops the dock up" drag_member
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
check "the share lists it under its name" wait_until 20 record_names "$member"
shared=$(grep -lF "\"name\":\"$member\"" "$items"/*/item.json 2>/dev/null | head -n1 | xargs -r dirname)
shared_copy() { find "$shared" -type f -name "$member" -exec cmp -s {} "$scratch/box/$member" \; -print | grep -q .; }
check "the share's copy holds the member's bytes" wait_until 10 shared_copy
check "the share column shows its card" since "$mark" "FLOATDIAG testframe share.card.0 {{" 10
import -window root "$scratch/share.png" 2>/dev/null
# The share made its copy: the share drop's own folder goes, the dock card's stays with it.
promise_folders() { find "$scratch" -maxdepth 1 -name 'KavoDockPromises-*' | wc -l; }
only_the_docks() { [ "$(promise_folders)" -eq 1 ] && [ -d "$received" ]; }
check "only the dock card's drop folder is left" wait_until 10 only_the_docks

# Out of the share, into a receiver that speaks the protocol.
record_uploaded() {
  grep -lF "\"name\":\"$member\"" "$items"/*/item.json 2>/dev/null | xargs -r grep -lF '"uploaded":true' | grep -q .
}
check "the share's record says uploaded" wait_until 20 record_uploaded
kill "$archiver" 2>/dev/null # the archive manager's window goes out of the way
mkdir -p "$scratch/saved"
"$receiver" "$scratch/saved" "Save Window" >"$scratch/receiver" 2>/dev/null &
pids+=($!)
check "the receiving window is mapped" wait_for "$scratch/receiver" "READY" 20
check "and shown by the window manager" wait_until 10 viewable_window "Save Window"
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
check "where it asked, with the member's bytes" cmp -s "$scratch/saved/$member" "$scratch/box/$member"
check "and the card leaves the share" since "$mark" "FLOATDIAG testframe share.card.0 gone" 15
# A quit removes the dock card's drop folder too.
app=${pids[0]}
kill -TERM "$app"
quit_ended() { ! kill -0 "$app" 2>/dev/null; }
check "the app quits" wait_until 20 quit_ended
check "no drop folder is left" test "$(promise_folders)" -eq 0
[ -n "${PROMISE_SHOTS:-}" ] && cp "$scratch"/dock.png "$scratch"/share.png "$PROMISE_SHOTS"/ 2>/dev/null

finish
