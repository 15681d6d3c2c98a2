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

LC_ALL=C.UTF-8 FLOATING_DIAG=1 APP_STORE="$scratch/store" \
  "$bin/tolvane-check" --floating-tools --show-floating=worldClock >"$scratch/out" 2>&1 &
pids+=($!)
check "the strip reports its hit regions" wait_for "$scratch/out" "FLOATDIAG worldclock regions=" 30
check "three clocks and three controls take the mouse" grep -qF "FLOATDIAG worldclock regions=9" "$scratch/out"

# time_matches LABEL ZONE: the strip's time for LABEL is the zone's time now or a minute ago,
# with AM and PM while "24-Hour Time" is off (as it is by default).
time_matches() {
  local shown now before
  shown=$(sed -n "s/.*FLOATDIAG worldclock clock label=$1 time=\(.*\)$/\1/p" "$scratch/out" | tail -1)
  now=$(LC_ALL=C TZ=$2 date '+%-I:%M %p')
  before=$(LC_ALL=C TZ=$2 date -d '-1 minute' '+%-I:%M %p')
  [ -n "$shown" ] && { [ "$shown" = "$now" ] || [ "$shown" = "$before" ]; }
}
check "Tokyo shows Tokyo's time" time_matches Tokyo Asia/Tokyo
check "Oslo shows Oslo's time" time_matches Oslo Europe/Oslo
check "Lima shows Lima's time" time_matches Lima America/Lima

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
