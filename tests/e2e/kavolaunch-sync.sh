#!/usr/bin/env bash
# My Files sync between two computers that run in turn over one sync folder
# ("TOLVANE_CLOUD_ROOT"), each in its own scratch home (its real home, through nss_wrapper) and
# host name (a UTS namespace), each with ~/Nextcloud/Work/Plan.pdf and the app's sync switch
# off. On A, Plan.pdf dragged from another program onto the Add card becomes a favourite; B
# shows it at B's own copy; its remove button on B drops it from A at A's next run, and a peer
# whose clock runs far ahead does not bring it back. A planted peer file with a ".." path and
# one of 5 MB give no card, and the favourites stay.
set -u
bin=$1
drag_source=$2
source "$(dirname "$0")/lib.sh"

cloud="$scratch/cloud"
# X cookies are filed under the host name; a computer with another name needs one for any host.
: >"$scratch/xauth"
xauth nlist "$DISPLAY" | sed -e 's/^..../ffff/' | xauth -f "$scratch/xauth" nmerge -
sync="$cloud/iCloud.com.varnoli.tolvane/Documents/MyFilesSync"
mkdir -p "$scratch/bin"
printf '#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a"; done >>"%s/viewer.marker"\n' "$scratch" >"$scratch/bin/viewer"
chmod +x "$scratch/bin/viewer"

# computer NAME: a home for one computer, with its user database, Nextcloud copy and settings.
computer() {
  local home="$scratch/$1"
  mkdir -p "$home/Nextcloud/Work" "$home/Documents" "$home/.config/Tolvane" "$home/.local/share/applications"
  printf '%%PDF-1.4\n%%%%EOF\n' >"$home/Nextcloud/Work/Plan.pdf"
  printf '%%PDF-1.4\n%%%%EOF\n' >"$home/Documents/Local.pdf"
  # Inside the namespace the user is root, outside it is whoever runs the test.
  printf 'root:x:0:0:root:%s:/bin/sh\n%s:x:%s:%s:tester:%s:/bin/sh\n' "$home" "$(id -un)" "$(id -u)" "$(id -g)" "$home" \
    | awk '!seen[$1 FS $3]++' >"$home.passwd"
  printf 'root:x:0:\n' >"$home.group"
  cat >"$home/.local/share/applications/org.test.Viewer.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Test Viewer
Exec=$scratch/bin/viewer %f
ENTRY
  printf '[Default Applications]\napplication/pdf=org.test.Viewer.desktop;\n' >"$home/.config/mimeapps.list"
}
computer A
computer B
printf '{"kavoLaunch.seeded":true,"tolvane.sync.enabled":false,"currency.enabled":false,"weather.enabled":false,"kavoLaunch.favorites":[{"path":"%s","browseByKind":false}]}' \
  "$scratch/A/Documents/Local.pdf" >"$scratch/A/.config/Tolvane/com.varnoli.tolvane.json"
printf '{"kavoLaunch.seeded":true,"tolvane.sync.enabled":false,"currency.enabled":false,"weather.enabled":false}' \
  >"$scratch/B/.config/Tolvane/com.varnoli.tolvane.json"

# run NAME: the shipping app as that computer, in the background; its pid in $app, log in $log.
run() {
  local home="$scratch/$1"
  log="$scratch/$1.err.$SECONDS"
  unshare --user --map-root-user --uts sh -c 'hostname "$0" && exec "$@"' "$1" \
    env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" TOLVANE_CLOUD_ROOT="$cloud" \
    XAUTHORITY="$scratch/xauth" TOLVANE_AUDIO=null FLOATING_DIAG=1 QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.myFilesSync.debug=true' \
    LD_PRELOAD=libnss_wrapper.so NSS_WRAPPER_PASSWD="$home.passwd" NSS_WRAPPER_GROUP="$home.group" \
    "$bin/tolvane" >/dev/null 2>"$log" &
  app=$!
  pids+=($app)
  wait_for "$log" "kavoLaunch active" 30
}
stop() { kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; }
lines() { wc -l <"$log"; }
since() { since_in "$log" "$@"; }
centre() { test_frame_centre "$1" "$log"; }
open_files() { # Super+Alt+8 and My Files & Folders
  local mark x y
  mark=$(lines)
  xdotool key super+alt+8
  since "$mark" "FLOATDIAG testframe launch.capsule.files {{" 20 || return 1
  # The launcher comes back as it was left: My Files & Folders may be open already.
  since "$mark" "FLOATDIAG testframe launch.add {{" 2 && return 0
  mark=$(lines)
  read -r x y <<<"$(centre launch.capsule.files)"
  xdotool mousemove "$x" "$y" click 1
  since "$mark" "FLOATDIAG testframe launch.add {{" 10
}

# A: Plan.pdf from another program onto the Add card.
check "A starts" run A
check "A shows My Files & Folders" open_files
"$drag_source" "$scratch/A/Nextcloud/Work/Plan.pdf" >"$scratch/drag.out" 2>&1 &
pids+=($!)
wait_for "$scratch/drag.out" READY 20
read -r ax ay <<<"$(centre launch.add)"
# The drag source's window stands at 200,300 and is 240 x 160.
xdotool mousemove 320 380 mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove $((320 + (ax - 320) * step / 10)) $((380 + (ay - 380) * step / 10))
  sleep 0.05 # a hand's pace: the drag's moves arrive one by one
done
# The Add card tells no other program that the pointer is over it: the pointer rests there as
# a hand does before letting go, so the position and its answer can cross.
sleep 0.3
xdotool mouseup 1
check "the drag reached the Add card" wait_for "$scratch/drag.out" "DROPPED" 10
check "A publishes the dropped file as a favourite" wait_for "$sync/A.json" '"displayName":"Plan.pdf"' 10
check "by its place in Nextcloud, not by A's path" bash -c "! grep -qF '$scratch/A' '$sync/A.json'"
stop

# Planted peer files: one whose path climbs out of its folder, one of 5 MB.
printf '[{"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","kind":"document","displayName":"Escape.pdf","reference":{"provider":{"kind":"fileProvider","name":"Nextcloud"},"path":["..","Documents","Local.pdf"]},"sortOrder":0,"updatedAt":1}]' \
  >"$sync/Evil.json"
head -c 5242880 /dev/zero | tr '\0' ' ' >"$sync/Huge.json"
# And a computer whose clock runs far ahead, which publishes A's favourite as changed in the
# year 33000: it must not outrank the removal that follows on B.
sed 's/"updatedAt":[-0-9.eE+]*/"updatedAt":1e12/' "$sync/A.json" >"$sync/Fast.json"
check "the fast computer's file holds the favourite" grep -qF '"updatedAt":1e12' "$sync/Fast.json"

# B: the favourite at B's copy; its remove button.
check "B starts" run B
check "B shows My Files & Folders" open_files
check "B shows A's favourite as its first card" grep -qF "FLOATDIAG testframe launch.card.0 {{" "$log"
settled_frame launch.card.0 "$log" >/dev/null
check "and no card for the planted files" bash -c "! grep -qF 'FLOATDIAG testframe launch.card.2 {{' '$log'"
read -r cx cy <<<"$(centre launch.card.0)"
mark=$(lines)
xdotool mousemove "$cx" $((cy + 30)) click 1
check "a click opens B's own copy" wait_for "$scratch/viewer.marker" "$scratch/B/Nextcloud/Work/Plan.pdf" 10
check "and closes the launcher" since "$mark" "FLOATDIAG testframe launch.capsule.files gone" 10
check "B opens my files again" open_files
read -r rx ry rw rh <<<"$(settled_frame launch.actions.0 "$log")"
xdotool mousemove $((rx + 15)) $((ry + rh / 2)) click 1
check "B's remove button publishes the removal" wait_for "$sync/B.json" '"deletedAt"' 10
stop

# A again: the removal arrives; its own local favourite stays.
check "A starts again" run A
check "A drops the favourite B removed" wait_until 10 bash -c "! grep -qF Plan.pdf '$sync/A.json'"
check "A shows My Files & Folders again" open_files
check "with its local favourite" grep -qF "FLOATDIAG testframe launch.card.1 {{" "$log"
settled_frame launch.card.1 "$log" >/dev/null
check "and nothing else" bash -c "! grep -qF 'FLOATDIAG testframe launch.card.2 {{' '$log'"
# The fast computer writes its file again; the pass that brings has still not brought the
# favourite back.
mark=$(lines)
cp "$sync/Fast.json" "$scratch/fast" && mv "$scratch/fast" "$sync/Fast.json"
check "the fast computer's new file brings a pass" since "$mark" "My Files sync pass" 20
check "the removed favourite stays removed beside the future-stamped record" \
  bash -c "! grep -qF Plan.pdf '$sync/A.json' && ! grep -qF 'FLOATDIAG testframe launch.card.2 {{' '$log'"
stop
finish
