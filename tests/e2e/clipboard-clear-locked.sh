#!/usr/bin/env bash
# Clear History while the clipboard's lock is on, in the shipping app under Xvfb + openbox with
# pam_wrapper and pam_matrix: the lock guards wiping as it guards reading. The settings page's
# "Clear History" asks for the login password first; a wrong password is said in the prompt
# and clears nothing, a cancel clears nothing, the right password clears every unpinned copy.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.privacy.info=true'
data="$HOME/.local/share/Tolvane"
store="$data/Clipboard.store"
rows() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }
no_rows() { [ "$(rows)" -eq 0 ]; }

matrix=$(ls /usr/lib/*/pam_wrapper/pam_matrix.so 2>/dev/null | head -n1)
mkdir -p "$scratch/pam.d" "$data"
printf 'auth required %s passdb=%s\naccount required %s passdb=%s\n' \
  "$matrix" "$scratch/passdb" "$matrix" "$scratch/passdb" >"$scratch/pam.d/login"
printf '%s:right horse:login\n' "$(id -un)" >"$scratch/passdb"
printf '%s\n' '{"clipboardLockEnabled":true,"kavoListLockEnabled":false,"unlockPolicy":{"untilQuit":{}}}' \
  >"$data/Privacy.json"

LD_PRELOAD=libpam_wrapper.so PAM_WRAPPER=1 PAM_WRAPPER_SERVICE_DIR="$scratch/pam.d" \
  LC_ALL=C.UTF-8 FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$scratch/out" &
app=$!
pids+=($app)
check "the clipboard's shortcut is in force" wait_for "$scratch/out" "shortcuts: clipboard active" 30

# A locked history still records copies.
n=0
for text in "first copy" "second copy"; do
  n=$((n + 1))
  printf '%s' "$text" | xclip -selection clipboard
  check "copy $n is recorded" wait_until 20 has_rows $n
done

# "Settings…" of the navigation item's menu opens the settings window; its Clipboard tile
# opens the Clipboard page.
bar=$(status_bar)
check "the bar window is mapped" test -n "$bar"
geometry() { xwininfo -id "$bar" | awk -F: "/$1/ {gsub(/ /, \"\", \$2); print \$2}"; }
bx=$(geometry 'Absolute upper-left X'); by=$(geometry 'Absolute upper-left Y'); bw=$(geometry 'Width')
xdotool mousemove $((bx + bw - 14)) $((by + 12)) click 3
wait_until 10 viewable_window "Tolvane menu" >/dev/null
xdotool key Down Return
settings_window() { xdotool search --onlyvisible --name '^Tolvane$' 2>/dev/null | head -n1; }
settings_shown() { [ -n "$(settings_window)" ]; }
check "the settings window opens" wait_until 20 settings_shown
wait_until 10 holds_still Tolvane
# The tiles stand in a grid of four; the Clipboard tile is the second of the first row.
read -r wx wy <<<"$(xwininfo -id "$(settings_window)" |
  awk -F: '/Absolute upper-left X/ {x = $2} /Absolute upper-left Y/ {y = $2} END {print x + 0, y + 0}')"
xdotool mousemove $((wx + 212)) $((wy + 107)) click 1
check "the Clipboard page shows Clear History" \
  wait_for "$scratch/out" "FLOATDIAG testframe clipboard.settings.clear {{" 20
settled_frame clipboard.settings.clear "$scratch/out" >/dev/null

prompt() { xdotool search --name '^Clear the Clipboard History$' 2>/dev/null | head -n1; }
prompt_open() { [ -n "$(prompt)" ]; }
prompt_gone() { [ -z "$(prompt)" ]; }
clear_history() {
  local cx cy
  read -r cx cy <<<"$(test_frame_centre clipboard.settings.clear "$scratch/out")"
  xdotool mousemove "$cx" "$cy" click 1
}
answer() { # answer PASSWORD: types it into the open prompt and presses Return
  local id
  wait_until 20 prompt_open || return 1
  id=$(prompt)
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || return 1
  xdotool type --delay 20 "$1" && xdotool key Return
}

clear_history
check "Clear History asks for the password" wait_until 20 prompt_open
check "nothing is cleared while it asks" test "$(rows)" -eq 2
check "the prompt takes a wrong password" answer "wrong horse"
check "the prompt says the password was wrong and asks again" \
  wait_for "$scratch/out" "wrong password, asked again" 20
check "the prompt stays open" wait_until 10 prompt_open
check "a wrong password clears nothing" test "$(rows)" -eq 2
xdotool windowactivate --sync "$(prompt)" >/dev/null 2>&1
xdotool key Escape
check "the cancelled prompt closes" wait_until 10 prompt_gone
check "a cancel is refused" wait_for "$scratch/out" "authenticate failed" 20
sleep 1 # the time is what is tested: a clear the cancel let through would have come by now
check "a cancel clears nothing" test "$(rows)" -eq 2

clear_history
check "the right password is taken" answer "right horse"
check "the right password clears the history" wait_until 20 no_rows
check "no password reaches the log" bash -c "! grep -q 'horse' '$scratch/out'"

kill -TERM "$app"
check "SIGTERM quits the app" wait_until 20 bash -c "! kill -0 $app 2>/dev/null"
finish
