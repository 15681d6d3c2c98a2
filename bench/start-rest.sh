#!/usr/bin/env bash
# What the shipping app costs to start and to keep running with no panel shown: time from exec
# until the status bar is viewable, resident memory once started, and CPU time and wake-ups
# (voluntary switches: the times a thread slept and was woken) over two minutes at rest, for the whole
# process. Starts its own Xvfb + openbox and a session bus; one scratch home is made by a first
# unmeasured launch, then RUNS launches are measured and the median figure of each (printed
# with the lowest and highest of the runs) is held against the targets. Exits non-zero when
# one is missed. Given the build folder of an earlier release as well, each run starts that one
# right after this one, in a scratch home of its own, and its figures are printed beside (the
# targets hold for this build only): on a shared machine only figures taken side by side
# compare.
# Each run prints, beside its totals, every thread that ran or woke at rest, by name and id.
# Usage: bench/start-rest.sh [build folder, default build/Release] [runs, default 3]
#                            [build folder of an earlier release]
# With REST_PEER set to the command line of another resident program (a clipboard manager,
# say), each run also measures that program's rest the same way, in a scratch home of its own,
# and its medians (with their ranges) are printed beside this build's.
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
# Each figure of each run, one file per figure and build: "this", "before" and "peer".
figures="$scratch/figures"
mkdir -p "$figures"
keep() { echo "$3" >>"$figures/$1.$2"; }
keep_run() { keep "$1" ready "$ready"; keep "$1" painted "$painted"; keep "$1" rss "$rss"
  keep "$1" cpu "$cpu"; keep "$1" wake "$wake"; }
# spread BUILD FIGURE [SCALE]: the median, lowest and highest of the runs, each divided by
# SCALE; "never" counts above every figure (a median of "never" is printed as such).
spread() {
  sed 's/^never$/1e18/' "$figures/$1.$2" | sort -g | awk -v s="${3:-1}" '
    function shown(x) { return x >= 1e18 ? "never" : x / s }
    { v[++n] = $1 }
    END { print shown(n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2), shown(v[1]), shown(v[n]) }'
}
for run in $(seq 1 "$runs"); do
  measure "$build" "$scratch/home" ""
  keep_run this
  if [ -n "${REST_PEER:-}" ]; then
    measure_peer
    keep peer rss "$rss"; keep peer cpu "$cpu"; keep peer wake "$wake"
  fi
  [ -n "$before" ] || continue
  measure "$before" "$scratch/home-before" " (before)"
  keep_run before
done

# One table: each figure's median (lowest–highest) over the runs, per build, in the same run.
builds="this ${before:+before} ${REST_PEER:+peer}"
echo "medians (lowest–highest) over $runs runs; at rest per 30 s"
printf '%-10s %-24s %-24s %-22s %-24s %-22s\n' "" "ready ms" "painted ms" "resident MiB" \
  "rest CPU ms" "wake-ups"
for b in $builds; do
  cells=()
  for f in ready painted; do
    if [ -f "$figures/$b.$f" ]; then
      read -r m lo hi < <(spread "$b" "$f")
      cells+=("$(awk -v m="$m" -v l="$lo" -v h="$hi" 'BEGIN { printf (m == "never" ? "%s" : "%.1f"), m; printf (l == "never" ? " (%s" : " (%.1f"), l; printf (h == "never" ? "-%s)" : "-%.1f)"), h }')")
    else
      cells+=("-")
    fi
  done
  read -r m lo hi < <(spread "$b" rss 1024)
  cells+=("$(printf '%.1f (%.1f-%.1f)' "$m" "$lo" "$hi")")
  read -r m lo hi < <(spread "$b" cpu "$(awk -v s="$seconds" 'BEGIN { print 1e6 * s / 30 }')")
  cells+=("$(printf '%.3f (%.3f-%.3f)' "$m" "$lo" "$hi")")
  read -r m lo hi < <(spread "$b" wake "$(awk -v s="$seconds" 'BEGIN { print s / 30 }')")
  cells+=("$(printf '%.1f (%.1f-%.1f)' "$m" "$lo" "$hi")")
  label=$b
  [ "$b" = peer ] && label="peer"
  printf '%-10s %-24s %-24s %-22s %-24s %-22s\n' "$label" "${cells[@]}"
done
[ -n "${REST_PEER:-}" ] && echo "peer: $REST_PEER"

read -r best_ready _ < <(spread this ready)
read -r best_painted _ < <(spread this painted)
read -r best_rss _ < <(spread this rss)
read -r best_cpu _ < <(spread this cpu)
read -r best_wake _ < <(spread this wake)
awk -v t="$best_ready" -v p="$best_painted" -v m="$best_rss" -v c="$best_cpu" -v w="$best_wake" -v s="$seconds" \
  -v l="$(cut -d' ' -f1-3 /proc/loadavg)" 'BEGIN {
  row("ready", t, "ms", 40, "%.1f")
  # The bar is never mapped blank: its first pixel comes with its map, within the same target.
  if (p == "never") { printf "%-9s median never (target 40 ms) MISSED\n", "painted"; missed = 1 }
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
    printf "%-9s median " format " %s (target %s %s) %s\n", name, value, unit, target, unit, ok ? "met" : "MISSED"
  }'
