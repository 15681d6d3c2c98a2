#!/usr/bin/env bash
# The self-check runner's "weathercalendar" key on the eve of a clock change: the development
# build's clock starts at 10:00 on 7 March 2026 in Toronto (New York's rules; New York itself is
# a default World Clock city), so tomorrow has 23 hours and no 2 AM. Every check passes, with
# the same PASS names as on any other day; with the broken fixtures the design review an hour
# late on that short day fails the run, as do the other broken fixtures of the key.
set -u
bin=$1
server=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
source "$(dirname "$0")/selfcheck/services.sh"
export TZ=America/Toronto

# dst_run NAME: the key's run NAME on the fixed clock; its output in $scratch/NAME.out, its
# errors in $scratch/NAME.err; gives its status.
dst_run() {
  mkdir -p "$scratch/$1/home"
  APP_STORE="$scratch/$1/store" CFFIXED_USER_HOME="$scratch/$1/home" \
    LC_ALL=C.UTF-8 TOLVANE_AUDIO=null timeout 600 faketime -f "@2026-03-07 10:00:00" \
    "$bin/tolvane-dev" --floating-selftest --floating-selftest-only=weathercalendar \
    >"$scratch/$1.out" 2>"$scratch/$1.err"
}

start_rates "$server"
dst_run dst; code=$?
keep dst
check "the run ends with status 0" test $code -eq 0
# Midnight of 8 March in Toronto is 05:00 UTC.
check "it ran on the eve of the change" grep -q 'wc\.slot\.h1772946000' "$scratch/dst.out"
suite_passes_as_named dst "$(dirname "$0")/selfcheck/weathercalendar.names"

TOLVANE_SELFCHECK_FIXTURES="$(dirname "$0")/selfcheck/broken.json" dst_run dst-broken; code=$?
keep dst-broken
check "dst-broken: the run ends with status 1" test $code -eq 1
check "dst-broken: it ran on the eve of the change" grep -q 'wc\.slot\.h1772946000' "$scratch/dst-broken.out"
check "dst-broken: the design review an hour late is caught" \
  grep -q '^FLOATTEST FAIL 1–3 PM appointment across the 1 and 2 PM cards slot13 ' "$scratch/dst-broken.out"
check "dst-broken: captures without the Timer are caught, each of them" \
  grep -qxF "FLOATTEST FAIL contrast captures taken (dark/light × subtle/balanced/high) $(
    for look in dark light; do for contrast in subtle balanced high; do
      printf 'contrast-%s-%s lacks timer; ' $look $contrast
    done; done | sed 's/; $//')" "$scratch/dst-broken.out"
check "dst-broken: the clock count is caught" \
  grep -qxF "FLOATTEST FAIL World Clock 8 cities at Left shows 7 clocks 17 regions" "$scratch/dst-broken.out"

finish
