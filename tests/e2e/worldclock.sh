#!/usr/bin/env bash
# The floating world clock of the real executable under Xvfb + openbox: three cities from a
# scratch store, each clock's label and time as the strip reports them, and its hit regions.
set -u
bin=$1
pixels=${2:-}
source "$(dirname "$0")/lib.sh"

mkdir -p "$scratch/store"
cat >"$scratch/store/WorldClock.json" <<'JSON'
{"zones":[{"timeZoneIdentifier":"Asia/Tokyo","label":"Tokyo"},{"timeZoneIdentifier":"Europe/Oslo","label":"Oslo"},{"timeZoneIdentifier":"America/Lima","label":"Lima"}]}
JSON

# time_matches LABEL ZONE FORMAT: the strip's time for LABEL is the zone's time now or a minute
# ago, written as date(1) writes FORMAT.
time_matches() {
  local shown now before
  shown=$(sed -n "s/.*FLOATDIAG worldclock clock label=$1 time=\(.*\)$/\1/p" "$scratch/out" | tail -1)
  now=$(LC_ALL=C TZ=$2 date "+$3")
  before=$(LC_ALL=C TZ=$2 date -d '-1 minute' "+$3")
  [ -n "$shown" ] && { [ "$shown" = "$now" ] || [ "$shown" = "$before" ]; }
}

# With "24-Hour Time" off (as it is by default) the clocks keep the locale's own habit: AM and
# PM in US English, the hours to 23 in British English.
for run in "en_US.UTF-8 %-I:%M %p" "en_GB.UTF-8 %H:%M"; do
  read -r locale format <<<"$run"
  : >"$scratch/out"
  LANG=$locale LC_ALL=$locale FLOATING_DIAG=1 APP_STORE="$scratch/store" \
    "$bin/tolvane-check" --floating-tools --show-floating=worldClock >"$scratch/out" 2>&1 &
  app=$!
  pids+=($app)
  check "$locale: the strip reports its hit regions" wait_for "$scratch/out" "FLOATDIAG worldclock regions=" 30
  check "$locale: three clocks and three controls take the mouse" \
    grep -qF "FLOATDIAG worldclock regions=9" "$scratch/out"
  check "$locale: Tokyo shows Tokyo's time" time_matches Tokyo Asia/Tokyo "$format"
  check "$locale: Oslo shows Oslo's time" time_matches Oslo Europe/Oslo "$format"
  check "$locale: Lima shows Lima's time" time_matches Lima America/Lima "$format"
  [ "$locale" = en_GB.UTF-8 ] && break # the strip stays for its picture
  kill "$app"
  wait "$app" 2>/dev/null
done

# The strip draws its clocks; with TOLVANE_RENDER_DOCS its picture is the README's.
if [ -n "$pixels" ]; then
  strip=$(xwininfo -root -tree 2>/dev/null | grep -F '"World Clock"' | awk '{print $1}' | head -n1)
  saved=""
  [ -n "${TOLVANE_RENDER_DOCS:-}" ] && saved="$(cd "$(dirname "$0")/../.." && pwd)/docs/world-clock.png"
  inked=$("$pixels" "${strip:-0}" $saved | awk '/^INKED/ {print $2}')
  echo "strip pixels that differ from its background: ${inked:-none}"
  check "the strip draws its clocks" test "${inked:-0}" -gt 2000
fi

finish
