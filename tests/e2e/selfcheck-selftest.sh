#!/usr/bin/env bash
# The model self-test and the refusals of every check mode in the real app: without a scratch
# store each mode prints only its refusal and ends as it says; with one the self-test prints
# one line per check (the names in selftest.names, in order), its summary and its status, and
# leaves nothing in the production data folder.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
names="$(dirname "$0")/selftest.names"
export TZ=UTC

# --selftest without a store, or with an empty one.
for store in unset empty; do
  if [ $store = unset ]; then
    "$bin/tolvane-check" --selftest >"$scratch/refused" 2>/dev/null; code=$?
  else
    APP_STORE= "$bin/tolvane-check" --selftest >"$scratch/refused" 2>/dev/null; code=$?
  fi
  check "--selftest refused ($store store), status 1" test $code -eq 1
  check "--selftest's refusal is all it prints ($store store)" \
    test "$(cat "$scratch/refused")" = "SELFTEST refused: set APP_STORE to a directory in /tmp"
done
# --help prints the options and starts nothing; an argument that only begins with a mode's name
# is no option: refused with the options on standard error and status 2, before anything starts.
find "$HOME" | sort >"$scratch/home-before-help"
"$bin/tolvane" --help >"$scratch/help" 2>"$scratch/help.err"; code=$?
check "--help ends with status 0" test $code -eq 0
check "it prints the options" grep -qF -- "--show-floating=TOOLS" "$scratch/help"
check "and nothing on standard error" test ! -s "$scratch/help.err"
QT_LOGGING_RULES='com.tolvane.app.launch.debug=true' \
  timeout 60 "$bin/tolvane-check" --selftestx >"$scratch/not-a-mode" 2>"$scratch/not-a-mode.err"; code=$?
check "a longer argument is refused, status 2" test $code -eq 2
check "naming it, with the options, on standard error" \
  bash -c "grep -qF 'unknown option --selftestx' '$scratch/not-a-mode.err' &&
           grep -qF -- '--show-floating=TOOLS' '$scratch/not-a-mode.err'"
check "before the launch begins" bash -c "! grep -qF 'AppModel.init' '$scratch/not-a-mode.err'"
check "and it printed nothing on standard output" test ! -s "$scratch/not-a-mode"
find "$HOME" | sort >"$scratch/home-after-help"
check "neither wrote a file in the home folder" \
  cmp -s "$scratch/home-before-help" "$scratch/home-after-help"

# The screenshot mode refuses with status 1: a refusal is not a success.
APP_SNAPSHOT="$scratch/pictures" "$bin/tolvane-check" >"$scratch/snap-refused" 2>/dev/null; code=$?
check "APP_SNAPSHOT refused, status 1" test $code -eq 1
check "its refusal is all it prints" \
  test "$(cat "$scratch/snap-refused")" = "SNAPSHOT refused: set APP_STORE to a directory in /tmp"
check "the refused snapshot made no folder" test ! -e "$scratch/pictures"

# The sample data without a store would run on the real data folder: refused before the launch.
APP_SEED=1 QT_LOGGING_RULES='com.tolvane.app.launch.debug=true' \
  "$bin/tolvane-check" >"$scratch/seed-refused" 2>"$scratch/seed-refused.err"; code=$?
check "APP_SEED refused without a store, status 1" test $code -eq 1
check "before the launch begins" bash -c "! grep -qF 'AppModel.init' '$scratch/seed-refused.err'"
check "APP_SEED's refusal is all it prints" \
  test "$(cat "$scratch/seed-refused")" = "APP_SEED refused: set APP_STORE to a directory in /tmp"

# The UI runner's launches are prototype launches: refused without isolation.
"$bin/tolvane-check" --floating-selftest >"$scratch/float-out" 2>"$scratch/float-err"; code=$?
check "--floating-selftest refused without a store, status 2" test $code -eq 2
check "it prints nothing on standard output" test ! -s "$scratch/float-out"
"$bin/tolvane-dev" --floating-selftest >"$scratch/dev-out" 2>/dev/null; code=$?
check "the development build refuses it with 70" test $code -eq 70
check "and prints nothing on standard output" test ! -s "$scratch/dev-out"

# A whole run: every check passes.
store="$scratch/store"
find "$HOME" | sort >"$scratch/home-before"
APP_STORE="$store" timeout 180 "$bin/tolvane-check" --selftest >"$scratch/selftest.out" 2>"$scratch/selftest.err"; code=$?
grep '^FAIL' "$scratch/selftest.out"
check "every check passes, status 0" test $code -eq 0
total=$(wc -l <"$names")
check "the summary counts every check" test "$(tail -n1 "$scratch/selftest.out")" = "SELFTEST PASS $total checks"
check "the check lines are the named checks, in order" \
  diff <(sed -n 's/^PASS //p' "$scratch/selftest.out") "$names"
check "nothing but check lines and the summary" \
  test "$(grep -cv '^PASS \|^SELFTEST ' "$scratch/selftest.out")" -eq 0
check "nothing new in the home folder" diff "$scratch/home-before" <(find "$HOME" | sort)
check "the sync folder lies inside the store" test -d "$store/Sync"

# With the converter switched off beforehand exactly one check fails.
store2="$scratch/store2"
mkdir -p "$store2/Home/.config/Tolvane"
echo '{"currency.enabled": false}' >"$store2/Home/.config/Tolvane/com.varnoli.check.json"
APP_STORE="$store2" timeout 180 "$bin/tolvane-check" --selftest >"$scratch/selftest2.out" 2>/dev/null; code=$?
check "a run with one failure ends with status 1" test $code -eq 1
check "the one failure is the converter's default" \
  test "$(grep '^FAIL' "$scratch/selftest2.out")" = "FAIL Currency defaults to enabled"
check "its summary says 1 of all" test "$(tail -n1 "$scratch/selftest2.out")" = "SELFTEST FAIL 1 of $total checks"

finish
