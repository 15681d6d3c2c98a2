#!/usr/bin/env bash
# The UI self-check runner's core in the real development build: the full run's header, its
# isolation check, the calculator block and one INFO line per suite not built, then DONE 0; a key runs its own suites
# only, an unknown key the full run; a screen locked at the start (a stand-in screen saver on
# the session bus) runs nothing and ends with 3, one locked during the run pauses it until the
# unlock.
set -u
bin=$1
saver=$2
source "$(dirname "$0")/lib.sh"
export TZ=UTC

runner() { # runner NAME ARGUMENTS...: the run's output in $scratch/NAME.out, its status
  local name=$1; shift
  APP_STORE="$scratch/$name/store" CFFIXED_USER_HOME="$scratch/$name/home" timeout 180 \
    "$bin/tolvane-dev" --floating-selftest "$@" >"$scratch/$name.out" 2>"$scratch/$name.err"
}

runner full; code=$?
check "the full run ends with status 0" test $code -eq 0
check "its first line counts the screens" grep -q '^FLOATTEST INFO screens=1 \["' "$scratch/full.out"
check "its second names the identity and the store" \
  test "$(sed -n 2p "$scratch/full.out")" = "FLOATTEST INFO bundle=com.varnoli.tolvane.floatingproto store=$scratch/full/store"
check "the run is isolated" \
  test "$(sed -n 3p "$scratch/full.out")" = "FLOATTEST PASS running isolated (own bundle ID + scratch store)"
check "every suite of the full run says it is not built yet, in order" \
  diff <(sed -n 's/^FLOATTEST INFO \(.*\) not built yet$/\1/p' "$scratch/full.out") - <<'SUITES'
lastPositionChecks
currencyChecks
worldClockChecks
placementRuleChecks
collisionChecks
tapePositionChecks
timerChecks
timerRedesignChecks
weatherCalendarChecks
desktopChecks
desktopChevronChecks
kavoLaunchChecks
navigationChecks
appMenuChecks
shortcutChecks
clipboardAndKavoListChecks
stackingChecks
shelfChecks
kavoDockChecks
panelRuleChecks
SUITES
for name in "global Center" "global Top Left" "global Top Right" "global Bottom Left" \
  "global Bottom Right" "override opens Bottom Right while global is Top Left" \
  "explicit position wins over the moved location" "custom Orange for Calculator while global stays Mint" \
  "typing 4 , 2 enters 4,2" "hiding the tape shrinks the composition" "showing the tape restores the width"; do
  check "the calculator block: $name" grep -qxF "FLOATTEST PASS $name" "$scratch/full.out"
done
check "the calculator block marks its 14 captures" test "$(grep -c '^FLOATTEST SHOT ' "$scratch/full.out")" -eq 14
check "and the DONE line ends it" test "$(tail -n1 "$scratch/full.out")" = "FLOATTEST DONE failures=0"

runner timer --floating-selftest-only=timer; code=$?
check "a key runs only its own suites" diff "$scratch/timer.out" - <<'LINES'
FLOATTEST INFO timerChecks not built yet
FLOATTEST INFO timerRedesignChecks not built yet
FLOATTEST DONE failures=0
LINES
check "and ends with 0" test $code -eq 0
runner unknown --floating-selftest-only=nosuchkey
check "an unknown key gives the full run" grep -qx 'FLOATTEST INFO panelRuleChecks not built yet' "$scratch/unknown.out"
check "with its calculator block" grep -qx 'FLOATTEST PASS global Center' "$scratch/unknown.out"

# A screen locked at the start.
mkfifo "$scratch/saver.in"
"$saver" --locked <"$scratch/saver.in" >"$scratch/saver.out" &
pids+=($!)
exec 3>"$scratch/saver.in"
check "the stand-in screen saver is on the bus" wait_for "$scratch/saver.out" ready 10
runner locked; code=$?
check "a locked screen runs nothing and ends with 3" test $code -eq 3
check "with only the NOT RUN line" \
  test "$(cat "$scratch/locked.out")" = "FLOATTEST NOT RUN the screen is locked — unlock it and run again"

# Locked while the sandbox suite runs: the run pauses until the unlock, then goes on.
echo unlock >&3
check "the screen saver unlocks" wait_for "$scratch/saver.out" unlocked 10
APP_STORE="$scratch/mid/store" CFFIXED_USER_HOME="$scratch/mid/home" timeout 240 \
  "$bin/tolvane-dev" --floating-selftest --floating-selftest-only=sandbox \
  >"$scratch/mid.out" 2>"$scratch/mid.err" &
mid=$!; pids+=($mid)
check "the sandbox suite gets past its gates" wait_for "$scratch/mid.out" "isolation verified" 60
echo lock >&3
check "a lock during the run pauses it" \
  wait_for "$scratch/mid.out" "FLOATTEST PAUSED the screen is locked — waiting for it to be unlocked" 30
lines=$(wc -l <"$scratch/mid.out")
sleep 2
check "nothing runs while it is locked" test "$(wc -l <"$scratch/mid.out")" -eq "$lines"
echo unlock >&3
check "the unlock resumes it" wait_for "$scratch/mid.out" "FLOATTEST RESUMED" 30
wait $mid
check "the paused run still reaches its DONE line" grep -q '^FLOATTEST DONE failures=' "$scratch/mid.out"
exec 3>&-

finish
