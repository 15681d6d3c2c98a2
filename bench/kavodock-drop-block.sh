#!/usr/bin/env bash
# How long a drop onto the floating dock holds the app's main loop: the longest wait for an
# answer to a window manager's ping (sent every 10 ms to the app's status bar) from just before
# the drop until the dock has refused or taken it, for a drop from a source that never answers
# and for a 20 MB text. Runs the shipping `tolvane` in a scratch home; starts its own Xvfb +
# openbox and drags with the real pointer.
# Usage: bench/kavodock-drop-block.sh [build folder, default build/Release]
# Target: ≤ 100 ms for each drop; exits non-zero when it is missed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)

source "$root/bench/own-session.sh"
own_display DROP_BENCH_INNER "$build"

own_scratch
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$scratch"' EXIT
export HOME="$scratch/home"
mkdir -p "$HOME"
source "$root/tests/e2e/drag.sh"

until_holds() {
  local deadline=$((SECONDS + $1))
  shift
  while [ $SECONDS -lt $deadline ]; do "$@" && return 0; sleep 0.02; done
  return 1
}
log="$scratch/err"
lines() { wc -l <"$log"; }
ended_since() { tail -n +$(($1 + 1)) "$log" | grep -qE "drop: refused|FLOATDIAG testframe dock.card.0 \{\{"; }

QT_LOGGING_RULES='com.tolvane.app.kavodock.info=true' FLOATING_DIAG=1 \
  "$build/bin/tolvane" >/dev/null 2>"$log" &
pids+=($!)
until_holds 30 grep -qsF "drag monitor started (enabled: true)" "$log" ||
  { echo "kavodock-drop-block: the dock did not start"; exit 1; }
bar=""
until_holds 10 bash -c "xwininfo -root -tree | grep -qF '\"Tolvane status bar\"'"
bar=$(xwininfo -root -tree | grep -F '"Tolvane status bar"' | awk '{print $1}' | head -n1)

# drop NAME SOURCE-ARGUMENTS...: one drag from a source started with those arguments onto the
# dock; prints the longest ping wait while the drop is handled.
drop() {
  local name=$1 source_pid mark ping_pid sx sy cx cy longest
  shift
  "$build/tests/e2e/E2EDragSource" "$@" "Bench Source" >"$scratch/source" 2>/dev/null &
  source_pid=$!
  pids+=($source_pid)
  until_holds 20 grep -qsx READY "$scratch/source" &&
    until_holds 10 bash -c "xwininfo -name 'Bench Source' 2>/dev/null | grep -q IsViewable" ||
    { echo "kavodock-drop-block: no drag source"; exit 1; }
  read -r sx sy <<<"$(window_point "Bench Source" 120 80)"
  mark=$(lines)
  xdotool mousemove "$sx" "$sy" mousedown 1
  glide $((sx + 40)) $((sy + 10))
  until_holds 10 bash -c "tail -n +$((mark + 1)) '$log' | grep -qF 'drag started: showing Kavo Dock'"
  until_holds 10 bash -c "xwininfo -name 'Kavo Dock' 2>/dev/null | grep -q IsViewable"
  sleep 0.5 # the dock glides in; the pointer meets it where it stands
  read -r cx cy <<<"$(dock_zone)"
  glide "$cx" "$cy"
  mark=$(lines)
  "$build/tests/e2e/e2e-window-ping" "$bar" 40 >"$scratch/ping" &
  ping_pid=$!
  sleep 0.2 # the pings run before the drop
  xdotool mouseup 1
  until_holds 40 ended_since "$mark" || echo "kavodock-drop-block: $name: the drop never ended"
  sleep 0.5 # the pings a held loop left waiting are answered once it turns again
  kill "$ping_pid" 2>/dev/null
  wait "$ping_pid" 2>/dev/null
  longest=$(grep -o "PONG ms=[0-9]*" "$scratch/ping" | cut -d= -f2 | sort -n | tail -n1)
  kill "$source_pid" 2>/dev/null
  wait "$source_pid" 2>/dev/null
  echo "${longest:-none}"
}

printf 'unused\n' >"$scratch/unused.txt"
python3 -c 'import sys; sys.stdout.write("word " * 4000000)' >"$scratch/long.txt"
status=0
for run in "mute source:--mute $scratch/unused.txt" "20 MB text:--text $scratch/long.txt"; do
  name=${run%%:*}
  read -r -a arguments <<<"${run#*:}"
  longest=$(drop "$name" "${arguments[@]}" | tail -n1)
  echo "kavodock-drop-block: $name: longest main-loop wait ${longest} ms (target ≤ 100 ms)"
  [ "$longest" != none ] && [ "$longest" -le 100 ] || status=1
done
exit $status
