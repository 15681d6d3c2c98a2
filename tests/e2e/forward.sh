#!/usr/bin/env bash
# A tool asked for by its shortcut ends in front, holding the keyboard, or hidden; never
# covered. The shipping app under Xvfb + openbox, with another program's text window active:
# a tool opens, the clipboard window opens over it, and the tool's shortcut brings the tool
# above the clipboard window (the window manager's stacking and the server's own), with the X
# input focus, so the keys typed next reach the tool that is seen; its next press hides it and
# the keyboard goes back to the text window. The same for Currency, World Clock and Weather &
# Calendar. A screenshot of the moment the tool came forward is left in $FORWARD_SHOTS if set.
set -u
bin=$1
target=$2
owner=${3:-} # given: the same under a compositor
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
source "$(dirname "$0")/tools-over-text.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'

start_tools_over_text "$bin" "$target" "$owner"
in_front() { stacked_above "$1" "$2" && server_above "$1" "$2"; }
typed_since() { tail -n +$(($1 + 1)) "$scratch/target" | grep -q '^TEXT '; }

# forward TITLE KEY
forward() {
  local tool clip before logged
  check "$1: the text window is active first" wait_until 30 activate_target
  xdotool key "$2"
  check "$1: its shortcut opens it" wait_for_window "$1" 20
  tool=$(viewable_window "$1")
  check "$1: it takes the keyboard" wait_until 10 focus_in "$tool"
  xdotool key super+alt+6
  check "$1: the clipboard window opens" wait_for_window Clipboard 20
  clip=$(viewable_window Clipboard)
  check "$1: the clipboard window takes the keyboard" wait_until 10 focus_in "$clip"
  check "$1: the clipboard window opens above it" wait_until 10 in_front "$clip" "$tool"
  xdotool key "$2"
  check "$1: its shortcut again leaves it shown" wait_until 3 viewable "$1"
  check "$1: it comes above the clipboard window" wait_until 10 in_front "$tool" "$clip"
  check "$1: it holds the keyboard" wait_until 10 focus_in "$tool"
  [ -n "${FORWARD_SHOTS:-}" ] && import -window root "$FORWARD_SHOTS/forward-${1// /-}.png"
  logged=$(lines_of "$scratch/err")
  before=$(lines_of "$scratch/target")
  xdotool type --delay 40 99
  check "$1: the typed keys reach it" since_in "$scratch/err" "$logged" "FLOATDIAG $1 key at" 10
  check "$1: none reaches the text window" bash -c "! tail -n +$((before + 1)) '$scratch/target' | grep -q '^TEXT '"
  xdotool key "$2"
  check "$1: a further press hides it" wait_gone "$1" 20
  check "$1: the clipboard window stays" viewable Clipboard
  xdotool key super+alt+6
  check "$1: the clipboard's shortcut hides it" wait_gone Clipboard 20
  check "$1: the text window has the keyboard again" wait_until 10 focus_in "$target_id"
}

forward Currency super+alt+3
forward "World Clock" super+alt+2
forward "Weather & Calendar" super+alt+5

finish
