#!/usr/bin/env bash
# The calculator paste suite in the real development build: every check passes under its
# name, in order; a pasted "large value" that is not large fails its check and the run, and
# a fixture file naming an unknown fixture ends the run at once.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
export TZ=UTC

suite_run calcpaste calcpaste; code=$?
check "the suite ends with status 0" test $code -eq 0
suite_passes_as_named calcpaste "$(dirname "$0")/selfcheck/calcpaste.names"
check "it marks its two captures" \
  test "$(grep '^FLOATTEST SHOT ' "$scratch/calcpaste.out" | tr '\n' ' ')" = \
  "FLOATTEST SHOT calcpaste-rejected FLOATTEST SHOT calcpaste-done "

suite_broken calcpaste-broken calcpaste "FLOATTEST FAIL ⌘V from a large value: 98765 "

# A fixture file naming a fixture no suite has ends the run at once, with one line.
echo '[{"suite": "calculatorPasteChecks", "fixture": "no such", "value": 1}]' >"$scratch/unknown.json"
TOLVANE_SELFCHECK_FIXTURES="$scratch/unknown.json" suite_run unknown calcpaste; code=$?
check "an unknown fixture ends the run with status 1" test $code -eq 1
check "with one line that names it" test "$(grep -c '^FLOATTEST FAIL' "$scratch/unknown.out")" -eq 1
check "and no DONE line" bash -c "! grep -q '^FLOATTEST DONE' '$scratch/unknown.out'"
grep -F 'no such' "$scratch/unknown.out"

finish
