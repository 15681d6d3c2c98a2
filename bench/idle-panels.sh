#!/usr/bin/env bash
# What floating panels cost while they wait: CPU time and wake-ups (the times a thread
# slept and was woken, preemptions not counted) per second, of the app and of the X server,
# first with the pointer still for 20 s, then while it moves for 10 s. Starts its own Xvfb +
# openbox.
# Usage: bench/idle-panels.sh [build folder, default build/Release] [panels, default
# worldClock,calculator; any --show-floating list, e.g. timer]
# Targets with the pointer still: app ≤ 1 ms CPU/s and ≤ 10 wake-ups/s, X server ≤ 1 ms/s;
# exits non-zero when one is missed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)

if [ -z "${IDLE_BENCH_INNER:-}" ]; then
  IDLE_BENCH_INNER=1 exec xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp" \
    "$root/tests/e2e/with-wm.sh" "$0" "$build" "${2:-}"
fi
panels=${2:-worldClock,calculator}

scratch=$(mktemp -d)
trap 'kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/store"

# threads PID: one line per thread, "tid cpu-ns wake-ups" (wake-ups: voluntary switches).
threads() {
  local t
  for t in /proc/"$1"/task/*; do
    echo "${t##*/} $(cut -d' ' -f1 "$t/schedstat" 2>/dev/null || echo 0)" \
      "$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status" 2>/dev/null || echo 0)"
  done
}
# delta BEFORE AFTER: "cpu-ns wake-ups" spent between the two, over the threads that lived
# through both plus new ones (a pool thread that ended takes its counts with it).
delta() {
  awk 'NR == FNR { cpu[$1] = $2; wake[$1] = $3; next }
       { c += $2 - cpu[$1]; w += $3 - wake[$1] } END { print c + 0, w + 0 }' "$1" "$2"
}

LC_ALL=C.UTF-8 APP_STORE="$scratch/store" TOLVANE_AUDIO=null \
  "$build/src/App/tolvane-check" --floating-tools --show-floating="$panels" \
  >"$scratch/out" 2>&1 &
app=$!
# No diagnostics: they cost what is measured. Both panels are up well before the settle ends.
sleep 2
if ! kill -0 "$app" 2>/dev/null; then
  echo "idle-panels: the app did not start"; cat "$scratch/out"; exit 1
fi
server=$(pgrep -f "^Xvfb $DISPLAY( |\$)" | head -n 1)

# measure NAME SECONDS [COMMAND...]: CPU ms/s and wake-ups/s of both over SECONDS, while
# COMMAND (if any) runs.
measure() {
  local name=$1 seconds=$2
  shift 2
  local helper="" a w x y
  threads "$app" >"$scratch/app0"; threads "$server" >"$scratch/x0"
  if [ $# -gt 0 ]; then "$@" & helper=$!; fi
  sleep "$seconds"
  [ -n "$helper" ] && { kill "$helper" 2>/dev/null; wait "$helper" 2>/dev/null; }
  threads "$app" >"$scratch/app1"; threads "$server" >"$scratch/x1"
  read -r a w < <(delta "$scratch/app0" "$scratch/app1")
  read -r x y < <(delta "$scratch/x0" "$scratch/x1")
  awk -v n="$name" -v s="$seconds" -v a="$a" -v w="$w" -v x="$x" -v y="$y" 'BEGIN {
      printf "%-8s app %7.3f ms CPU/s %6.1f wake-ups/s   X server %7.3f ms CPU/s %6.1f wake-ups/s\n",
        n, a / s / 1e6, w / s, x / s / 1e6, y / s }'
  echo "$a $w $x" >"$scratch/$name"
}

# Moves the pointer back and forth across both panels, about 200 steps a second.
wiggle() {
  while :; do
    for x in $(seq 100 20 1400); do xdotool mousemove "$x" 450; sleep 0.005; done
  done
}

xdotool mousemove 5 890
sleep 8 # let start-up work settle
measure still 20
measure moving 10 wiggle

read -r a w x <"$scratch/still"
awk -v a="$a" -v w="$w" -v x="$x" 'BEGIN {
  ok = (a / 20 / 1e6 <= 1) && (w / 20 <= 10) && (x / 20 / 1e6 <= 1)
  print ok ? "idle-panels: the still-pointer targets are met" : "idle-panels: a still-pointer target is missed"
  exit ok ? 0 : 1 }'
