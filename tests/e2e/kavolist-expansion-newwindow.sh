#!/usr/bin/env bash
# Text expansion in a window that has just taken the keyboard: the shipping app in a scratch
# home (its first run puts in the example "omw" for "On my way!"), then, for each try, a newly
# started text window of another program, focused as it opens; 1.2 s later "omw omw done" is
# typed into it. Both shortcuts expand, the first as well as the second, with Caps Lock off and
# on (the snippet keeps its own case, the rest of the text takes the lock's).
set -u
bin=$1
target=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
export QT_LOGGING_RULES='com.tolvane.app.inputtap.info=true;com.tolvane.app.expansion.info=true'
export LC_ALL=C.UTF-8

"$bin/tolvane" >/dev/null 2>"$scratch/out" &
pids+=($!)
check "text expansion listens to the keys" wait_for "$scratch/out" "listening for key" 30

active_is_target() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "paste target" ]; }
typed_count() { grep -c 'typed a snippet' "$scratch/out"; }

runs=3
for caps in off on; do
  expected="On my way! On my way! done"
  if [ "$caps" = on ]; then
    xdotool key Caps_Lock
    expected="On my way! On my way! DONE"
  fi
  good=0
  for run in $(seq 1 $runs); do
    log="$scratch/target.$caps.$run"
    "$target" >"$log" 2>/dev/null &
    window=$!
    pids+=($window)
    # The window manager gives the new window the keyboard as it maps; nothing else does.
    if wait_for "$log" READY 20 && wait_until 20 active_is_target; then
      sleep 1.2 # the time is what is tested: the typing begins 1.2 s after the focus
      before=$(typed_count)
      xdotool type --delay 30 "omw omw done"
      settled() {
        [ "$(typed_count)" -ge $((before + 2)) ] &&
          [ "$(grep '^TEXT ' "$log" | tail -n1 | cut -c6-)" = "$expected" ]
      }
      if wait_until 10 settled; then
        good=$((good + 1))
      else
        echo "  run $run, Caps Lock $caps: '$(grep '^TEXT ' "$log" | tail -n1 | cut -c6-)'"
      fi
    else
      echo "  run $run, Caps Lock $caps: the new window never had the keyboard"
    fi
    kill "$window" 2>/dev/null
    wait "$window" 2>/dev/null
    # The keyboard goes back to nobody's window before the next one opens.
    wait_until 10 bash -c '[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" != "paste target" ]'
  done
  check "the first shortcut in a new window expands, Caps Lock $caps: $good of $runs right" test $good -eq $runs
done
check "no snippet was left out" bash -c "! grep -q 'left a snippet out' '$scratch/out'"
check "no typed key reaches the log" bash -c "! grep -q 'On my way' '$scratch/out'"
finish
