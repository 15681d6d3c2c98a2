#!/usr/bin/env bash
# The sync folder on a fresh home, under Xvfb + openbox: the shipping app syncs through
# ~/.local/share/Tolvane/Sync, which no sync program carries, and its share zone says items are
# kept there; the first share says so once. The General settings page shows the folder; a
# folder chosen in the folder dialog, then the folder of a (stand-in) Syncthing whose config.xml
# names ~/Sync, take the shared item and the clipboard record along, and once Syncthing carries
# the folder the share zone says the items are available on the other computers.
set -u
bin=$1
source_app=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/drag.sh"
export QT_LOGGING_RULES='com.tolvane.app.kavodock.info=true;com.tolvane.app.kavoshare.info=true;com.tolvane.app.sync.info=true;com.tolvane.app.launch.debug=true'
shots=${TOLVANE_E2E_SHOTS:-}

# The settings page is read as a screen reader reads it, on an accessibility bus of this
# script's own session bus.
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
a11y_connect
# named TEXT: "BUS PATH" of the first object named TEXT (a label is named by what it shows, a
# button by its text), looked for from the top down.
named() {
  local queue=() next
  mapfile -t queue < <(children org.a11y.atspi.Registry /org/a11y/atspi/accessible/root)
  while [ ${#queue[@]} -gt 0 ]; do
    next=${queue[0]}; queue=("${queue[@]:1}")
    [ "$(accessible_name $next)" = "$1" ] && { echo "$next"; return 0; }
    mapfile -t -O ${#queue[@]} queue < <(children $next)
  done
  return 1
}
shows() { named "$1" >/dev/null; }
# press TEXT: the button named TEXT is pressed as a screen reader presses it. The answer comes
# only once the button's work is done (a dialog it opens has closed), so it is not waited for.
press() {
  local bus path
  read -r bus path <<<"$(named "$1")" || return 1
  [ -n "$path" ] || return 1
  dbus-send --bus="$a11y_bus" --print-reply --dest="$bus" "$path" \
    org.a11y.atspi.Action.DoAction int32:0 >/dev/null 2>&1 &
}
shot() { [ -n "$shots" ] && mkdir -p "$shots" && import -window root "$shots/$1.png" 2>/dev/null; true; }

data="$HOME/.local/share"
standard="$data/Tolvane/Sync"
chosen="$HOME/Elsewhere"
synced="$HOME/Sync"
offered="$synced/Tolvane"
err="$scratch/err"
host=$(hostname)
mkdir -p "$chosen" "$synced" "$HOME/.config/syncthing"
# A stand-in Syncthing: only its configuration, naming ~/Sync.
cat >"$HOME/.config/syncthing/config.xml" <<'EOF'
<configuration version="37">
  <folder id="abcd-1234" label="Default Folder" path="~/Sync" type="sendreceive"></folder>
</configuration>
EOF
printf '%s' '{"onboarding.welcome.status": "completed", "currency.enabled": false, "weather.enabled": false}' \
  >"$HOME/.config/Tolvane/com.varnoli.tolvane.json"

FLOATING_DIAG=1 LC_ALL=C.UTF-8 "$bin/tolvane" >/dev/null 2>"$err" &
pids+=($!)
app=$!
check "the app finishes its launch" wait_for "$err" "Snapshot.runIfRequested" 30
check "it syncs through Tolvane/Sync, which no sync program carries" \
  wait_for "$err" "sync folder $standard is carried by no sync program known here" 10
check "the folder's name is Tolvane's own" bash -c "test -d '$standard' && test ! -e '$data/Tolvane/Cloud'"

# A copied text becomes a clipboard record in this computer's clipboard sync file.
printf '%s' 'Proofs are due on Friday' | xclip -selection clipboard
clip_file() { echo "$1/Documents/ClipboardSync/$host.json"; }
check "the copied text reaches the clipboard sync file" \
  wait_until 20 grep -qF 'Proofs are due on Friday' "$(clip_file "$standard")"

# share TITLE ARGS...: another program's drag puts what it offers on the share zone (as in
# kavoshare.sh).
share() {
  local title=$1 out="$scratch/source.$1" x y at="" now i; shift
  "$source_app" "$@" "$title" >"$out" 2>/dev/null &
  pids+=($!)
  wait_for "$out" "READY" 20 || return 1
  wait_until 10 holds_still "$title" || return 1 # openbox places and maps the window
  read -r x y <<<"$(window_point "$title" 120 80)"
  xdotool mousemove "$x" "$y" mousedown 1
  glide $((x + 40)) $((y + 10))
  wait_for "$err" "drag started: showing Kavo Dock" 10 || { xdotool mouseup 1; return 1; }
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
  shot share-zone-uncarried
  xdotool mouseup 1
  wait_for "$out" "DROPPED copy" 10
}
fixture="$scratch/Print proofs.bin"
head -c 200000 /dev/urandom >"$fixture"
check "the dock watches drags" wait_for "$err" "drag monitor started (enabled: true)" 30
check "a file dropped on the share zone is taken" share "File Source" "$fixture"
check "the share zone says items are kept in the sync folder" \
  wait_for "$err" "share zone reads “Kept in your sync folder”" 5
check "no share zone promises the other computers" \
  bash -c "! grep -qF 'share zone reads “Available on your computers”' '$err'"
item_in() { grep -lF '"name":"Print proofs.bin"' "$1"/Documents/KavoShare/Items/*/item.json 2>/dev/null | grep -q .; }
check "the shared item is in the sync folder" wait_until 20 item_in "$standard"
check "the first share said so, once" \
  wait_until 10 grep -qF '"kavoShare.uncarriedNoticeShown": true' "$HOME/.config/Tolvane/com.varnoli.tolvane.json"
# The note is only pictured, never read: a still dock is enough.
wait_until 10 holds_still "Kavo Dock"
shot share-note-uncarried
xdotool key Escape

# Settings… from the navigation item's menu (the right end of the bar).
bar=$(status_bar)
bx=$(xwininfo -id "$bar" | awk '/Absolute upper-left X/ {print $4}')
bw=$(xwininfo -id "$bar" | awk '/Width:/ {print $2}')
xdotool mousemove $((bx + bw - 14)) 12 click 3
wait_until 10 viewable_window "Tolvane menu" >/dev/null
xdotool key Down Return
check "the General page lays out the sync folder row" \
  wait_for "$err" "FLOATDIAG testframe general.sync.choose {{" 15
check "the General page shows the sync folder" wait_until 20 shows "$standard"
shot settings-general-uncarried

# "Choose…" opens the folder dialog; a typed folder is taken, and everything moves there.
check "Choose… is pressed" press "Choose…"
check "the folder dialog opens" wait_until 10 viewable_window "Choose the Sync Folder"
dialog_focused() { [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "Choose the Sync Folder" ]; }
wait_until 10 dialog_focused
xdotool key ctrl+a
xdotool type --delay 20 "$chosen"
xdotool key Return
check "the chosen folder takes the sync folder's contents" \
  wait_for "$err" "sync folder moved to $chosen" 20
check "with the shared item" item_in "$chosen"
check "and the clipboard record" grep -qF 'Proofs are due on Friday' "$(clip_file "$chosen")"
check "the old folder is gone" test ! -e "$standard"
check "the choice is kept" wait_until 10 grep -qF "\"sync.folder\": \"$chosen\"" "$HOME/.config/Tolvane/com.varnoli.tolvane.json"
check "the page shows the new folder" wait_until 20 shows "$chosen"

# The stand-in Syncthing's folder is offered; taking it moves everything again.
check "Syncthing's folder is offered" wait_for "$err" "FLOATDIAG testframe general.sync.offer.0 {{" 10
check "Syncthing's folder is taken" press "Use Syncthing's Folder"
check "the offered folder takes the sync folder's contents" \
  wait_for "$err" "sync folder moved to $offered" 20
check "with the shared item" item_in "$offered"
check "and the clipboard record" grep -qF 'Proofs are due on Friday' "$(clip_file "$offered")"
check "which Syncthing carries" wait_for "$err" "sync folder $offered is carried by Syncthing.abcd1234" 10
check "and the share zone now says the items reach the other computers" \
  wait_for "$err" "share zone reads “Available on your computers”" 10
check "the clipboard sync keeps writing there" \
  bash -c "printf '%s' 'Second proof round' | xclip -selection clipboard"
check "a new record lands in the new folder" \
  wait_until 20 grep -qF 'Second proof round' "$(clip_file "$offered")"
wait_until 10 shows "$offered"
shot settings-general-carried
check "the app still runs" kill -0 "$app"

[ "$failed" -eq 0 ] || tail -n 40 "$err"
finish
