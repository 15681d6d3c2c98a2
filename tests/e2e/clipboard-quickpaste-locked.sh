#!/usr/bin/env bash
# Quick paste while the clipboard is locked, in the shipping app under Xvfb + openbox, the login
# password checked by pam_wrapper with pam_matrix: Super+Alt+Shift+1 asks for the password in
# the lock's own prompt ("Unlock Clipboard") instead of doing nothing; a cancelled prompt pastes
# nothing and the log says why; the right password pastes the second newest copy into the text
# window the user was typing in, and the clipboard then holds the newest copy again.
set -u
bin=$1
target=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
store="$HOME/.local/share/Tolvane/Clipboard.store"
rows() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }

matrix=$(ls /usr/lib/*/pam_wrapper/pam_matrix.so 2>/dev/null | head -n1)
mkdir -p "$scratch/pam.d" "$HOME/.local/share/Tolvane"
printf 'auth required %s passdb=%s\naccount required %s passdb=%s\n' \
  "$matrix" "$scratch/passdb" "$matrix" "$scratch/passdb" >"$scratch/pam.d/login"
printf '%s:right horse:login\n' "$(id -un)" >"$scratch/passdb"
printf '%s\n' '{"clipboardLockEnabled":true,"kavoListLockEnabled":false,"unlockPolicy":{"untilQuit":{}}}' \
  >"$HOME/.local/share/Tolvane/Privacy.json"

start_paste_target "$target"
QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.privacy.info=true' \
  LD_PRELOAD=libpam_wrapper.so PAM_WRAPPER=1 PAM_WRAPPER_SERVICE_DIR="$scratch/pam.d" \
  LC_ALL=C.UTF-8 "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the quick-paste shortcut is in force" wait_for "$scratch/err" "shortcuts: quickPaste1 active" 30
n=0
for text in "first copy" "second copy"; do
  n=$((n + 1))
  printf '%s' "$text" | xclip -selection clipboard
  check "copy $n is recorded while locked" wait_until 20 has_rows $n
done

prompt() { xdotool search --name '^Unlock Clipboard$' 2>/dev/null | head -n1; }
prompt_open() { [ -n "$(prompt)" ]; }
prompt_gone() { [ -z "$(prompt)" ]; }
check "the text window is active" wait_until 30 activate_target
xdotool key super+alt+shift+1
check "quick paste while locked asks for the password" wait_until 20 prompt_open
xdotool windowactivate --sync "$(prompt)" >/dev/null 2>&1
xdotool key Escape
check "a cancelled prompt closes" wait_until 10 prompt_gone
check "the log says why nothing was pasted" wait_for "$scratch/err" \
  "Quick paste 1 pasted nothing: the clipboard is locked and was not unlocked" 10
check "nothing was pasted" bash -c "! grep -q 'TEXT .*copy' '$scratch/target'"

check "the text window is active again" wait_until 30 activate_target
xdotool key super+alt+shift+1
check "the next quick paste asks again" wait_until 20 prompt_open
xdotool windowactivate --sync "$(prompt)" >/dev/null 2>&1
xdotool type --delay 20 "right horse"
xdotool key Return
check "the right password closes the prompt" wait_until 10 prompt_gone
check "and quick paste 1 pastes the second newest copy into the text window" \
  wait_for "$scratch/target" "TEXT first copy" 10
check "the clipboard holds the newest copy again" wait_until 10 clipboard_holds "second copy"
check "no password reaches the log" bash -c "! grep -q 'horse' '$scratch/err'"
finish
