#!/usr/bin/env bash
# The floating clipboard of the shipping app under Xvfb + openbox, on the display's CLIPBOARD in
# a scratch home: three texts copied with xclip become three cards, newest at the top, in the
# window its shortcut opens; a real click on the bottom card puts the first text back on the
# clipboard.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'
store="$HOME/.local/share/Tolvane/Clipboard.store"

wait_until() { # wait_until SECONDS COMMAND...
  local deadline=$((SECONDS + $1)); shift
  while [ $SECONDS -lt $deadline ]; do "$@" && return 0; sleep 0.1; done
  return 1
}
rows() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }
reported() { [ -n "$(test_frame "$1" "$scratch/out")" ]; }

LC_ALL=C.UTF-8 FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$scratch/out" &
pids+=($!)
check "the clipboard's shortcut is in force" wait_for "$scratch/out" "shortcuts: clipboard active" 30

n=0
for text in "first copy" "second copy" "third copy"; do
  n=$((n + 1))
  printf '%s' "$text" | xclip -selection clipboard
  check "copy $n is recorded" wait_until 20 has_rows $n
done

# Super+Alt+6 opens the Clipboard & Kavo List window on the clipboard tab.
xdotool key super+alt+6
check "the window shows three cards" wait_until 20 reported clipboard.card.2
read -r _ y0 _ _ <<<"$(test_frame clipboard.card.0 "$scratch/out")"
read -r _ y1 _ _ <<<"$(test_frame clipboard.card.1 "$scratch/out")"
check "the cards run top to bottom" awk -v a="$y0" -v b="$y1" -v c="$(test_frame clipboard.card.2 "$scratch/out" | cut -d' ' -f2)" 'BEGIN { exit !(a < b && b < c) }'

# The bottom card is the oldest copy; a click copies it back.
read -r cx cy <<<"$(test_frame_centre clipboard.card.2 "$scratch/out")"
# The panel takes the mouse once the pointer is over a card: the card in focus then records
# its save button under the focused name.
xdotool mousemove "$cx" "$cy"
check "the pointer over the card focuses it" wait_until 10 reported clipboard.save.focused
xdotool click 1
clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
check "the click puts the first copy back on the clipboard" wait_until 10 clipboard_is "first copy"
check "no card content reaches the log" bash -c "! grep -q 'second copy' '$scratch/out'"

finish
