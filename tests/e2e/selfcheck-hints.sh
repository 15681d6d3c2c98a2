#!/usr/bin/env bash
# The self-check runner's "hints" key in the real development build: a real pointer resting on
# the Timer capsule, the hint's timing, place and ways out, the switch off, the spoken help, the
# one-sentence rule, the corners and the status icons all pass, the PASS names are those of
# selfcheck/hints.names in order, and the three pictures its SHOT lines name are taken; the
# switch is back as it was. With the broken fixtures (another Timer description expected) the
# real-pointer check fails the run with the text the hint showed.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
source "$(dirname "$0")/selfcheck/services.sh"
export TZ=UTC LANG=en_US.UTF-8

suite_run_shooting hints hints; code=$?
keep hints
check "the run ends with status 0" test $code -eq 0
suite_passes_as_named hints "$(dirname "$0")/selfcheck/hints.names"
for picture in hint-timer-dark hint-timer-light hint-tolvane-icon; do
  check "the picture $picture is taken" \
    bash -c "identify -format '%w %h' '$scratch/hints-shots/$picture.png' | grep -qx '1440 900'"
done
check "Show Usage Hints is back on" \
  grep -rqE '"ui.showUsageHints": *true' --include='*.json' "$scratch/hints"
check "no scratch defaults file is left" no_scratch_defaults

suite_broken hints-broken hints \
  "FLOATTEST FAIL a real pointer resting on Timer shows its hint Set countdowns and reminders"

finish
