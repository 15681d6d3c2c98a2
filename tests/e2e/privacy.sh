#!/usr/bin/env bash
# The privacy lock's file in the real app: one that does not read is moved aside and both locks
# are written on, so they stay on across launches instead of only until the first quit.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.privacy.info=true'

data="$HOME/.local/share/Tolvane"
mkdir -p "$data"
printf '{"clipboardLockEnabled":fal' >"$data/Privacy.json"
both_on='{"clipboardLockEnabled":true,"kavoListLockEnabled":true,"unlockPolicy":{"untilQuit":{}}}'

for launch in 1 2; do
  "$bin/tolvane" >/dev/null 2>"$scratch/err$launch" & app=$!
  pids+=("$app")
  check "launch $launch finishes" wait_for "$scratch/err$launch" "Snapshot.runIfRequested" 60
  check "after launch $launch both locks are on in the file" \
    test "$(cat "$data/Privacy.json" 2>/dev/null)" = "$both_on"
  kill -TERM "$app"; wait "$app"; code=$?
  check "launch $launch quits with 0" test "$code" -eq 0
done
check "the unreadable file is kept aside, untouched" \
  test "$(cat "$data/Privacy.json.unreadable")" = '{"clipboardLockEnabled":fal'
check "the first launch said so once" test "$(grep -c 'Privacy.json is unreadable' "$scratch/err1")" -eq 1
check "the second launch read the locks without complaint" \
  bash -c "! grep -q 'Privacy.json is unreadable' '$scratch/err2'"
check "nothing else was moved aside" test ! -e "$data/Privacy.json.unreadable.2"

finish
