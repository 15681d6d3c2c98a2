#!/usr/bin/env bash
# A Fave App that already runs, in the shipping app under Xvfb + openbox: its entry's id names
# no window class, but its program's windows say which program they are. A real click on its
# card brings that window forward (it becomes the active window) and starts no second copy.
set -u
bin=$1
pad_program=$2
source "$(dirname "$0")/lib.sh"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" TOLVANE_AUDIO=null
apps="$XDG_DATA_HOME/applications"
mkdir -p "$apps" "$XDG_CONFIG_HOME/Tolvane"
cat >"$apps/org.test.Pad.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Test Pad
Exec=$pad_program $scratch/pad.out "Test Pad"
ENTRY
printf '{"onboarding.welcome.status":"completed","kavoLaunch.seeded":true,"kavoLaunch.faveApps":[{"path":"%s","bundleID":"org.test.Pad.desktop"}],"currency.enabled":false,"weather.enabled":false}' \
  "$apps/org.test.Pad.desktop" >"$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"

# The program runs already, behind another window that holds the keyboard.
"$pad_program" "$scratch/pad.out" "Test Pad" >"$scratch/pad.log" 2>/dev/null &
pids+=($!)
check "the program's window is up" wait_for "$scratch/pad.log" READY 20
pad=$(viewable_window "Test Pad")
xmessage -geometry +600+400 "another window" >/dev/null 2>&1 &
pids+=($!)
check "another window is up" wait_until 10 viewable_window xmessage
other=$(viewable_window xmessage)
xdotool windowactivate "$other" 2>/dev/null
active() { [ $(($(xdotool getactivewindow 2>/dev/null || echo 0))) -eq $(($1)) ]; }
check "it is the active one" wait_until 5 active "$other"

export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'
FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the KavoLaunch shortcut registers" wait_for "$scratch/err" "kavoLaunch active" 30
mark=$(wc -l <"$scratch/err")
xdotool key super+alt+8
check "Super+Alt+8 shows the launcher" since_in "$scratch/err" "$mark" "FLOATDIAG testframe launch.capsule.apps {{" 20
settled_frame launch.capsule.apps "$scratch/err" >/dev/null
read -r x y <<<"$(test_frame_centre launch.capsule.apps "$scratch/err")"
mark=$(wc -l <"$scratch/err")
xdotool mousemove "$x" "$y" click 1
check "Fave Apps shows its card" since_in "$scratch/err" "$mark" "FLOATDIAG testframe launch.card.0 {{" 10
settled_frame launch.card.0 "$scratch/err" >/dev/null
read -r x y <<<"$(test_frame_centre launch.card.0 "$scratch/err")"
xdotool mousemove "$x" $((y + 20)) click 1
check "a click on the card makes the program's window active" wait_until 10 active "$pad"
sleep 1
check "and starts no second copy" test "$(xdotool search --name '^Test Pad$' 2>/dev/null | wc -l)" -eq 1
finish
