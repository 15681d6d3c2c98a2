#!/usr/bin/env bash
# What a pointer moving over the desktop, outside our panels, costs: CPU time and wake-ups of
# the app (two floating panels shown) and CPU time of the X server, over 10 s of moves along
# the bottom of the screen, about 200 steps a second from one xdotool. The X server's own cost
# for the same moves without Tolvane is measured first and taken off. Starts its own Xvfb +
# openbox; the lowest of RUNS rounds counts.
# Usage: bench/pointer-motion.sh [build folder, default build/Release] [runs, default 3]
# Targets: app ≤ 3 ms CPU/s, X server ≤ 5 ms/s above its cost without Tolvane; exits
# non-zero when one is missed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
runs=${2:-3}

source "$root/bench/own-session.sh"
own_display MOTION_BENCH_INNER "$build" "$runs"
source "$root/bench/process-counts.sh"

own_scratch
mkdir -p "$scratch/store"
server=$(pgrep -f "^Xvfb $DISPLAY( |\$)" | head -n 1)
seconds=10

# One xdotool walks the bottom strip back and forth for the whole time.
steps=()
for _ in $(seq 1 $((seconds * 200 / 130 + 1))); do
  for x in $(seq 100 20 1400) $(seq 1400 -20 100); do
    steps+=(mousemove "$x" 885 sleep 0.005)
  done
done
# during COMMAND...: runs COMMAND while the pointer moves.
during() {
  local mover
  xdotool mousemove 100 885
  sleep 1
  xdotool "${steps[@]}" 2>/dev/null &
  mover=$!
  "$@"
  kill "$mover" 2>/dev/null
  wait "$mover" 2>/dev/null
}
both() {
  process_counts "$app" "$seconds" "$scratch/a" >"$scratch/a/result" &
  process_counts "$server" "$seconds" "$scratch/x" >"$scratch/x/result"
  wait "$!"
}
mkdir -p "$scratch/a" "$scratch/x"

best_app="" best_wake="" best_x=""
for run in $(seq 1 "$runs"); do
  during process_counts "$server" "$seconds" "$scratch/x" >"$scratch/x/result"
  read -r base _ <"$scratch/x/result"
  LC_ALL=C.UTF-8 APP_STORE="$scratch/store" TOLVANE_AUDIO=null \
    "$build/bin/tolvane-check" --floating-tools --show-floating=worldClock,calculator \
    >"$scratch/out" 2>&1 &
  app=$!
  sleep 8 # both panels up, start-up work settled
  if ! kill -0 "$app" 2>/dev/null; then
    echo "pointer-motion: the app did not start"; cat "$scratch/out"; exit 1
  fi
  during both
  read -r a w <"$scratch/a/result"
  read -r x _ <"$scratch/x/result"
  kill "$app"; wait "$app" 2>/dev/null; app=""
  awk -v r="$run" -v a="$a" -v w="$w" -v x="$x" -v b="$base" -v s="$seconds" 'BEGIN {
    printf "run %d: app %7.3f ms CPU/s %6.1f wake-ups/s   X server %7.3f ms/s (%7.3f without Tolvane)\n",
      r, a / s / 1e6, w / s, x / s / 1e6, b / s / 1e6 }'
  head -n 3 "$scratch/a/threads"
  extra=$(awk -v x="$x" -v b="$base" 'BEGIN { print x - b }')
  best_app=$(awk -v a="$best_app" -v b="$a" 'BEGIN { print (a == "" || b < a) ? b : a }')
  best_wake=$(awk -v a="$best_wake" -v b="$w" 'BEGIN { print (a == "" || b < a) ? b : a }')
  best_x=$(awk -v a="$best_x" -v b="$extra" 'BEGIN { print (a == "" || b < a) ? b : a }')
done

awk -v a="$best_app" -v w="$best_wake" -v x="$best_x" -v s="$seconds" \
  -v l="$(cut -d' ' -f1-3 /proc/loadavg)" 'BEGIN {
  app = a / s / 1e6; server = x / s / 1e6
  printf "app       %.3f ms CPU/s (target 3) %s, %.1f wake-ups/s\n", app, app <= 3 ? "met" : "MISSED", w / s
  printf "X server  %.3f ms/s above its own cost (target 5) %s\n", server, server <= 5 ? "met" : "MISSED"
  printf "load average %s\n", l
  ok = app <= 3 && server <= 5
  print ok ? "pointer-motion: the targets are met" : "pointer-motion: a target is missed"
  exit ok ? 0 : 1 }'
