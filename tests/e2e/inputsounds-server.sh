#!/usr/bin/env bash
# Input sounds of the shipping app heard on a real sound server: a private server with a null
# output whose monitor is recorded. Keys typed into another program's window with keyboard
# sounds "Systemwide" and the Keyboard page's "Preview" each sound (peak above 1000) within
# 100 ms of the press, told by the recording's own timing. Without a sound server the Keyboard
# and Mouse pages say in one line that nothing can be heard; with one they do not.
set -u
bin=$1
target=$2
meter=$3
press=$4
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.audio.info=true;com.tolvane.app.inputtap.info=true;com.tolvane.app.launch.debug=true'
export FLOATING_DIAG=1

# The sound server: private to this run, one null output, nothing loaded from the machine's
# own configuration. It must start: a machine set up by scripts/setup has it.
start_sound_server "$scratch/server.err"
server=$sound_server
server_up() { pactl info 2>/dev/null | grep -q '^Default Sink: heard$'; }
if ! wait_until 30 server_up; then
  check "the sound server starts (pulseaudio, from scripts/setup)" false
  tail -5 "$scratch/server.err"
  finish
  exit 1
fi
check "the sound server starts with the null output as default" true

# The output's monitor, recorded and listened to.
parec -d heard.monitor --raw --format=s16le --channels=1 --rate=44100 --latency-msec=5 \
  2>"$scratch/parec.err" | "$meter" 1000 >"$scratch/heard" &
pids+=($!)
check "the output is being recorded" wait_for "$scratch/heard" "recording" 20

stdbuf -oL "$target" >"$scratch/target" &
pids+=($!)
# The window is looked for on the display itself, not through the program's own "window" line.
target_up() { viewable_window inputsounds-target >/dev/null; }
check "the test window is up" wait_until 30 target_up
window=$(viewable_window inputsounds-target)

config="$HOME/.config/Tolvane"
mkdir -p "$config"
# At full volume the quietest of the clips peaks well above the bar (at half, some just pass).
printf '{"inputSounds.keyboardMode": "systemwide", "inputSounds.volume": 1.0}\n' \
  >"$config/com.varnoli.tolvane.json"

sounds() { grep -c '^sound ' "$scratch/heard"; }
# A press is made only once the sound before it has ended, so the first sound the recording
# tells after it was counted is that press's. It is told by its order, not by the recording's
# clock: on a busy machine the null output renders ahead or in bursts, and a sound's reckoned
# start can fall before the press that made it.
# first_since COUNT: "<ms> <peak>" of the first sound after the first COUNT.
first_since() { awk -v n="$1" '$1 == "sound" && ++i > n { print $2, $3; exit }' "$scratch/heard"; }
heard_since() { [ -n "$(first_since "$1")" ]; }
# latency_ok COUNT PRESSED WHAT LIMIT: that sound is loud enough and began at most LIMIT ms
# after PRESSED (milliseconds, the recording's clock).
latency_ok() {
  local at peak
  read -r at peak <<<"$(first_since "$1")"
  shift
  awk -v p="$1" -v a="$at" -v k="$peak" -v w="$2" -v l="$3" 'BEGIN {
    printf "  %s: peak %d, %.1f ms after the press\n", w, k, a - p
    exit !(k > 1000 && a - p <= l) }'
}

"$bin/tolvane" >/dev/null 2>"$scratch/app.err" &
app=$!
pids+=("$app")
check "the app listens to the display's key presses" wait_for "$scratch/app.err" "listening for key" 60
check "the app launched without a sound" test "$(sounds)" = 0

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
typed=0
for key in a b space Return c; do
  before=$(sounds)
  pressed=$("$press" key "$key" | sed -n 's/^pressed //p')
  typed=$((typed + 1))
  got_key() { grep -q "^keys $typed\$" "$scratch/target"; }
  check "the test window got '$key'" wait_until 10 got_key
  if check "'$key' was heard" wait_until 10 heard_since "$before"; then
    if [ "$typed" = 1 ]; then
      # The first press also connects to the server: loud, its delay only told.
      check "'$key' (opening the stream) sounded loud" latency_ok "$before" "$pressed" "$key" 10000
    else
      check "'$key' sounded loud and within 100 ms" latency_ok "$before" "$pressed" "$key" 100
    fi
  fi
done
grep 'com.tolvane.app.audio' "$scratch/app.err" | sed 's/^/  app: /'
kill "$app"
wait "$app" 2>/dev/null

# The Keyboard page, opened from the floating Keyboard's settings control, with a server: no
# note. Its Preview sounds as the keys did. The shipping app opens no tool from its command
# line yet: the check build does, in its own store.
store="$scratch/store"
mkdir -p "$store/Home/.config/Tolvane"
printf '{"inputSounds.volume": 1.0}\n' >"$store/Home/.config/Tolvane/com.varnoli.check.json"
open_tool() { # open_tool TOOL LOG
  APP_STORE="$store" "$bin/tolvane-check" --floating-tools --show-floating="$1" >/dev/null 2>"$2" &
  app=$!
  pids+=("$app")
}
open_tool keyboard "$scratch/app.err"
check "the floating Keyboard shows" wait_for "$scratch/app.err" "FLOATDIAG testframe keyboard.settings {{" 30
read -r sx sy <<<"$(test_frame_centre keyboard.settings "$scratch/app.err")"
xdotool mousemove "${sx:-0}" "${sy:-0}" click 1
check "its settings control opens the Keyboard page" \
  wait_for "$scratch/app.err" "FLOATDIAG testframe keyboard.preview {{" 30
check "with a server the page has no note about the output" \
  bash -c "! grep -q 'FLOATDIAG testframe keyboard.noOutput {{' '$scratch/app.err'"
# The page settles before the click.
preview_still() {
  local a b
  a=$(test_frame keyboard.preview "$scratch/app.err")
  sleep 0.3
  b=$(test_frame keyboard.preview "$scratch/app.err")
  [ -n "$a" ] && [ "$a" = "$b" ]
}
wait_until 10 preview_still
read -r px py <<<"$(test_frame_centre keyboard.preview "$scratch/app.err")"
# The first Preview connects to the server (told only); the second, while the stream is open,
# must sound within 100 ms. The preview's eight sounds take under a second.
for round in opening open; do
  before=$(sounds)
  pressed=$("$press" click "${px:-0}" "${py:-0}" | sed -n 's/^pressed //p')
  if check "Preview ($round) was heard" wait_until 10 heard_since "$before"; then
    if [ "$round" = opening ]; then
      check "Preview (opening the stream) sounded loud" latency_ok "$before" "$pressed" "Preview" 10000
      count=$(sounds)
      quiet() { local c=$count; sleep 0.3; count=$(sounds); [ "$count" = "$c" ]; }
      wait_until 10 quiet
    else
      check "Preview sounded loud and within 100 ms" latency_ok "$before" "$pressed" "Preview" 100
    fi
  fi
done
kill "$app"
wait "$app" 2>/dev/null

# Without a sound server: both pages say so in their one line.
kill "$server"
wait "$server" 2>/dev/null
export PULSE_SERVER="unix:$scratch/no-server"
for tool in keyboard mouse; do
  open_tool "$tool" "$scratch/$tool.err"
  check "$tool: the floating tool shows" wait_for "$scratch/$tool.err" "FLOATDIAG testframe $tool.settings {{" 60
  read -r sx sy <<<"$(test_frame_centre $tool.settings "$scratch/$tool.err")"
  xdotool mousemove "${sx:-0}" "${sy:-0}" click 1
  check "$tool: without a server the page says so" \
    wait_for "$scratch/$tool.err" "FLOATDIAG testframe $tool.noOutput {{" 30
  kill "$app"
  wait "$app" 2>/dev/null
done

finish
