#!/usr/bin/env bash
# Keyboard sounds of the real app under Xvfb + openbox: with keyboard sounds "Systemwide" every
# key typed into another app's window plays its sound (the null audio output logs each one),
# a lone Shift stays silent; "Off" and "Tolvane Only" play nothing for that window; once quiet,
# the audio stream closes and the tap and player threads sleep.
set -u
bin=$1
target=$2
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.audio.info=true;com.tolvane.app.inputtap.info=true;com.tolvane.app.launch.debug=true'

# seed STORE MODE: scratch defaults with the keyboard sounds in MODE, the Minimal style.
seed() {
  mkdir -p "$1/Home/.config/Tolvane"
  printf '{"inputSounds.keyboardMode": "%s", "inputSounds.keyboardStyle": "minimal"}\n' "$2" \
    >"$1/Home/.config/Tolvane/com.varnoli.check.json"
}
launch() { # launch STORE LOG
  TOLVANE_AUDIO=null APP_STORE="$1" "$bin/tolvane-check" >/dev/null 2>"$2" &
  pids+=($!)
}
played() { grep -c '^.*played keyboard\.' "$1" 2>/dev/null || true; }

stdbuf -oL "$target" >"$scratch/target" &
pids+=($!)
# The window is looked for on the display itself, not through the program's own "window" line.
target_up() { viewable_window inputsounds-target >/dev/null; }
check "the test window is up" wait_until 30 target_up
window=$(viewable_window inputsounds-target)

got_keys() { grep -q "^keys $1\$" "$scratch/target"; }
# type_all: the ten keys and a lone Shift into the test window, each once the window has the one
# before. The display stamps a press when it handles it, so keys sent on a timer to a busy
# display can share a stamp and be thinned as one; 20 ms after the last was seen, the next is
# always stamped later than that.
type_all() {
  local key count
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  count=$(grep -c '^keys ' "$scratch/target")
  for key in a b Tab space BackSpace Return KP_Enter Delete c d Shift_L; do
    xdotool key "$key"
    count=$((count + 1))
    wait_until 10 got_keys "$count" || return 1
    sleep 0.02
  done
}

seed "$scratch/on" systemwide
launch "$scratch/on" "$scratch/on.err"
app=${pids[-1]}
check "the app listens to the display's key presses" wait_for "$scratch/on.err" "listening for key" 30
type_all
check "the test window got all eleven keys" wait_until 10 got_keys 11
ten_played() { [ "$(played "$scratch/on.err")" = 10 ]; }
check "ten sounds were played" wait_until 10 ten_played
sounds=$(sed -n 's/.*played \(keyboard\.[a-z.]* [a-z]*\).*/\1/p' "$scratch/on.err" | tr '\n' ',')
expected="keyboard.minimal key,keyboard.minimal key,keyboard.minimal wide,keyboard.minimal wide,keyboard.minimal wide,keyboard.minimal return,keyboard.minimal return,keyboard.minimal wide,keyboard.minimal key,keyboard.minimal key,"
check "each key played its own sound (got: $sounds)" test "$sounds" = "$expected"
check "no key is ever named in the log" bash -c "! grep -qiE 'keysym|keycode|BackSpace|KP_Enter' '$scratch/on.err'"

# Quiet for six seconds: the stream is closed, and the threads make no context switch.
check "the audio stream closes when idle" wait_for "$scratch/on.err" "stream closed" 20
switches() { # the context switches of the app's threads named $1
  local total=0
  for task in /proc/"$app"/task/*; do
    if grep -q "^$1" "$task/comm" 2>/dev/null; then
      total=$((total + $(awk '/ctxt_switches/ {s += $2} END {print s}' "$task/status")))
    fi
  done
  echo "$total"
}
threads() { grep -l "^$1" /proc/"$app"/task/*/comm 2>/dev/null | wc -l; }
check "the tap and player threads run" test "$(threads tolvane-tap)" = 1 -a "$(threads com.tolvane.inp)" = 1
# What the close left to do has run once neither thread switched for half a second.
settled() {
  local tap=$(switches tolvane-tap) player=$(switches com.tolvane.inp)
  sleep 0.5
  [ "$(switches tolvane-tap)" = "$tap" ] && [ "$(switches com.tolvane.inp)" = "$player" ]
}
check "the tap and player threads settle" wait_until 20 settled
tap_before=$(switches tolvane-tap)
player_before=$(switches com.tolvane.inp)
sleep 3 # the time is what is tested: neither thread wakes at rest
check "the tap thread slept for 3 s" test "$(switches tolvane-tap)" = "$tap_before"
check "the player thread slept for 3 s" test "$(switches com.tolvane.inp)" = "$player_before"
kill "$app"
wait "$app" 2>/dev/null

for mode in off tolvaneOnly; do
  seed "$scratch/$mode" "$mode"
  launch "$scratch/$mode" "$scratch/$mode.err"
  app=${pids[-1]}
  # The monitor applies the modes on the first turn of the main loop after the launch.
  check "$mode: the app finishes its launch" wait_for "$scratch/$mode.err" "Snapshot.runIfRequested" 30
  before=$(grep -c '^keys ' "$scratch/target")
  type_all
  check "$mode: the test window got the keys" wait_until 10 got_keys $((before + 11))
  sleep 1 # the time is what is tested: a sound for those keys would have played by now
  check "$mode: no sound for another app's keys" test "$(played "$scratch/$mode.err")" = 0
  kill "$app"
  wait "$app" 2>/dev/null
done

finish
