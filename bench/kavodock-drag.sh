#!/usr/bin/env bash
# How fast the floating dock answers a real drag: from the moment another X client starts a drag
# (just before it takes the drag selection) to the dock's window on screen, over ROUNDS drags
# with the real pointer. Each drag ends back on its source, so the dock holds nothing and goes
# away before the next one. Runs the shipping `tolvane` in a scratch home with "FLOATING_DIAG"
# (the dock stamps its window's exposure on the monotonic clock); starts its own Xvfb + openbox.
# Usage: bench/kavodock-drag.sh [build folder, default build/Release] [rounds, default 15]
# Target: median ≤ 50 ms; exits non-zero when it is missed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
rounds=${2:-15}

source "$root/bench/own-session.sh"
own_display DOCK_BENCH_INNER "$build" "$rounds"

own_scratch
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$scratch"' EXIT
export HOME="$scratch/home"
mkdir -p "$HOME"

# until_holds SECONDS COMMAND...: polls until COMMAND holds.
until_holds() {
  local deadline=$((SECONDS + $1))
  shift
  while [ $SECONDS -lt $deadline ]; do "$@" && return 0; sleep 0.02; done
  return 1
}
count() { grep -c -- "$2" "$1" 2>/dev/null; }
at_least() { [ "$(count "$1" "$2")" -ge "$3" ]; }
dock_gone() { ! xwininfo -name "Kavo Dock" 2>/dev/null | grep -q IsViewable; }

fixture="$scratch/Bench file.txt"
printf 'bench\n' >"$fixture"
QT_LOGGING_RULES='com.tolvane.app.kavodock.info=true' FLOATING_DIAG=1 \
  "$build/bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
until_holds 30 grep -qsF "drag monitor started (enabled: true)" "$scratch/err" ||
  { echo "kavodock-drag: the dock did not start"; exit 1; }
"$build/tests/e2e/E2EDragSource" "$fixture" "Bench Source" >"$scratch/source" 2>/dev/null &
pids+=($!)
until_holds 20 grep -qsx READY "$scratch/source" || { echo "kavodock-drag: no drag source"; exit 1; }
until_holds 10 bash -c "xwininfo -name 'Bench Source' 2>/dev/null | grep -q IsViewable" ||
  { echo "kavodock-drag: the drag source is not shown"; exit 1; }
read -r sx sy <<<"$(xdotool search --name '^Bench Source$' getwindowgeometry --shell |
  awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x+120, y+80}')"

latencies=()
for i in $(seq 1 "$rounds"); do
  xdotool mousemove "$sx" "$sy" mousedown 1 mousemove $((sx + 6)) $((sy + 2)) mousemove $((sx + 12)) $((sy + 4))
  if ! until_holds 10 at_least "$scratch/err" "FLOATDIAG dock.exposed" "$i" ||
    ! until_holds 10 at_least "$scratch/source" "^DRAG ms=" "$i"; then
    xdotool mouseup 1
    echo "kavodock-drag: round $i: the dock did not come up"
    exit 1
  fi
  start=$(grep "^DRAG ms=" "$scratch/source" | sed -n "${i}p" | cut -d= -f2)
  shown=$(grep -o "FLOATDIAG dock.exposed ms=[0-9]*" "$scratch/err" | sed -n "${i}p" | cut -d= -f2)
  latencies+=($((shown - start)))
  # Back onto the source: nothing is dropped on the dock, which then goes away.
  xdotool mousemove "$sx" "$sy" mouseup 1
  until_holds 10 at_least "$scratch/source" "^DROPPED" "$i" &&
    until_holds 10 dock_gone || { echo "kavodock-drag: round $i: the dock stayed up"; exit 1; }
done

sorted=$(printf '%s\n' "${latencies[@]}" | sort -n)
median=$(printf '%s\n' "$sorted" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
echo "kavodock-drag: drag start to the dock on screen, ms: $(echo $sorted | tr '\n' ' ')"
echo "kavodock-drag: median ${median} ms (target ≤ 50 ms), min $(echo "$sorted" | head -n1), max $(echo "$sorted" | tail -n1)"
awk -v m="$median" 'BEGIN { exit !(m <= 50) }'
