#!/usr/bin/env bash
# The floating clipboard of the shipping app under Xvfb + openbox, on the display's CLIPBOARD in
# a scratch home: three texts copied with xclip become three cards, newest at the top, in the
# window its shortcut opens; a real click on the bottom card pastes the first text into another
# application's text window, and the clipboard then holds the user's last copy again.
set -u
bin=$1
target=$2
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

# The app the user types in, active before the clipboard opens.
"$target" >"$scratch/target" 2>/dev/null &
pids+=($!)
check "the text window is up" wait_for "$scratch/target" READY 20
activate_target() { xdotool search --name '^paste target$' windowactivate --sync >/dev/null 2>&1; }
check "the text window is active" wait_until 10 activate_target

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
activate_target
xdotool key super+alt+6
check "the window shows three cards" wait_until 20 reported clipboard.card.2
read -r _ y0 _ _ <<<"$(test_frame clipboard.card.0 "$scratch/out")"
read -r _ y1 _ _ <<<"$(test_frame clipboard.card.1 "$scratch/out")"
check "the cards run top to bottom" awk -v a="$y0" -v b="$y1" -v c="$(test_frame clipboard.card.2 "$scratch/out" | cut -d' ' -f2)" 'BEGIN { exit !(a < b && b < c) }'

# The bottom card is the oldest copy; a click on its text pastes it, away from the footer's
# buttons and badge.
read -r cx cy <<<"$(test_frame clipboard.card.2 "$scratch/out" |
  awk '{ printf "%d %d\n", $1 + 40, $2 + $4 / 4 }')"
# The panel takes the mouse once the pointer is over a card: the card in focus then records
# its save button under the focused name.
xdotool mousemove "$cx" "$cy"
check "the pointer over the card focuses it" wait_until 10 reported clipboard.save.focused
xdotool click 1
check "the click pastes the first copy into the text window" \
  wait_for "$scratch/target" "TEXT first copy" 10
clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
check "the clipboard holds the last copy again" wait_until 10 clipboard_is "third copy"
newest() { sqlite3 "file:$store?mode=ro" "SELECT text FROM clip_items ORDER BY created_at DESC LIMIT 1"; }
unchanged_history() { [ "$(rows)" = 3 ] && [ "$(newest)" = "third copy" ]; }
check "neither the paste nor the restore is taken for a copy" unchanged_history

# Quick paste 1 pastes the second newest copy where the user types, without any window.
check "the quick-paste shortcut is in force" wait_for "$scratch/out" "shortcuts: quickPaste1 active" 5
xdotool key super+alt+shift+1
check "quick paste 1 pastes the second copy" \
  wait_for "$scratch/target" "TEXT first copysecond copy" 10
check "the clipboard again holds the last copy" wait_until 10 clipboard_is "third copy"
check "no card content reaches the log" bash -c "! grep -q 'second copy' '$scratch/out'"

finish
