#!/usr/bin/env bash
# Kavo Share between two computers that share one sync folder, in turn, under Xvfb + openbox:
# each is the shipping app in a scratch home of its own with sync on, B in a namespace of its
# own with another host name. On A another program's drags put a file and a text on the dock's
# share zone; A quits once the file's record says uploaded. B lists both with A's host name,
# and its cards dragged onto other programs' drop windows deliver the same bytes and the same
# text, after which the items are gone from the sync folder. Planted hostile folders give no
# card, one log line each, and stay as they were.
set -u
bin=$1
source_app=$2
drop_app=$3
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drag.sh"
export QT_LOGGING_RULES='com.tolvane.app.kavodock.info=true;com.tolvane.app.kavoshare.info=true'

cloud="$scratch/cloud"
items="$cloud/iCloud.com.varnoli.tolvane/Documents/KavoShare/Items"
host_a=$(hostname)
host_b=tolvane-peer-b
if [ "$host_a" = "$host_b" ]; then host_b=tolvane-peer-c; fi

# device NAME: a home of its own with sync on and the tools that would reach the network off.
device() {
  local d="$scratch/$1"
  mkdir -p "$d/home" "$d/config/Tolvane" "$d/data" "$d/cache" "$d/state" "$d/tmp" "$d/run"
  chmod 700 "$d/run"
  printf '%s' '{"tolvane.sync.enabled":true,"currency.enabled":false,"weather.enabled":false,"clipboard.enabled":false}' \
    >"$d/config/Tolvane/com.varnoli.tolvane.json"
}

# start NAME [HOST]: runs the shipping app as the device (in its own UTS namespace with HOST).
start() {
  local d="$scratch/$1"
  local world=(env HOME="$d/home" XDG_CONFIG_HOME="$d/config" XDG_DATA_HOME="$d/data"
    XDG_CACHE_HOME="$d/cache" XDG_STATE_HOME="$d/state" XDG_RUNTIME_DIR="$d/run" TMPDIR="$d/tmp"
    TOLVANE_CLOUD_ROOT="$cloud" FLOATING_DIAG=1 LC_ALL=C.UTF-8 "$bin/tolvane")
  if [ $# -ge 2 ]; then
    # The X server's cookie, for any host name: B's own differs from the one it was made for.
    if [ -n "${XAUTHORITY:-}" ]; then
      xauth nlist "$DISPLAY" | sed 's/^..../ffff/' | xauth -f "$d/xauth" nmerge - 2>/dev/null
      world=(env XAUTHORITY="$d/xauth" "${world[@]:1}")
    fi
    unshare --uts --map-root-user sh -c 'hostname "$0" && exec "$@"' "$2" "${world[@]}" \
      >/dev/null 2>"$d/err" &
  else
    "${world[@]}" >/dev/null 2>"$d/err" &
  fi
  last_pid=$!
  pids+=($last_pid)
}



# share_on_a TITLE ARGS...: another program offers ARGS; its drag ends on A's share zone.
share_on_a() {
  local title=$1 out="$scratch/source.$1" x y; shift
  "$source_app" "$@" "$title" >"$out" 2>/dev/null &
  pids+=($!)
  wait_for "$out" "READY" 20 || return 1
  wait_until 10 holds_still "$title" || return 1 # openbox places and maps the window
  read -r x y <<<"$(window_point "$title" 120 80)"
  xdotool mousemove "$x" "$y" mousedown 1
  glide $((x + 40)) $((y + 10))
  wait_for "$scratch/A/err" "drag started: showing Kavo Dock" 10 || { xdotool mouseup 1; return 1; }
  # The panel grows and moves while the dock lays out for the drag and follows the pointer's
  # zone. Everything left of the dock column is the share zone, so the pointer goes 60 px into
  # the panel's left end at the capsules' height, until the window holds still around it.
  local at="" now i
  for i in $(seq 1 15); do
    sleep 0.4
    now=$(share_zone)
    [ -n "$now" ] && [ "$now" = "$at" ] && break
    at=$now
    [ -n "$at" ] || continue
    read -r x y <<<"$at"
    glide "$x" "$y"
  done
  # The dock tells no other program that the pointer is over its zone: the pointer rests there
  # as a hand does before letting go, so the position and its answer can cross.
  sleep 0.3
  xdotool mouseup 1
  wait_for "$out" "DROPPED copy" 10
}

# record_says FIELD VALUE NAME: some record in the share names NAME and holds FIELD as VALUE.
record_says() {
  grep -lF "\"name\":\"$3\"" "$items"/*/item.json 2>/dev/null | xargs -r grep -lF "\"$1\":$2" | grep -q .
}
# item_folder NAME: the item folder whose record names NAME.
item_folder() {
  grep -lF "\"name\":\"$1\"" "$items"/*/item.json 2>/dev/null | head -n1 | xargs -r dirname
}
# share_tree: every entry of the share but the two items that are taken, with size and time.
share_tree() {
  find "$items" -mindepth 1 -not -path "$taken_file*" -not -path "$taken_text*" \
    -printf '%P %y %s %T@\n' | sort
}

device A
device B
fixture="$scratch/Photo roll.bin"
head -c 300000 /dev/urandom >"$fixture"
note="$scratch/note.txt"
printf 'Call the printer back about the proofs' >"$note"

start A
pid_a=$last_pid
check "A watches drags" wait_for "$scratch/A/err" "drag monitor started (enabled: true)" 30
check "a file dropped on A's share zone is taken" share_on_a "File Source" "$fixture"
check "a text dropped on A's share zone is taken" share_on_a "Text Source" --text "$note"
check "A's file record says uploaded" wait_until 20 record_says uploaded true "Photo roll.bin"
check "A's text record is there" wait_until 10 record_says kind '"text"' Text
import -window root "$scratch/a.png" 2>/dev/null
kill "$pid_a"
wait "$pid_a" 2>/dev/null
taken_file=$(item_folder "Photo roll.bin")
taken_text=$(item_folder Text)

# Hostile folders a peer could plant: a link to a folder elsewhere, a 2 MiB record and a
# record whose name climbs out of its folder.
mkdir -p "$scratch/elsewhere"
printf 'private' >"$scratch/elsewhere/item.json"
link_id=5C0FFEE0-0000-4000-8000-00000000000A
huge_id=5C0FFEE0-0000-4000-8000-00000000000B
climb_id=5C0FFEE0-0000-4000-8000-00000000000C
ln -s "$scratch/elsewhere" "$items/$link_id"
mkdir "$items/$huge_id" "$items/$climb_id"
head -c 2097152 /dev/zero | tr '\0' ' ' >"$items/$huge_id/item.json"
printf '{"id":"%s","kind":"file","name":"..\\/x","byteCount":4,"addedAt":800000000,"origin":"mallory","uploaded":true}' \
  "$climb_id" >"$items/$climb_id/item.json"
before=$(share_tree)

start B "$host_b"
pid_b=$last_pid
check "B lists A's file with A's host name" \
  wait_for "$scratch/B/err" "listed file “Photo roll.bin” from $host_a" 30
check "B lists A's text" wait_for "$scratch/B/err" "listed text “Text” from $host_a" 10
check "B's dock tucks itself into the bar for the arrival" \
  wait_for "$scratch/B/err" "item arrived from another computer" 10
# The tucked dock's icon sits at the left end of the bar; a click brings the dock back.
bar=$(status_bar)
bx=$(xwininfo -id "$bar" | awk '/Absolute upper-left X/ {print $4}')
bw=$(xwininfo -id "$bar" | awk '/Width:/ {print $2}')
for x in $(seq $((bx + 6)) 10 $((bx + bw - 6))); do
  grep -qF "FLOATDIAG testframe share.card.0 {{" "$scratch/B/err" && break
  xdotool mousemove "$x" 12 click 1
  wait_for "$scratch/B/err" "FLOATDIAG testframe share.card.0 {{" 1 && break
  xdotool key Escape
done
check "B's share column shows A's file as its first card" \
  wait_for "$scratch/B/err" "FLOATDIAG testframe share.card.0 {{" 10
check "and A's text as its second" wait_for "$scratch/B/err" "FLOATDIAG testframe share.card.1 {{" 10
settled_frame share.card.1 "$scratch/B/err" >/dev/null
import -window root "$scratch/b.png" 2>/dev/null

# take CARD DROP-TITLE OUT: drags B's card onto the drop window titled DROP-TITLE, whose
# output is OUT, letting go once that window took the drag in.
take() {
  local kx ky wx wy
  read -r kx ky <<<"$(test_frame_centre "$1" "$scratch/B/err")"
  read -r wx wy <<<"$(window_point "$2" 100 100)"
  xdotool mousemove "$kx" "$ky" mousedown 1
  glide $((kx - 20)) $((ky + 20))
  glide "$wx" "$wy"
  wait_for "$3" "ENTERED" 10
  xdotool mouseup 1
}
"$drop_app" "$scratch/dropped" "File Drop" >"$scratch/drop.file" 2>/dev/null &
pids+=($!)
check "the file drop window is mapped" wait_for "$scratch/drop.file" "READY" 20
wait_until 10 holds_still "File Drop"
take share.card.0 "File Drop" "$scratch/drop.file"
check "the file drop window receives a file" wait_until 15 test -s "$scratch/dropped"
got=$(head -n1 "$scratch/dropped" 2>/dev/null | sed 's|^file://||; s|%20| |g')
check "it has the shared file's name" test "$(basename "$got")" = "Photo roll.bin"
check "and the same bytes" cmp -s "$got" "$fixture"
check "the file's item folder is gone from the sync folder" wait_until 10 test ! -e "$taken_file"

"$drop_app" --text "$scratch/dropped.text" "Text Drop" >"$scratch/drop.text" 2>/dev/null &
pids+=($!)
check "the text drop window is mapped" wait_for "$scratch/drop.text" "READY" 20
wait_until 10 holds_still "Text Drop"
settled_frame share.card.0 "$scratch/B/err" >/dev/null
take share.card.0 "Text Drop" "$scratch/drop.text"
check "the text drop window receives the same text" \
  wait_for "$scratch/dropped.text" "Call the printer back about the proofs" 15
check "the text's item folder is gone from the sync folder" wait_until 10 test ! -e "$taken_text"

# A while later the planted folders still give no card, each was told once, and nothing else
# in the share changed: the time is what is tested (B's later looks must stay quiet).
sleep 11
check "no card for the planted folders" \
  bash -c "grep 'FLOATDIAG testframe share.card.0 ' '$scratch/B/err' | tail -n1 | grep -q gone"
for id in "$link_id" "$huge_id" "$climb_id"; do
  check "one log line for $id" test "$(grep -c "skipped .*$id" "$scratch/B/err")" -eq 1
done
after=$(share_tree)
check "nothing else in the share changed" test "$after" = "$before"
[ "$after" = "$before" ] || diff <(echo "$before") <(echo "$after")
check "B still runs" kill -0 "$pid_b"
kill "$pid_b"

finish
