#!/usr/bin/env bash
# The UI self-check runner's sandbox suite in the real development build: every isolation gate
# passes (the user's own XDG folders refused), the nine tools open, another program's tray
# item is read; a store folder linked out of the store stops the run with 90 at its gate, and a
# build with another identity stops at the first gate.
set -u
bin=$1
item=$2
source "$(dirname "$0")/lib.sh"
export TZ=UTC
stop='FLOATTEST ISOLATION FAILED — stopping immediately'

# The user's XDG folders live in the scratch world, so nothing of the real user's is touched.
xdg="$scratch/xdg"
for kind in data config cache state; do
  mkdir -p "$xdg/$kind/Tolvane" && echo probe >"$xdg/$kind/Tolvane/probe"
done
export XDG_DATA_HOME="$xdg/data" XDG_CONFIG_HOME="$xdg/config" XDG_CACHE_HOME="$xdg/cache" \
  XDG_STATE_HOME="$xdg/state"

"$item" org.example.sandbox.tray Sandbox "$scratch/item.log" &
pids+=($!)

sandbox() { # sandbox STORE HOME OUT [EXECUTABLE]
  APP_STORE="$1" CFFIXED_USER_HOME="$2" timeout 180 "$bin/${4:-tolvane-dev}" \
    --floating-selftest --floating-selftest-only=sandbox >"$3" 2>"$3.err"
}
sandbox "$scratch/dev/store" "$scratch/dev/home" "$scratch/run.out"; code=$?
grep 'FAIL' "$scratch/run.out"
check "the suite passes, status 0" test $code -eq 0
check "the run ends with its DONE line" test "$(tail -n1 "$scratch/run.out")" = "FLOATTEST DONE failures=0"
gates=$(sed -n '1,/^FLOATTEST INFO isolation verified/p' "$scratch/run.out")
check "every gate passes" bash -c "! grep -qv '^FLOATTEST PASS \|^FLOATTEST INFO isolation verified' <<<\"\$0\"" "$gates"
check "the first gate is the identity" \
  test "$(head -n1 "$scratch/run.out")" = "FLOATTEST PASS running as the prototype's own bundle ID"
for kind in data config cache state; do
  check "the user's XDG $kind folder is refused" \
    grep -qxF "FLOATTEST PASS refused: $xdg/$kind/Tolvane" "$scratch/run.out"
done
for tool in calculator worldClock weatherCalendar clipboard kavoList desktop kavoLaunch timer currency; do
  check "$tool opens in the sandbox" grep -qxF "FLOATTEST PASS $tool opens normally" "$scratch/run.out"
done
check "another program's tray item is read" \
  grep -qxF "FLOATTEST INFO read 1 menu bar items from 1 apps (read only)" "$scratch/run.out"
check "the suite leaves no probe file behind" test ! -e "$scratch/dev/store/sandbox-probe.txt"

# A store folder that is a link out of the store (a file the launch rewrites would be replaced
# by its atomic save, link and all).
mkdir -p "$scratch/linked/store" "$scratch/elsewhere/icons"
ln -s "$scratch/elsewhere/icons" "$scratch/linked/store/ShelfIcons"
sandbox "$scratch/linked/store" "$scratch/linked/home" "$scratch/linked.out"; code=$?
check "a store folder linked out of the store stops the run with 90" test $code -eq 90
check "at its own gate" grep -q "^FLOATTEST FAIL Shelf icons lives in the isolated store " "$scratch/linked.out"
check "with the stop line last" test "$(tail -n1 "$scratch/linked.out")" = "$stop"
check "and no DONE line" bash -c "! grep -q '^FLOATTEST DONE' '$scratch/linked.out'"

# Another identity stops at the first gate.
sandbox "$scratch/check/store" "$scratch/check/home" "$scratch/check.out" tolvane-check; code=$?
check "another identity stops the run with 90" test $code -eq 90
check "at the identity gate, naming it" \
  test "$(head -n1 "$scratch/check.out")" = "FLOATTEST FAIL running as the prototype's own bundle ID com.varnoli.check"
check "followed by the stop line only" test "$(sed -n 2,\$p "$scratch/check.out")" = "$stop"

finish
