#!/usr/bin/env bash
# What the shipping app costs to start and to keep running with no panel shown: time from exec
# until the status bar is viewable, resident memory once started, and CPU time and wake-ups
# (voluntary switches: the times a thread slept and was woken) over 30 s at rest, for the whole
# process. Starts its own Xvfb + openbox and a session bus; one scratch home is made by a first
# unmeasured launch, then RUNS launches are measured and the lowest figure of each is held
# against the targets. Exits non-zero when one is missed.
# Usage: bench/start-rest.sh [build folder, default build/Release] [runs, default 3]
# Targets: ready ≤ 40 ms, resident ≤ 30 MiB, at rest ≤ 0.1 ms CPU/s and ≤ 1 wake-up/s.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
runs=${2:-3}

if [ -z "${START_BENCH_INNER:-}" ]; then
  START_BENCH_INNER=1 exec xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp" \
    dbus-run-session -- "$root/tests/e2e/with-wm.sh" "$0" "$build" "$runs"
fi
source "$root/bench/process-counts.sh"
watch="$build/bench/StartRest/ReadyWatch"
[ -x "$watch" ] || { echo "start-rest: $watch is missing (build the benchmarks)"; exit 2; }

scratch=$(mktemp -d)
app=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; rm -rf "$scratch"' EXIT
export HOME="$scratch/home" TMPDIR="$scratch" XDG_RUNTIME_DIR="$scratch/run" LC_ALL=C.UTF-8
unset APP_STORE CFFIXED_USER_HOME TOLVANE_VERIFY_DATA_DIR QT_QPA_PLATFORM QT_LOGGING_RULES
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# start: runs the app through the watch; sets app and ready (ms, or "never").
start() {
  : >"$scratch/ready"
  "$watch" "Tolvane status bar" 20 "$build/src/App/tolvane" >"$scratch/ready" 2>>"$scratch/err" &
  app=$!
  while ! grep -q '^ready' "$scratch/ready"; do sleep 0.05; done
  ready=$(awk '/^ready/ { print $2 }' "$scratch/ready")
}
stop() {
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=""
}

start
if [ -z "$app" ] || [ "$ready" = never ]; then
  echo "start-rest: the status bar did not show"; cat "$scratch/err"; exit 1
fi
sleep 3
stop

seconds=30
best_ready="" best_rss="" best_cpu="" best_wake=""
for run in $(seq 1 "$runs"); do
  start
  if [ -z "$app" ] || [ "$ready" = never ]; then
    echo "start-rest: run $run: the status bar did not show"; cat "$scratch/err"; exit 1
  fi
  sleep 5 # start-up work settles
  rss=$(awk '/^VmRSS/ { print $2 }' /proc/"$app"/status)
  read -r cpu wake < <(process_counts "$app" "$seconds" "$scratch")
  stop
  awk -v r="$run" -v t="$ready" -v m="$rss" -v c="$cpu" -v w="$wake" -v s="$seconds" 'BEGIN {
    printf "run %d: ready %6.1f ms   resident %5.1f MiB   at rest %7.3f ms CPU/s %6.2f wake-ups/s\n",
      r, t, m / 1024, c / s / 1e6, w / s }'
  head -n 4 "$scratch/threads"
  best_ready=$(awk -v a="$best_ready" -v b="$ready" 'BEGIN { print (a == "" || b < a) ? b : a }')
  best_rss=$(awk -v a="$best_rss" -v b="$rss" 'BEGIN { print (a == "" || b < a) ? b : a }')
  best_cpu=$(awk -v a="$best_cpu" -v b="$cpu" 'BEGIN { print (a == "" || b < a) ? b : a }')
  best_wake=$(awk -v a="$best_wake" -v b="$wake" 'BEGIN { print (a == "" || b < a) ? b : a }')
done

awk -v t="$best_ready" -v m="$best_rss" -v c="$best_cpu" -v w="$best_wake" -v s="$seconds" \
  -v l="$(cut -d' ' -f1-3 /proc/loadavg)" 'BEGIN {
  row("ready", t, "ms", 40, "%.1f")
  row("resident", m / 1024, "MiB", 30, "%.1f")
  row("rest CPU", c / s / 1e6, "ms/s", 0.1, "%.3f")
  row("wake-ups", w / s, "/s", 1, "%.2f")
  printf "load average %s\n", l
  print missed ? "start-rest: a target is missed" : "start-rest: the targets are met"
  exit missed ? 1 : 0 }
  function row(name, value, unit, target, format) {
    ok = value <= target
    if (!ok) missed = 1
    printf "%-9s " format " %s (target %s %s) %s\n", name, value, unit, target, unit, ok ? "met" : "MISSED"
  }'
