#!/usr/bin/env bash
# What the shipping app costs to start and to keep running with no panel shown: time from exec
# until the status bar is viewable, resident memory once started, and CPU time and wake-ups
# (voluntary switches: the times a thread slept and was woken) over two minutes at rest, for the whole
# process. Starts its own Xvfb + openbox and a session bus; one scratch home is made by a first
# unmeasured launch, then RUNS launches are measured and the lowest figure of each is held
# against the targets. Exits non-zero when one is missed. Given the build folder of an earlier
# release as well, each run starts that one right after this one, in a scratch home of its own,
# and its figures are printed beside (the targets hold for this build only): on a shared machine
# only figures taken side by side compare.
# Each run prints, beside its totals, every thread that ran or woke at rest, by name and id.
# Usage: bench/start-rest.sh [build folder, default build/Release] [runs, default 3]
#                            [build folder of an earlier release]
# With REST_PEER set to the command line of another resident program (a clipboard manager,
# say), each run also measures that program's rest the same way, in a scratch home of its own,
# and its lowest figures are printed beside this build's.
# Every scratch home has the welcome setup marked as seen, so the rest measured is the app's,
# not the welcome's demos.
# Targets: ready ≤ 40 ms, the bar's first pixel (painted) ≤ 40 ms, resident ≤ 30 MiB, at rest
# ≤ 2 ms CPU and ≤ 3 wake-ups per 30 s.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
runs=${2:-3}
before=""
[ -n "${3:-}" ] && before=$(cd "$3" && pwd)

source "$root/bench/own-session.sh"
own_session START_BENCH_INNER "$build" "$runs" ${before:+"$before"}
source "$root/bench/process-counts.sh"
watch="$build/bench/StartRest/ReadyWatch"
[ -x "$watch" ] || { echo "start-rest: $watch is missing (build the benchmarks)"; exit 2; }
[ -z "$before" ] || [ -x "$before/bin/tolvane" ] ||
  { echo "start-rest: $before/bin/tolvane is missing"; exit 2; }

own_scratch
mkdir -p "$scratch/home" "$scratch/home-before"
for home in "$scratch/home" "$scratch/home-before"; do
  mkdir -p "$home/.config/Tolvane"
  printf '{"onboarding.welcome.status": "completed"}\n' >"$home/.config/Tolvane/com.varnoli.tolvane.json"
done

# start BUILD HOME: runs that build's app through the watch; sets app and ready (ms, or "never").
start() {
  : >"$scratch/ready"
  HOME="$2" "$watch" "Tolvane status bar" 20 "$1/bin/tolvane" >"$scratch/ready" \
    2>>"$scratch/err" &
  app=$!
  while ! grep -q '^ready' "$scratch/ready"; do sleep 0.05; done
  ready=$(awk '/^ready/ { print $2 }' "$scratch/ready")
  # The first drawn pixel of the bar follows within a few seconds at most (or never).
  local deadline=$((SECONDS + 10))
  while ! grep -q '^painted' "$scratch/ready" && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
  painted=$(awk '/^painted/ { print $2 }' "$scratch/ready")
  painted=${painted:-never}
}
stop() {
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=""
}

# Each build makes its scratch home in a first launch that is not measured.
for pair in "$build:$scratch/home" ${before:+"$before:$scratch/home-before"}; do
  start "${pair%%:*}" "${pair#*:}"
  if [ -z "$app" ] || [ "$ready" = never ]; then
    echo "start-rest: the status bar did not show"; cat "$scratch/err"; exit 1
  fi
  sleep 3
  stop
done

# Two minutes, so that the work done once a minute where it still is (the calendar's read of a
# folder it cannot follow, the storage check of a full disk, the share's listing on a network
# file system) and the network library's close of a kept connection fall inside; the targets are
# per 30 s.
seconds=${REST_SECONDS:-120}
# measure BUILD HOME LABEL: one run; sets ready, rss, cpu and wake and prints them.
measure() {
  start "$1" "$2"
  if [ -z "$app" ] || [ "$ready" = never ]; then
    echo "start-rest: run $run ($3): the status bar did not show"; cat "$scratch/err"; exit 1
  fi
  # Start-up work settles: the syncs' first passes come 5 s after the launch, and each newly
  # watched folder gets one more look 5 s later; the rest measured begins after them.
  sleep 20
  rss=$(awk '/^VmRSS/ { print $2 }' /proc/"$app"/status)
  read -r cpu wake < <(process_counts "$app" "$seconds" "$scratch")
  stop
  awk -v r="$run" -v l="$3" -v t="$ready" -v m="$rss" -v c="$cpu" -v w="$wake" -v s="$seconds" \
    -v p="$painted" 'BEGIN { printf "run %d%s: ready %6.1f ms   painted %6s ms   resident %5.1f MiB   at rest %7.3f ms CPU %4d wake-ups per %d s\n",
      r, l, t, p, m / 1024, c / 1e6, w, s }'
  # Every thread that ran or woke at rest (name/thread id), then their sum.
  if [ -s "$scratch/threads" ]; then cat "$scratch/threads"; else echo "  (no thread ran or woke)"; fi
  awk -v c="$cpu" -v w="$wake" 'BEGIN { printf "  %-24s %8.3f ms CPU %5d wake-ups\n", "all threads", c / 1e6, w }'
}
# measure_peer: one run of REST_PEER; sets rss, cpu and wake and prints them.
measure_peer() {
  mkdir -p "$scratch/home-peer"
  # shellcheck disable=SC2086 # the command line is split into its words on purpose
  HOME="$scratch/home-peer" $REST_PEER >/dev/null 2>>"$scratch/err" &
  app=$!
  sleep 20
  kill -0 "$app" 2>/dev/null || { echo "start-rest: $REST_PEER ended at once"; exit 1; }
  rss=$(awk '/^VmRSS/ { print $2 }' /proc/"$app"/status)
  read -r cpu wake < <(process_counts "$app" "$seconds" "$scratch")
  stop
  awk -v r="$run" -v m="$rss" -v c="$cpu" -v w="$wake" -v s="$seconds" \
    'BEGIN { printf "run %d (peer):               resident %5.1f MiB   at rest %7.3f ms CPU %4d wake-ups per %d s\n",
      r, m / 1024, c / 1e6, w, s }'
  if [ -s "$scratch/threads" ]; then cat "$scratch/threads"; else echo "  (no thread ran or woke)"; fi
}
lowest() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }

best_ready="" best_painted="" best_rss="" best_cpu="" best_wake=""
# "never" stands above every figure.
lowest_painted() { if [ "$2" = never ]; then echo "${1:-never}"; elif [ -z "$1" ] || [ "$1" = never ]; then echo "$2"; else lowest "$1" "$2"; fi; }
before_ready="" before_rss="" before_cpu="" before_wake=""
peer_rss="" peer_cpu="" peer_wake=""
for run in $(seq 1 "$runs"); do
  measure "$build" "$scratch/home" ""
  best_ready=$(lowest "$best_ready" "$ready")
  best_painted=$(lowest_painted "$best_painted" "$painted")
  best_rss=$(lowest "$best_rss" "$rss")
  best_cpu=$(lowest "$best_cpu" "$cpu")
  best_wake=$(lowest "$best_wake" "$wake")
  if [ -n "${REST_PEER:-}" ]; then
    measure_peer
    peer_rss=$(lowest "$peer_rss" "$rss")
    peer_cpu=$(lowest "$peer_cpu" "$cpu")
    peer_wake=$(lowest "$peer_wake" "$wake")
  fi
  [ -n "$before" ] || continue
  measure "$before" "$scratch/home-before" " (before)"
  before_ready=$(lowest "$before_ready" "$ready")
  before_rss=$(lowest "$before_rss" "$rss")
  before_cpu=$(lowest "$before_cpu" "$cpu")
  before_wake=$(lowest "$before_wake" "$wake")
done

if [ -n "$before" ]; then
  awk -v t="$before_ready" -v m="$before_rss" -v c="$before_cpu" -v w="$before_wake" \
    -v s="$seconds" 'BEGIN {
    printf "before: ready %.1f ms, resident %.1f MiB, at rest %.3f ms CPU and %d wake-ups per %d s\n",
      t, m / 1024, c / 1e6, w, s }'
fi

if [ -n "${REST_PEER:-}" ]; then
  awk -v m="$peer_rss" -v c="$peer_cpu" -v w="$peer_wake" -v s="$seconds" -v n="$REST_PEER" \
    -v mc="$best_cpu" -v mw="$best_wake" 'BEGIN {
    printf "per 30 s at rest, lowest of the runs: this build %.3f ms CPU and %.1f wake-ups; %s %.3f ms CPU and %.1f wake-ups (resident %.1f MiB)\n",
      mc / 1e6 * 30 / s, mw * 30 / s, n, c / 1e6 * 30 / s, w * 30 / s, m / 1024 }'
fi

awk -v t="$best_ready" -v p="$best_painted" -v m="$best_rss" -v c="$best_cpu" -v w="$best_wake" -v s="$seconds" \
  -v l="$(cut -d' ' -f1-3 /proc/loadavg)" 'BEGIN {
  row("ready", t, "ms", 40, "%.1f")
  # The bar is never mapped blank: its first pixel comes with its map, within the same target.
  if (p == "never") { printf "%-9s never (target 40 ms) MISSED\n", "painted"; missed = 1 }
  else row("painted", p, "ms", 40, "%.1f")
  row("resident", m / 1024, "MiB", 30, "%.1f")
  row("rest CPU", c / 1e6 * 30 / s, "ms per 30 s", 2, "%.3f")
  row("wake-ups", w * 30 / s, "per 30 s", 3, "%.1f")
  printf "load average %s\n", l
  print missed ? "start-rest: a target is missed" : "start-rest: the targets are met"
  exit missed ? 1 : 0 }
  function row(name, value, unit, target, format) {
    ok = value <= target
    if (!ok) missed = 1
    printf "%-9s " format " %s (target %s %s) %s\n", name, value, unit, target, unit, ok ? "met" : "MISSED"
  }'
