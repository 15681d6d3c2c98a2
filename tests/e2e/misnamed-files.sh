#!/usr/bin/env bash
# Files whose names are not UTF-8 are left out, and the user is told where they look. The
# shipping app under Xvfb + openbox with sync on, a peer's clipboard file and a peer's snippet
# file so named in the sync folder and a desktop entry so named among the user's applications:
# the clipboard window and its Kavo List tab each say that a file of the sync folder can't be
# read, and Kavo Launch's Fave Apps chooser that an app is not listed.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
shots=${TOLVANE_E2E_SHOTS:-}
shot() { [ -n "$shots" ] && mkdir -p "$shots" && import -window root "$shots/$1.png" 2>/dev/null; true; }

export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" TOLVANE_AUDIO=null
export TOLVANE_CLOUD_ROOT="$scratch/cloud"
documents="$TOLVANE_CLOUD_ROOT/iCloud.com.varnoli.tolvane/Documents"
mkdir -p "$XDG_CONFIG_HOME/Tolvane" "$documents/ClipboardSync" "$documents/KavoListSync" \
  "$XDG_DATA_HOME/applications"
printf '%s' '{"onboarding.welcome.status": "completed", "kavoLaunch.seeded": true, "kavoList.seededExample": true, "tolvane.sync.enabled": true, "currency.enabled": false, "weather.enabled": false}' \
  >"$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"
# Latin-1 names, as an older system or a peer's tool may write them.
printf '[]' >"$documents/ClipboardSync/$(printf 'Mac de Ren\xe9.json')"
printf '{}' >"$documents/KavoListSync/$(printf 'Mac de Ren\xe9.json')"
printf '[Desktop Entry]\nType=Application\nName=Caf\xe9\nExec=true\n' \
  >"$XDG_DATA_HOME/applications/$(printf 'caf\xe9.desktop')"

err="$scratch/err"
LC_ALL=C.UTF-8 FLOATING_DIAG=1 QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true' \
  "$bin/tolvane" >/dev/null 2>"$err" &
pids+=($!)
check "the clipboard's shortcut is in force" wait_for "$err" "shortcuts: clipboard active" 30
reported() { [ -n "$(test_frame "$1" "$err")" ]; }
click_frame() {
  local x y
  read -r x y <<<"$(test_frame_centre "$1" "$err")"
  [ -n "$x" ] || return 1
  xdotool mousemove "$x" "$y" && sleep 0.3 && xdotool click 1
}
# The syncs' first passes (5 s after the launch) meet the two peers' files.
check "the clipboard sync meets its peer's file" wait_for "$err" "ClipboardSync holds a file whose name is not UTF-8" 20
check "the snippet sync meets its peer's file" wait_for "$err" "KavoListSync holds a file whose name is not UTF-8" 20

xdotool key super+alt+6
check "the clipboard window says a file of the sync folder can't be read" \
  wait_until 20 reported clipboard.misnamed
check "the window shows its Kavo List tab" wait_until 10 reported collections.tab.kavoList
shot misnamed-clipboard
click_frame collections.tab.kavoList
check "the Kavo List tab says so too" wait_until 10 reported kavolist.misnamed
shot misnamed-kavolist
xdotool key Escape

mark=$(lines_of "$err")
xdotool key super+alt+8
check "Kavo Launch opens" since_in "$err" "$mark" "FLOATDIAG testframe launch.capsule.apps {{" 20
mark=$(lines_of "$err")
read -r ax ay aw ah <<<"$(settled_frame launch.capsule.apps "$err")"
xdotool mousemove $((${ax:-0} + ${aw:-0} / 2)) $((${ay:-0} + ${ah:-0} / 2)) click 1
check "Fave Apps shows its Add card" since_in "$err" "$mark" "FLOATDIAG testframe launch.add {{" 10
read -r ax ay aw ah <<<"$(settled_frame launch.add "$err")"
xdotool mousemove $((${ax:-0} + ${aw:-0} / 2)) $((${ay:-0} + ${ah:-0} / 2)) click 1
# The chooser lists what it can and says what it left out, in words a user reads.
check "the Fave Apps chooser says an app is not listed" wait_until 20 reported launch.chooser.misnamed
wait_until 10 holds_still "Fave Apps"
check "its line is drawn" frame_inked launch.chooser.misnamed "$err" "$scratch/chooser.png"
shot misnamed-chooser
finish
