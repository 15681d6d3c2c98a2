#!/usr/bin/env bash
# The self-check runner's "timer" key in the real development build, with a recording
# notification server: the countdown, stopwatch, placement, accent, setup, presets and second
# timer checks all pass, their PASS names are those of selfcheck/timer.names in order, the one
# countdown that ran out was noticed once, the preview sound played, and the presets file keeps
# the preset the suite saved; with the broken fixtures both suites fail the run.
set -u
bin=$1
server=$2
notifier=$3
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
source "$(dirname "$0")/selfcheck/services.sh"
export TZ=UTC

start_rates "$server"
check "the notification server is on the bus" start_notices "$notifier"
suite_run timer timer; code=$?
keep timer
check "the run ends with status 0" test $code -eq 0
suite_passes_as_named timer "$(dirname "$0")/selfcheck/timer.names"
check "the server got exactly one \"Timer Finished\"" \
  test "$(grep -c '^Timer Finished' "$scratch/notices" 2>/dev/null)" = 1
check "the preview sound played" grep -q 'played Glass' "$scratch/timer.err"
check "the saved preset stays in TimerPresets.json" grep -q '"Deep Work"' "$scratch/timer/store/TimerPresets.json"
check "no timer is left in Timer.json" bash -c "! grep -q '\"id\"' '$scratch/timer/store/Timer.json'"
check "no scratch defaults file is left" no_scratch_defaults

suite_broken timer-broken timer "FLOATTEST FAIL Timer.json from before this change still loads "
check "timer-broken: the countdown's length is caught too" \
  grep -q '^FLOATTEST FAIL counts down accurately (≈6.8 s left after 1.2 s) ' "$scratch/timer-broken.out"

finish
