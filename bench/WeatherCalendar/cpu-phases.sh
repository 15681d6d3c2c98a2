#!/usr/bin/env bash
# What the weather-and-calendar panel costs at rest, phase by phase: runs the self-check key
# "wccpu" in a scratch store and home and, after each "FLOATTEST CPU <phase>" line, measures the
# app's CPU time and wake-ups (the times a thread slept and was woken, preemptions not
# counted) per second over the quiet window that follows. One row per phase. Starts its own
# Xvfb + openbox.
# Usage: bench/WeatherCalendar/cpu-phases.sh [build folder, default build/Release]
# WCCPU_SECONDS (default 18, at most the 22 s a phase lasts) sets the window.
# Target: wc-closed (four other tools open and idle, the panel closed) ≤ 1 ms CPU/s and ≤ 10
# wake-ups/s; exits non-zero when it is missed. The other rows are reported only.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
if [ -z "${WCCPU_BENCH_INNER:-}" ]; then
  WCCPU_BENCH_INNER=1 exec xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp" \
    "$root/tests/e2e/with-wm.sh" dbus-run-session -- "$0" "$build"
fi
window=${WCCPU_SECONDS:-18}
scratch=$(mktemp -d)
app=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; wait 2>/dev/null; rm -rf "$scratch"' EXIT

# snapshot PID: "cpu-ns wake-ups" summed over the process's threads, as bench/idle-panels.sh
# reads them (schedstat run time; voluntary context switches).
snapshot() {
  local t cpu name value c=0 w=0
  for t in /proc/"$1"/task/*; do
    read -r cpu _ 2>/dev/null <"$t/schedstat" || continue
    while read -r name value; do
      [ "$name" = voluntary_ctxt_switches: ] && { w=$((w + value)); break; }
    done 2>/dev/null <"$t/status"
    c=$((c + cpu))
  done
  echo "$c $w $EPOCHREALTIME"
}

# measure PHASE: one row "PHASE ms/s wake-ups/s" over the window.
measure() {
  local c0 w0 t0 c1 w1 t1
  read -r c0 w0 t0 < <(snapshot "$app")
  sleep "$window"
  read -r c1 w1 t1 < <(snapshot "$app")
  awk -v p="$1" -v c="$((c1 - c0))" -v w="$((w1 - w0))" -v t0="$t0" -v t1="$t1" 'BEGIN {
    s = t1 - t0; printf "%-14s %8.3f ms/s %8.1f wake-ups/s\n", p, c / s / 1e6, w / s }' |
    tee -a "$scratch/rows"
}

mkdir -p "$scratch/store" "$scratch/home"
# The panel shows its hours only for a place.
printf '{"manualCityName":"London","manualCity":{"name":"London","displayName":"London, United Kingdom","latitude":51.51,"longitude":-0.13,"timeZoneIdentifier":"Europe/London"},"forecastTimeZoneIdentifier":"Europe/London"}\n' \
  >"$scratch/store/Weather.json"
APP_STORE="$scratch/store" CFFIXED_USER_HOME="$scratch/home" LC_ALL=C.UTF-8 TOLVANE_AUDIO=null \
  "$build/bin/tolvane-dev" --floating-selftest --floating-selftest-only=wccpu \
  >"$scratch/out" 2>"$scratch/err" &
app=$!
# A thread measured while the app prints would count the print: each phase waits for its
# line, then measures the quiet that follows.
seen=0
while kill -0 "$app" 2>/dev/null; do
  phases=$(grep -c '^FLOATTEST CPU ' "$scratch/out" 2>/dev/null)
  if [ "${phases:-0}" -gt "$seen" ]; then
    seen=$((seen + 1))
    measure "$(grep '^FLOATTEST CPU ' "$scratch/out" | sed -n "${seen}s/^FLOATTEST CPU //p")"
  fi
  grep -q '^FLOATTEST DONE' "$scratch/out" && break
  sleep 0.1
done
wait "$app"
status=$?
[ "$status" -eq 0 ] || { echo "the run ended with $status:"; grep -E 'FAIL|DONE' "$scratch/out"; exit 1; }
awk '$1 == "wc-closed" { ok = ($2 <= 1.0 && $4 <= 10.0) } END { if (!ok) { print "wc-closed misses 1 ms/s and 10 wake-ups/s"; exit 1 } }' \
  "$scratch/rows"
