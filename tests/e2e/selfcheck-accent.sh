#!/usr/bin/env bash
# The background tint and accent suite in the real development build: every check passes under
# its name (the contrast ratios are part of the names), in order, with one INFO line per theme,
# appearance and step, and its 46 captures; a slider value that is not stored as set fails its check and the run.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
export TZ=UTC LANG=en_US.UTF-8

suite_run accent accent; code=$?
check "the suite ends with status 0" test $code -eq 0
suite_passes_as_named accent "$(dirname "$0")/selfcheck/accent.names"
check "it reports every theme's tint steps" \
  test "$(grep -cE '^FLOATTEST INFO [A-Za-z]+, (Light|Dark), (50|100)%: rgb [0-9.]+ [0-9.]+ [0-9.]+, shift [0-9.]+, chroma [0-9.]+$' "$scratch/accent.out")" -eq 36
check "it marks its 46 captures, utilities light at 0% first, the tint switch last" \
  test "$(sed -n 's/^FLOATTEST SHOT //p' "$scratch/accent.out" | sed -n '1p;37p;45p;46p' | tr '\n' ' ')" = \
  "accent-utilities-light-0 accent-utilities-light-50-orange accent-switch-0 accent-switch-50 "
check "and no more" test "$(grep -c '^FLOATTEST SHOT ' "$scratch/accent.out")" -eq 46

suite_broken accent-broken accent 'FLOATTEST FAIL the slider value is saved '

finish
