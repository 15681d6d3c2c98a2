#!/usr/bin/env bash
# The self-check runner's "weathercalendar" key on the eve of a clock change: the development
# build's clock starts at 10:00 on 7 March 2026 in Toronto (New York's rules; New York itself is
# a default World Clock city), so tomorrow has 23 hours and no 2 AM. Every check passes, with
# the same PASS names as on any other day.
set -u
bin=$1
server=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
source "$(dirname "$0")/selfcheck/services.sh"
export TZ=America/Toronto

start_rates "$server"
mkdir -p "$scratch/dst/home"
APP_STORE="$scratch/dst/store" CFFIXED_USER_HOME="$scratch/dst/home" \
  LC_ALL=C.UTF-8 TOLVANE_AUDIO=null timeout 600 faketime -f "@2026-03-07 10:00:00" \
  "$bin/tolvane-dev" --floating-selftest --floating-selftest-only=weathercalendar \
  >"$scratch/dst.out" 2>"$scratch/dst.err"
code=$?
keep dst
check "the run ends with status 0" test $code -eq 0
# Midnight of 8 March in Toronto is 05:00 UTC.
check "it ran on the eve of the change" grep -q 'wc\.slot\.h1772946000' "$scratch/dst.out"
suite_passes_as_named dst "$(dirname "$0")/selfcheck/weathercalendar.names"

finish
