#!/usr/bin/env bash
# What sync costs at rest: the shipping app with sync on, once with 100 texts and 20 pictures
# of 2 MB in its clipboard history, once with five GIF snippets of 4 MB, each measured for 30 s
# after its first publish settled: CPU of the main thread and of all threads (per second and
# per 5 s poll), wake-ups of all threads per second, and bytes the app wrote (write calls) and
# the sync folder's entries that changed. Starts its own Xvfb + openbox.
# Usage: bench/idle-sync.sh [build folder, default build/Release]
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)

source "$root/bench/own-session.sh"
own_display IDLE_BENCH_INNER "$build"
bin="$build/bin"
source "$root/bench/process-counts.sh"

# run NAME SEED-COMMAND...: one data set in a fresh home.
run() {
  local name=$1
  shift
  scratch=$(mktemp -d)
  source "$root/tests/e2e/idle-sync-world.sh"
  start_app "$scratch/first"
  for _ in $(seq 1 300); do
    has_table "$store" clip_items && has_table "$home/.local/share/Tolvane/KavoList.store" kavo_items && break
    sleep 0.1
  done
  kill "$app"; wait "$app" 2>/dev/null
  "$@"
  start_app "$scratch/out"
  # The first publish writes everything; then its own writes settle.
  settled 12 || echo "$name: the folder did not settle"
  local before main0 io0 main1 io1 all wakes
  before=$(snapshot)
  main0=$(cut -d' ' -f1 /proc/"$app"/task/"$app"/schedstat)
  io0=$(awk '/^wchar/ { print $2 }' /proc/"$app"/io)
  read -r all wakes < <(process_counts "$app" 30 "$scratch")
  main1=$(cut -d' ' -f1 /proc/"$app"/task/"$app"/schedstat)
  io1=$(awk '/^wchar/ { print $2 }' /proc/"$app"/io)
  local changed
  changed=$(diff <(echo "$before") <(snapshot) | grep -c '^>')
  awk -v n="$name" -v m=$((main1 - main0)) -v a="$all" -v w="$wakes" \
    -v b=$((io1 - io0)) -v c="$changed" 'BEGIN {
      printf "%-10s main %6.3f ms CPU/s (%6.3f ms/poll)  all %6.3f ms CPU/s (%6.3f ms/poll)  %5.1f wake-ups/s  %d bytes written  %d folder entries changed\n",
        n, m / 30 / 1e6, m / 6 / 1e6, a / 30 / 1e6, a / 6 / 1e6, w / 30, b, c }'
  kill "$app"; wait "$app" 2>/dev/null
  rm -rf "$scratch"
}

run clipboard seed_history 100 20 2
run kavolist seed_snippets 5 4
