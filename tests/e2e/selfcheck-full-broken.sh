#!/usr/bin/env bash
# The full run with the broken fixtures of selfcheck/broken.json: the calculator block and the
# Last Position, currency, World Clock, placement rule, collision and tape suites, which no key
# runs alone, each print their named FAIL lines. Every suite after them has a key of its own whose case proves its
# broken fixture (and the failing run's status 1), so the run is stopped once the Timer suite,
# the first of those, begins: the rest of it would prove nothing new.
set -u
bin=$1
server=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
source "$(dirname "$0")/selfcheck/services.sh"
export TZ=UTC

start_rates "$server"
one_city broken
horizontal_navigation broken
: >"$scratch/broken.out"
TOLVANE_SELFCHECK_FIXTURES="$(dirname "$0")/selfcheck/broken.json" suite_run broken "" 2400 &
run=$!
timer_begins() { grep -qE '^FLOATTEST (PASS|FAIL) Timer opens in setup state( |$)' "$scratch/broken.out"; }
deadline=$((SECONDS + 1200))
until timer_begins || ! kill -0 "$run" 2>/dev/null || [ $SECONDS -ge $deadline ]; do sleep 0.2; done
check "the run reaches the Timer suite" timer_begins
# suite_run's child is the time limit, which hands the request on to the run.
pkill -TERM -P "$run" 2>/dev/null
wait "$run" 2>/dev/null
keep broken
# starts_a_line TEXT FILE: some line of FILE begins with TEXT (the name and its blank; what
# follows is the detail, which tells the measured values).
starts_a_line() {
  awk -v p="$1" 'index($0, p) == 1 { found = 1 } END { exit !found }' "$2"
}
while IFS= read -r line; do
  check "caught: ${line#FLOATTEST FAIL }" starts_a_line "$line " "$scratch/broken.out"
done <<'LINES'
FLOATTEST FAIL override resolves to Bottom Right
FLOATTEST FAIL override opens Bottom Right while global is Top Left
FLOATTEST FAIL explicit position wins over the moved location
FLOATTEST FAIL Last Position reopens where it was dragged
FLOATTEST FAIL Currency Position → Bottom Right moves it
FLOATTEST FAIL World Clock anchored Top
FLOATTEST FAIL rule: tiny 800x600, Calculator then Currency → side by side, 16 pt apart, on screen
FLOATTEST FAIL no World Clock: Calculator then Currency — saved positions unchanged
FLOATTEST FAIL repro: Top Left with tape
LINES

finish
