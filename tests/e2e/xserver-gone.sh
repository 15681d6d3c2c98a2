#!/usr/bin/env bash
# A logout ends the X server under the running shipping app. Round after round, on an Xvfb of
# the script's own (so it can end it): two fresh copies made with xclip and a snippet saved
# through the Kavo List editor, then the server is ended. The app must leave within two seconds
# through its own quit steps with status 0 and no abort, and the next start (on a new server)
# must find every copy and every snippet of the rounds before.
set -u
bin=$1
rounds=${2:-3}
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.shortcuts.info=true'
data="$HOME/.local/share/Tolvane"
clips="$data/Clipboard.store"
snippets="$data/KavoList.store"
mkdir -p "$HOME/.config/Tolvane"
echo '{"kavoList.seededExample": true, "onboarding.welcome.status": "completed"}' \
  >"$HOME/.config/Tolvane/com.varnoli.tolvane.json"

clip_count() { # clip_count TEXT: how many history rows hold exactly TEXT
  sqlite3 "file:$clips?mode=ro" "SELECT count(*) FROM clip_items WHERE text = '$1'" 2>/dev/null || echo 0
}
has_clip() { [ "$(clip_count "$1")" -ge 1 ]; }
has_snippet() { # has_snippet SHORTCUT PHRASE
  [ "$(sqlite3 "file:$snippets?mode=ro" "SELECT count(*) FROM kavo_items WHERE shortcut = '$1' AND phrase = '$2'" 2>/dev/null)" = 1 ]
}
reported() { [ -n "$(test_frame "$1" "$log")" ]; }
click_frame() { # click_frame NAME: moves onto the middle of the frame, lets the panel notice, clicks.
  local x y
  read -r x y <<<"$(test_frame_centre "$1" "$log")"
  [ -n "$x" ] || return 1
  # A hand's pause over the frame: the panel learns of the pointer only from its motion.
  xdotool mousemove "$x" "$y" && sleep 0.3 && xdotool click 1
}
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# start_server: an Xvfb of our own with openbox on it; sets DISPLAY and xvfb.
start_server() {
  local number="$scratch/display.$1"
  Xvfb -displayfd 5 -screen 0 1440x900x24 -nolisten tcp 5>"$number" 2>/dev/null &
  xvfb=$!
  pids+=("$xvfb")
  wait_until 30 test -s "$number" || return 1
  export DISPLAY=":$(head -n1 "$number")"
  openbox >/dev/null 2>&1 &
  pids+=($!)
  wait_until 30 wm_ready
}
# start_app LOG: the shipping app on the current server, its launch finished.
start_app() {
  log=$1
  in_scratch env LC_ALL=C.UTF-8 FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$log" &
  app=$!
  pids+=("$app")
  wait_for "$log" "shortcuts: clipboard active" 60
}
# save_snippet SHORTCUT PHRASE: through the Kavo List tab's New Item editor.
save_snippet() {
  xdotool key super+alt+6
  wait_until 20 reported collections.tab.kavoList && click_frame collections.tab.kavoList &&
    wait_until 10 reported kavolist.newItem && click_frame kavolist.newItem &&
    wait_until 10 reported kavolist.editor.save && click_frame kavolist.editor.content &&
    xdotool type --delay 40 "$2" && click_frame kavolist.editor.shortcut &&
    xdotool type --delay 40 "$1" && click_frame kavolist.editor.save &&
    wait_until 10 has_snippet "$1" "$2"
}

copies=() saved=() ends=0 quick=0 clean=0 found=0
for round in $(seq 1 "$rounds"); do
  start_server "$round" || { check "round $round: a server of our own starts" false; break; }
  if ! start_app "$scratch/app.$round"; then
    check "round $round: the app launches" false
    break
  fi
  # What the rounds before left is there at this start.
  missing=0
  for text in "${copies[@]}"; do has_clip "$text" || { missing=1; echo "round $round: lost copy '$text'"; }; done
  for pair in "${saved[@]}"; do has_snippet "${pair%%|*}" "${pair#*|}" || { missing=1; echo "round $round: lost snippet '$pair'"; }; done
  [ $missing = 0 ] && found=$((found + 1))

  for n in 1 2; do
    text="round $round copy $n"
    printf '%s' "$text" | xclip -selection clipboard
    wait_until 10 has_clip "$text" && copies+=("$text") || echo "round $round: '$text' was not recorded"
  done
  if save_snippet "r${round}x" "Saved in round $round"; then
    saved+=("r${round}x|Saved in round $round")
  else
    echo "round $round: the snippet was not saved"
  fi

  kill -TERM "$xvfb"
  gone=$(date +%s%N)
  while kill -0 "$app" 2>/dev/null && [ $((($(date +%s%N) - gone) / 1000000)) -lt 10000 ]; do sleep 0.02; done
  took=$((($(date +%s%N) - gone) / 1000000))
  kill -0 "$app" 2>/dev/null && kill -KILL "$app"
  wait "$app"; code=$?
  wait "$xvfb" 2>/dev/null
  echo "round $round: the app ended ${took} ms after the server, status $code"
  explain_end "$log" "$code" "$bin/tolvane"
  [ "$took" -le 2000 ] && quick=$((quick + 1))
  [ "$code" -eq 0 ] && ends=$((ends + 1))
  if grep -qiE 'terminate|abort|deadlock|segmentation|core dumped' "$log"; then
    grep -iE 'terminate|abort|deadlock|segmentation|core dumped' "$log" | head -n5
  else
    clean=$((clean + 1))
  fi
done

check "every round's copies were recorded" test "${#copies[@]}" -eq $((rounds * 2))
check "every round's snippet was saved" test "${#saved[@]}" -eq "$rounds"
check "the app ended with status 0 in every round ($ends of $rounds)" test "$ends" -eq "$rounds"
check "within two seconds of the server ($quick of $rounds)" test "$quick" -eq "$rounds"
check "with no abort in its log ($clean of $rounds)" test "$clean" -eq "$rounds"
check "the quit steps ran" grep -qF "LiveShelf.stop" "$log"

# The start after the last round finds everything, and a termination request still ends it.
start_server last && start_app "$scratch/app.last"
for text in "${copies[@]}"; do has_clip "$text" || { found=-1; echo "last start: lost copy '$text'"; }; done
for pair in "${saved[@]}"; do has_snippet "${pair%%|*}" "${pair#*|}" || { found=-1; echo "last start: lost snippet '$pair'"; }; done
check "each next start found every copy and snippet before it" test "$found" -eq "$rounds"
check "no store was moved aside" bash -c "! ls '$data' | grep -q unreadable"
kill -TERM "$app"; wait "$app"; code=$?
explain_end "$log" "$code" "$bin/tolvane"
check "a termination request still ends it with status 0" test "$code" -eq 0

finish
