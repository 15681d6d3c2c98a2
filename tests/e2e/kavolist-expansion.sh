#!/usr/bin/env bash
# Text expansion at typing speed: the shipping app in a scratch home (its first run puts in the
# examples "omw" for "On my way!" and "brb" for "Be right back!"), another application's text
# window, and a table of key sequences typed with xdotool at 20, 40 and 80 ms per key (five
# times each; at the fast speeds keys come while a snippet goes in), then again with Caps Lock
# on. Every run must end with exactly the expected text:
# keys typed while a snippet goes in are neither lost nor moved, and Shift or Caps Lock never
# change the snippet.
set -u
bin=$1
target=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
export QT_LOGGING_RULES='com.tolvane.app.inputtap.info=true;com.tolvane.app.expansion.info=true'
export LC_ALL=C.UTF-8

start_paste_target "$target"
"$bin/tolvane" >/dev/null 2>"$scratch/out" &
pids+=($!)
check "text expansion listens to the keys" wait_for "$scratch/out" "listening for key" 30
check "the text window is active again" wait_until 30 activate_target

last_text() { grep '^TEXT ' "$scratch/target" | tail -n1 | cut -c6-; }
typed_count() { grep -c 'typed a snippet' "$scratch/out"; }
# settled EXPECTED COUNT: the window holds EXPECTED once COUNT snippets went in since the case
# began (the app logs each one, never its text).
settled() { [ "$(typed_count)" -ge "$2" ] && [ "$(last_text)" = "$1" ]; }
clear_text() {
  xdotool key ctrl+a BackSpace
  wait_until 10 bash -c '! grep -q "^TEXT " "$0" || [ "$(grep "^TEXT " "$0" | tail -n1)" = "TEXT " ]' "$scratch/target"
}

# Each case: the keys as one xdotool command after "--delay MS" is put in, the expected text
# without and with Caps Lock, and how many snippets go in. "type" takes every word after it
# as text to type, so a sequence with BackSpace names each key to "key" instead.
cases=(
  "two spaces|type DELAY 'omw  '|On my way!  |On my way!  |1"
  "a sentence|type DELAY 'Hi  omw.brb!'|Hi  On my way!.Be right back!!|hI  On my way!.Be right back!!|2"
  "twice|type DELAY 'omw omw '|On my way! On my way! |On my way! On my way! |2"
  "BackSpace correction|key DELAY o m x BackSpace w space|On my way! |On my way! |1"
  "Return as the trigger|type DELAY 'omw
brb '|On my way!⏎Be right back! |On my way!⏎Be right back! |2"
  "only ends in a shortcut|type DELAY 'xomw '|xomw |XOMW |0"
)
wrong=0
for caps in off on; do
  if [ "$caps" = on ]; then xdotool key Caps_Lock; fi
  for delay in 20 40 80; do
    runs=5
    for case in "${cases[@]}"; do
      # Fields taken apart by hand: the Return case holds a line break.
      name=${case%%|*}; rest=${case#*|}; keys=${rest%%|*}; rest=${rest#*|}
      plain=${rest%%|*}; rest=${rest#*|}; capital=${rest%%|*}; count=${rest#*|}
      expected=$plain
      [ "$caps" = on ] && expected=$capital
      good=0
      for run in $(seq 1 $runs); do
        clear_text
        before=$(typed_count)
        eval "xdotool ${keys//DELAY/--delay $delay}"
        if wait_until 10 settled "$expected" $((before + count)) &&
          [ "$(typed_count)" -eq $((before + count)) ]; then
          good=$((good + 1))
        else
          wrong=$((wrong + 1))
          echo "  run $run at $delay ms, Caps Lock $caps: '$(last_text)' for '$expected'"
        fi
      done
      check "$name at $delay ms per key, Caps Lock $caps: $good of $runs right" test $good -eq $runs
    done
  done
done
check "no snippet was left out" bash -c "! grep -q 'left a snippet out' '$scratch/out'"
check "no typed key reaches the log" bash -c "! grep -q 'On my way' '$scratch/out'"
echo "$wrong wrong runs"
finish
