#!/usr/bin/env bash
# The floating clipboard of the shipping app under Xvfb + openbox, on the display's CLIPBOARD in
# a scratch home: three texts copied with xclip become three cards, newest at the top, in the
# window its shortcut opens; a real click on the bottom card pastes the first text into another
# application's text window, and the clipboard then holds the user's last copy again.
# Relaunched on that home with the clipboard locked, under pam_wrapper with pam_matrix: the
# window shows no card, a wrong login password keeps it so (the prompt says so and asks again,
# a cancel closes it), the right one shows all three.
set -u
bin=$1
target=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'
store="$HOME/.local/share/Tolvane/Clipboard.store"

rows() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }
reported() { [ -n "$(test_frame "$1" "$scratch/out")" ]; }
reported_in() { [ -n "$(test_frame "$1" "$2")" ]; } # reported_in NAME LOG

# The app the user types in, active before the clipboard opens.
start_paste_target "$target"

LC_ALL=C.UTF-8 FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$scratch/out" &
app=$!
pids+=($app)
check "the clipboard's shortcut is in force" wait_for "$scratch/out" "shortcuts: clipboard active" 30

n=0
for text in "first copy" "second copy" "third copy"; do
  n=$((n + 1))
  printf '%s' "$text" | xclip -selection clipboard
  check "copy $n is recorded" wait_until 20 has_rows $n
done

# Super+Alt+6 opens the Clipboard & Kavo List window on the clipboard tab.
check "the text window is active when the window opens" wait_until 30 activate_target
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

# The lock: the same home, the clipboard locked until quit, the login password checked by
# pam_matrix against a password file of the test's ("login" is the service while the system
# has no "tolvane" one).
kill "$app"
check "the app quits" wait_until 20 bash -c "! kill -0 $app 2>/dev/null"
matrix=$(ls /usr/lib/*/pam_wrapper/pam_matrix.so 2>/dev/null | head -n1)
mkdir -p "$scratch/pam.d"
printf 'auth required %s passdb=%s\naccount required %s passdb=%s\n' \
  "$matrix" "$scratch/passdb" "$matrix" "$scratch/passdb" >"$scratch/pam.d/login"
printf '%s:right horse:login\n' "$(id -un)" >"$scratch/passdb"
printf '%s\n' '{"clipboardLockEnabled":true,"kavoListLockEnabled":false,"unlockPolicy":{"untilQuit":{}}}' \
  >"$HOME/.local/share/Tolvane/Privacy.json"
QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.privacy.info=true' \
  LD_PRELOAD=libpam_wrapper.so PAM_WRAPPER=1 PAM_WRAPPER_SERVICE_DIR="$scratch/pam.d" \
  LC_ALL=C.UTF-8 FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$scratch/locked" &
pids+=($!)
check "the relaunched clipboard's shortcut is in force" \
  wait_for "$scratch/locked" "shortcuts: clipboard active" 30
activate_target
xdotool key super+alt+6
check "the locked window shows the lock instead of cards" \
  wait_until 20 reported_in lock.placeholder.clipboard "$scratch/locked"
no_cards() { ! reported_in clipboard.card.0 "$scratch/locked"; }
check "the locked window shows no card" no_cards

# The lock asks as soon as it shows; the prompt takes the keys typed into it.
prompt() { xdotool search --name '^Unlock Clipboard$' 2>/dev/null | head -n1; }
prompt_open() { [ -n "$(prompt)" ]; }
answer() { # answer PASSWORD: types it into the open prompt and presses Return
  local id
  wait_until 20 prompt_open || return 1
  id=$(prompt)
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || return 1
  xdotool type --delay 20 "$1" && xdotool key Return
}
check "the prompt takes a wrong password" answer "wrong horse"
check "the wrong password is refused in the prompt, which asks again" \
  wait_for "$scratch/locked" "wrong password, asked again" 20
check "a refused password leaves the cards hidden" no_cards
prompt_open() { [ -n "$(prompt)" ]; }
check "the prompt stays open after the wrong password" wait_until 10 prompt_open
xdotool windowactivate --sync "$(prompt)" >/dev/null 2>&1
xdotool key Escape
check "cancelling refuses the unlock" wait_for "$scratch/locked" "authenticate failed" 20
prompt_gone() { [ -z "$(prompt)" ]; }
check "the cancelled prompt closes" wait_until 10 prompt_gone
check "a cancelled prompt leaves the cards hidden" no_cards

read -r ux uy <<<"$(test_frame_centre lock.unlock.clipboard "$scratch/locked")"
# The window takes the mouse once the pointer is over the lock: the pointer first goes where
# the window lets clicks through, so the capture seen is the lock's own.
xdotool mousemove 5 $(($(xwininfo -root | awk '/Height:/ {print $2}') - 5))
released() { grep -F 'FLOATDIAG Clipboard capture=' "$scratch/locked" | tail -1 | grep -q 'capture=false'; }
wait_until 10 released
xdotool mousemove "$ux" "$uy"
captured() { grep -F 'FLOATDIAG Clipboard capture=' "$scratch/locked" | tail -1 | grep -q 'capture=true'; }
check "the pointer over the lock lets the window take the click" wait_until 10 captured
xdotool click 1
check "Unlock asks again and takes the right password" answer "right horse"
check "the right password shows all three cards" \
  wait_until 20 reported_in clipboard.card.2 "$scratch/locked"
check "no password reaches the log" bash -c "! grep -q 'horse' '$scratch/locked'"

finish
