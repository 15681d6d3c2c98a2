#!/usr/bin/env bash
# Keys typed right after a tool's global shortcut go to the tool, not to the window the user
# worked in, and go back to that window once the tool hides. The shipping app under Xvfb +
# openbox with another program's text window active: for each tool with a text field or typed
# input (the calculator, the clipboard's search, Kavo Launch's search) its shortcut opens it, the
# tool holds the X input focus, typed keys reach its panel and none reaches the text window;
# the tool's own close key hides it, the text window holds the focus again and the next keys
# land there.
set -u
bin=$1
target=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'

start_paste_target "$target"
target_id=$(xdotool search --name '^paste target$' | head -n1)

LC_ALL=C.UTF-8 FLOATING_DIAG=1 TOLVANE_AUDIO=null "$bin/tolvane" >/dev/null 2>"$scratch/out" &
pids+=($!)
check "the shortcuts are in force" wait_for "$scratch/out" "shortcuts: kavoLaunch active" 30

# focus_in WINDOW: the X input focus is on WINDOW or on a window inside it.
focus_in() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [ $((focus)) -eq $(($1)) ] && return 0
  xwininfo -id "$1" -tree 2>/dev/null | grep -q "^ *$(printf '0x%x' "$focus") "
}
# typed_since N: the text window reported a change of its text after its first N lines.
typed_since() { tail -n +$(($1 + 1)) "$scratch/target" | grep -q '^TEXT '; }
untouched_since() { ! typed_since "$1"; }

round=0
# TITLE OPEN-KEYS TYPED CLOSE-KEYS
while IFS='|' read -r title open typed close; do
  round=$((round + 1))
  check "$title: the text window is active first" wait_until 30 activate_target
  check "$title: the text window holds the keyboard" wait_until 10 focus_in "$target_id"
  logged=$(lines_of "$scratch/out")
  before=$(lines_of "$scratch/target")
  xdotool key "$open"
  check "$title: its shortcut opens it" wait_for_window "$title" 20
  panel=$(viewable_window "$title")
  check "$title: it takes the keyboard" wait_until 10 focus_in "$panel"
  xdotool type --delay 40 "$typed"
  check "$title: the typed keys reach its panel" since_in "$scratch/out" "$logged" "FLOATDIAG $title key at" 10
  # The panel has them: had any gone to the text window it would have said so by now.
  check "$title: none reaches the text window" untouched_since "$before"
  if [ "$title" = Calculator ]; then
    xdotool key ctrl+c
    check "Calculator: it computed the typed sum" clipboard_is 42
  fi
  xdotool key "$close"
  check "$title: its close key hides it" wait_gone "$title" 20
  check "$title: the text window has the keyboard again" wait_until 10 focus_in "$target_id"
  before=$(lines_of "$scratch/target")
  xdotool type --delay 40 "x$round"
  check "$title: the next keys land in the text window" \
    wait_until 10 bash -c "tail -n +$((before + 1)) '$scratch/target' | grep -q '^TEXT .*x$round\$'"
done <<'EOF'
Calculator|super+alt+1|12+30=|super+alt+1
Clipboard|super+alt+6|abc|Escape
Kavo Launch|super+alt+8|abc|Escape
EOF

finish
