#!/usr/bin/env bash
# The shipping app under Xvfb + openbox while a program copies and serves exactly one paste
# (xclip -loops 1, as scripts and password tools do), or quits right after copying: the app's
# own read must not use up the user's paste. Once the app has recorded the copy, the user's
# paste still prints it, the history holds it once, and the next copy of another program
# takes the clipboard back as usual. A copy marked concealed is not asked for its content at
# all, so its one paste is left to the user and nothing is recorded.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.clipboard.info=true'
store="$HOME/.local/share/Tolvane/Clipboard.store"
rows() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
rows_of() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items WHERE text = '$1'" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }
paste_is() { [ "$(timeout 5 xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }

LC_ALL=C.UTF-8 "$bin/tolvane" >/dev/null 2>"$scratch/out" &
app=$!
pids+=($app)
check "the clipboard's shortcut is in force" wait_for "$scratch/out" "shortcuts: clipboard active" 30

# One paste only: the app's read is the only request it serves.
printf hello | xclip -quiet -selection clipboard -loops 1 >/dev/null 2>&1 &
oneshot=$!
pids+=($oneshot)
check "the one-shot copy is recorded" wait_until 20 has_rows 1
check "the one-shot program has served its paste and quit" \
  wait_until 10 bash -c "! kill -0 $oneshot 2>/dev/null"
check "the app offers the copy in its place" wait_for "$scratch/out" "owner left after its content was read" 10
check "the user's paste still prints the copy" paste_is hello
check "and again: the app keeps offering it" paste_is hello
check "the history holds it once" test "$(rows_of hello)" -eq 1

# A program that quits after copying, with two lines and a non-ASCII character.
printf 'second\ncopy é' | xclip -quiet -selection clipboard -loops 1 >/dev/null 2>&1 &
pids+=($!)
check "the second one-shot copy is recorded" wait_until 20 has_rows 2
check "its paste comes back whole" wait_until 10 paste_is "$(printf 'second\ncopy é')"

# Another program's copy takes the clipboard from the app as usual.
printf 'from another program' | xclip -selection clipboard
check "a later copy is recorded" wait_until 20 has_rows 3
check "the later copy is what the user pastes" wait_until 10 paste_is "from another program"
check "the history holds every copy once" test "$(rows)" -eq 3

# A concealed copy offers a mark beside its text. Its owner here serves one request and then
# quits: the app may ask for its targets, never for its content.
printf 'hunter2' | xclip -quiet -selection clipboard -loops 1 \
  -t application/x-nspasteboard-concealed-type >/dev/null 2>&1 &
concealed=$!
pids+=($concealed)
sleep 2 # the time is what is tested: a record of it would have been made by now
check "the concealed copy is not recorded" test "$(rows)" -eq 3
check "its owner still waits for the user's one paste" kill -0 "$concealed"
check "the user's paste gets it" \
  bash -c "[ \"\$(timeout 5 xclip -selection clipboard -o -t application/x-nspasteboard-concealed-type)\" = hunter2 ]"
check "nothing of it reached the log" bash -c "! grep -q hunter2 '$scratch/out'"

kill -TERM "$app"
check "SIGTERM quits the app" wait_until 20 bash -c "! kill -0 $app 2>/dev/null"
finish
