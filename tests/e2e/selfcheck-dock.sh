#!/usr/bin/env bash
# The Kavo Dock suite in the real development build, in a scratch home that nss_wrapper makes
# the user's real home, with a Tolvane data folder there that the sandbox must keep shut: every
# check passes under its name, in order, the one about full-screen windows measured over a
# focused one. The same run stops with 90 where that folder opens (another identity, which is
# not confined), and where a fixture of the store links out of it.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
export TZ=UTC LANG=en_US.UTF-8

real="$scratch/realhome"
mkdir -p "$real/.local/share/Tolvane"
user_database "$real"
export LD_PRELOAD=libnss_wrapper.so NSS_WRAPPER_PASSWD="$scratch/passwd" \
  NSS_WRAPPER_GROUP="$scratch/group"

suite_run dock dock; code=$?
check "the suite ends with status 0" test $code -eq 0
suite_passes_as_named dock "$(dirname "$0")/selfcheck/dock.names"
check "it marks its captures" \
  test "$(sed -n 's/^FLOATTEST SHOT //p' "$scratch/dock.out" | tr '\n' ' ')" = "dock-drop-here dock-items dock-many "
check "the fixture files are in the scratch store" \
  bash -c "test -s '$scratch/dock/store/DockFixtures/Meeting notes.txt' && test -s '$scratch/dock/store/DockFixtures/Chart.png'"
check "the real home's data folder is untouched" test -z "$(ls -A "$real/.local/share/Tolvane")"
# The server's stacking had the dock above a full-screen window that held the focus.
check "its full-screen check measured the dock above a focused full-screen window" \
  grep -qF "self-check: over a full-screen window (a focused one): above" "$scratch/dock.err"

suite_broken dock-broken dock 'FLOATTEST FAIL not highlighted while the drag is far away '

# Another identity runs unconfined: the real data folder opens, and the run stops at once.
stop='FLOATTEST ISOLATION FAILED — stopping'
mkdir -p "$scratch/check/home"
APP_STORE="$scratch/check/store" LC_ALL=C.UTF-8 TOLVANE_AUDIO=null timeout 120 \
  "$bin/tolvane-check" --floating-selftest --floating-selftest-only=dock \
  >"$scratch/check.out" 2>"$scratch/check.err"; code=$?
check "an unconfined run stops with 90" test $code -eq 90
check "at the isolation check, then the stop line" \
  test "$(cat "$scratch/check.out")" = "FLOATTEST FAIL the real Tolvane data folder is unreadable here (sandboxed) $real/.local/share/Tolvane
$stop"

# A fixture file that is a link out of the store: the run stops before it writes through it.
mkdir -p "$scratch/linked/store/DockFixtures" "$scratch/elsewhere"
ln -s "$scratch/elsewhere/notes.txt" "$scratch/linked/store/DockFixtures/Meeting notes.txt"
suite_run linked dock; code=$?
check "a fixture linked out of the store stops the run with 90" test $code -eq 90
check "at its own gate, then the stop line" \
  test "$(grep -A1 '^FLOATTEST FAIL Kavo Dock fixtures' "$scratch/linked.out")" = "FLOATTEST FAIL Kavo Dock fixtures lives in the isolated store $scratch/linked/store/DockFixtures/Meeting notes.txt
$stop"
check "and nothing is written out of the store" test -z "$(ls -A "$scratch/elsewhere")"

finish
