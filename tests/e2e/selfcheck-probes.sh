#!/usr/bin/env bash
# The runner's two modes for a person watching: the calculator repro prints its five steps with
# the panel's frames (and runs alone when the self-check is asked for too), and the timer
# probe prints 14 lines whose panel turns invisible once the desktop is switched.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"

APP_STORE="$scratch/repro/store" CFFIXED_USER_HOME="$scratch/repro/home" timeout 60 \
  "$bin/tolvane-dev" --floating-repro --floating-selftest >"$scratch/repro.out" 2>/dev/null; code=$?
check "the repro ends with status 0" test $code -eq 0
check "it prints its five steps in order" \
  diff <(sed 's/^REPRO \([^:]*\): panel={{.*}} composition={{.*}} visible={{.*}} tape=\(true\|false\)$/\1 \2/' "$scratch/repro.out") - <<'STEPS'
open Top Left true
tape hidden false
Bottom Left false
tape shown true
tape hidden again false
STEPS
check "and runs alone" bash -c "! grep -q '^FLOATTEST' '$scratch/repro.out'"
widths=$(sed 's/.* composition={{[-0-9.]*, [-0-9.]*}, {\([0-9.]*\),.*/\1/' "$scratch/repro.out" | tr '\n' ' ')
read -r w1 w2 _ w4 _ <<<"$widths"
check "hiding the tape narrows the calculator" test "${w2%.*}" -lt "${w1%.*}"
check "showing it again restores the width" test "$w4" = "$w1"

APP_STORE="$scratch/spaces/store" CFFIXED_USER_HOME="$scratch/spaces/home" timeout 60 \
  "$bin/tolvane-dev" --floating-timer-spaces >"$scratch/spaces.out" 2>/dev/null &
probe=$!; pids+=($probe)
five() { [ "$(grep -c '^TIMERSPACES' "$scratch/spaces.out")" -ge 5 ]; }
check "the timer probe reports every second" wait_until 20 five
xdotool set_desktop 1
wait $probe; code=$?
check "it ends with status 0" test $code -eq 0
check "after exactly 14 lines" test "$(grep -c '^TIMERSPACES remaining=' "$scratch/spaces.out")" -eq 14
check "the first five see the timer" \
  test "$(head -n5 "$scratch/spaces.out" | grep -c 'visible=yes$')" -eq 5
check "on the other desktop it is not visible" \
  test "$(tail -n1 "$scratch/spaces.out" | grep -c 'visible=no$')" -eq 1
check "the countdown keeps time" \
  bash -c "awk '{ split(\$4, d, \"=\"); if (d[2] > 0.5 || d[2] < -0.5) exit 1 }' '$scratch/spaces.out'"

finish
