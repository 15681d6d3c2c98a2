#!/usr/bin/env bash
# The UI self-check runner's core in the real development build: a key runs its own suites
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
  APP_STORE="$scratch/$name/store" CFFIXED_USER_HOME="$scratch/$name/home" timeout 420 \
    "$bin/tolvane-dev" --floating-selftest "$@" >"$scratch/$name.out" 2>"$scratch/$name.err"
}

# The full run itself (its header, isolation check, calculator block and the suites) is checked
# by selfcheck-full.sh, which gives it the loopback rate service its converter needs.

# The real-calendar diagnosis, with a city so that the panel shows its hours: its own lines
# and nothing else.
mkdir -p "$scratch/wcreal/store"
printf '{"manualCityName":"London","manualCity":{"name":"London","displayName":"London, United Kingdom","latitude":51.51,"longitude":-0.13,"timeZoneIdentifier":"Europe/London"},"forecastTimeZoneIdentifier":"Europe/London"}\n' \
  >"$scratch/wcreal/store/Weather.json"
runner wcreal --floating-selftest-only=wcreal; code=$?
check "a key runs only its own suites" diff \
  <(grep -vE '^FLOATTEST INFO (authorization|access|day \+[0-6]:) ' "$scratch/wcreal.out") \
  <(sed 's/^/FLOATTEST PASS /' "$(dirname "$0")/selfcheck/wcreal.names"; echo 'FLOATTEST DONE failures=0')
check "and ends with 0" test $code -eq 0
# The full run is long: its header and first check are enough here.
APP_STORE="$scratch/unknown/store" CFFIXED_USER_HOME="$scratch/unknown/home" timeout 180 \
  "$bin/tolvane-dev" --floating-selftest --floating-selftest-only=nosuchkey \
  >"$scratch/unknown.out" 2>"$scratch/unknown.err" &
unknown=$!; pids+=($unknown)
check "an unknown key gives the full run" wait_for "$scratch/unknown.out" 'FLOATTEST INFO screens=' 60
check "with its calculator block" wait_for "$scratch/unknown.out" 'FLOATTEST PASS global Center' 60
# A termination request mid-run ends it at its next wait, failed and saying why; before, every
# wait left returned at once and the run raced through them, a timer piling up at each.
kill $unknown 2>/dev/null
ended() { ! kill -0 "$unknown" 2>/dev/null; }
check "a termination request ends the run" wait_until 20 ended
wait $unknown 2>/dev/null; code=$?
check "with status 1" test $code -eq 1
check "and says the run was asked to quit" \
  grep -q '^FLOATTEST FAIL .* finished (the app was asked to quit)$' "$scratch/unknown.out"
check "before its DONE line" bash -c "tail -n1 '$scratch/unknown.out' | grep -q '^FLOATTEST DONE failures='"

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
sleep 2 # the time is what is tested: nothing is written for two seconds
check "nothing runs while it is locked" test "$(wc -l <"$scratch/mid.out")" -eq "$lines"
echo unlock >&3
check "the unlock resumes it" wait_for "$scratch/mid.out" "FLOATTEST RESUMED" 30
wait $mid
check "the paused run still reaches its DONE line" grep -q '^FLOATTEST DONE failures=' "$scratch/mid.out"
exec 3>&-

finish
