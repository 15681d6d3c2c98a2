#!/usr/bin/env bash
# The snippet paste self-check of the real app: refused without a scratch store; with one it
# runs alone (a second launch mode asked for at once is ignored), every check passes, the
# summary counts the check lines before it, and the scratch store ends as it began.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
refusal='PASTE SELFTEST refused: set APP_STORE to a scratch directory'

"$bin/tolvane-check" --paste-selftest >"$scratch/refused" 2>/dev/null; code=$?
check "refused without a scratch store, status 1" test $code -eq 1
check "the refusal line is all it prints" test "$(cat "$scratch/refused")" = "$refusal"
APP_STORE= "$bin/tolvane-check" --paste-selftest >"$scratch/refused-empty" 2>/dev/null; code=$?
check "an empty APP_STORE is refused too" test $code -eq 1
check "with the same line" test "$(cat "$scratch/refused-empty")" = "$refusal"

store="$scratch/store"
APP_STORE="$store" timeout 180 "$bin/tolvane-check" --paste-selftest --floating-selftest \
  >"$scratch/selfcheck.out" 2>"$scratch/selfcheck.err"; code=$?
grep '^FAIL' "$scratch/selfcheck.out"
check "every check passes, status 0" test $code -eq 0
check "no check failed" bash -c "! grep -q '^FAIL' '$scratch/selfcheck.out'"
lines=$(grep -c '^PASS ' "$scratch/selfcheck.out")
check "the PASS names are the names file's, in order" \
  diff <(sed -n 's/^PASS //p' "$scratch/selfcheck.out") "$(dirname "$0")/selfcheck/kavolistpaste.names"
check "the summary counts them" test "$(tail -n1 "$scratch/selfcheck.out")" = "PASTE SELFTEST PASS $lines checks"
check "nothing but check lines and the summary" \
  test "$(grep -cv '^PASS \|^PASTE SELFTEST ' "$scratch/selfcheck.out")" -eq 0
check "the first launch mode ran alone" bash -c "! grep -q 'DONE failures=' '$scratch/selfcheck.out'"
check "the scratch store keeps no snippet of the run" \
  test "$(sqlite3 "$store/KavoList.store" 'SELECT COUNT(*) FROM kavo_items')" -eq 0
check "the editor's scratch folder is gone" \
  bash -c "! ls -d '$scratch'/KavoListEditorTest-* 2>/dev/null"

finish
