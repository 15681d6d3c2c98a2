#!/usr/bin/env bash
# After an unlock the keyboard is in the clipboard's search field and the cards are whole. The
# shipping app under Xvfb + openbox with pam_wrapper and pam_matrix, the clipboard locked, and
# another program's text window active: the clipboard's shortcut shows the lock and its prompt;
# the right password and Return show the cards with their paste-key chips, the X input focus is
# in the clipboard window, and the words typed next search the history (the cards that do not
# match go) while none reaches the text window.
set -u
bin=$1
target=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.privacy.info=true'
data="$HOME/.local/share/Tolvane"
rows() { sqlite3 "file:$data/Clipboard.store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }

matrix=$(ls /usr/lib/*/pam_wrapper/pam_matrix.so 2>/dev/null | head -n1)
mkdir -p "$scratch/pam.d" "$data"
printf 'auth required %s passdb=%s\naccount required %s passdb=%s\n' \
  "$matrix" "$scratch/passdb" "$matrix" "$scratch/passdb" >"$scratch/pam.d/login"
printf '%s:right horse:login\n' "$(id -un)" >"$scratch/passdb"
printf '%s\n' '{"clipboardLockEnabled":true,"kavoListLockEnabled":false,"unlockPolicy":{"untilQuit":{}}}' \
  >"$data/Privacy.json"

start_paste_target "$target"
target_id=$(xdotool search --name '^paste target$' | head -n1)
xdotool windowmove "$target_id" 40 640
LD_PRELOAD=libpam_wrapper.so PAM_WRAPPER=1 PAM_WRAPPER_SERVICE_DIR="$scratch/pam.d" \
  LC_ALL=C.UTF-8 FLOATING_DIAG=1 TOLVANE_AUDIO=null "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the quick-paste shortcut is in force" wait_for "$scratch/err" "shortcuts: quickPaste1 active" 30

n=0
for text in "alpha copy" "beta copy" "gamma copy"; do
  n=$((n + 1))
  printf '%s' "$text" | xclip -selection clipboard
  check "copy $n is recorded while locked" wait_until 20 has_rows $n
done

focus_in() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [ $((focus)) -eq $(($1)) ] && return 0
  xwininfo -id "$1" -tree 2>/dev/null | grep -q "^ *$(printf '0x%x' "$focus") "
}
reported_since() { tail -n +$(($1 + 1)) "$scratch/err" | grep -q "FLOATDIAG testframe $2[^ ]* {{"; }
gone_since() { tail -n +$(($1 + 1)) "$scratch/err" | grep -q "FLOATDIAG testframe $2 gone"; }

check "the text window is active" wait_until 30 activate_target
xdotool key super+alt+6
check "the clipboard's shortcut shows the lock" \
  wait_for "$scratch/err" "FLOATDIAG testframe lock.placeholder.clipboard {{" 20
prompt() { xdotool search --name '^Unlock Clipboard$' 2>/dev/null | head -n1; }
prompt_open() { [ -n "$(prompt)" ]; }
check "the lock asks for the password" wait_until 20 prompt_open
check "the prompt holds the keyboard" wait_until 10 focus_in "$(prompt)"
# At a person's pace: the window has read the clipboard by the time the password is typed.
sleep 2
unlocked=$(lines_of "$scratch/err")
xdotool type --delay 20 "right horse"
xdotool key Return
check "the right password shows the cards" \
  wait_until 20 reported_since "$unlocked" clipboard.card.2
# Each card its own: Ctrl+V on the newest, the quick-paste keys on the two below it.
chips_since() {
  [ "$(tail -n +$(($1 + 1)) "$scratch/err" | grep -o 'FLOATDIAG testframe clipboard\.quickPaste\.[^ ]* {{' |
    sort -u | wc -l)" -ge 3 ]
}
check "every card shows its paste-key chip" wait_until 10 chips_since "$unlocked"
clip=$(viewable_window Clipboard)
check "the clipboard window holds the keyboard" wait_until 10 focus_in "$clip"
before=$(lines_of "$scratch/target")
typed=$(lines_of "$scratch/err")
sleep 0.3
xdotool type --delay 40 beta
check "the typed word searches the history: the other cards go" \
  wait_until 10 gone_since "$typed" clipboard.card.1
check "none of it reaches the text window" \
  bash -c "! tail -n +$((before + 1)) '$scratch/target' | grep -q '^TEXT '"
[ -n "${UNLOCK_SHOT:-}" ] && import -window root "$UNLOCK_SHOT"
check "no password reaches the log" bash -c "! grep -q 'horse' '$scratch/err'"

finish
