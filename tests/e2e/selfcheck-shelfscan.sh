#!/usr/bin/env bash
# The Shelf scan diagnosis in the real development build over two other programs' tray items:
# its lines match the golden file (the items' x ranges aside, which follow the order in which
# the two register, and are checked to lie in the bar); a run whose screen width is broken to 0
# counts no item on the bar and so no longer matches.
set -u
bin=$1
item=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
export TZ=UTC
golden="$(dirname "$0")/selfcheck/shelfscan.golden"

"$item" org.example.weather Weather "$scratch/weather.log" &
pids+=($!)
"$item" org.example.sync Sync "$scratch/sync.log" &
pids+=($!)

normalized() { sed -E 's/ at x [0-9]+…[0-9]+/ at x …/' "$scratch/$1.out"; }

suite_run scan shelfscan; code=$?
check "the diagnosis ends with status 0" test $code -eq 0
check "its lines match the golden file" diff <(normalized scan) "$golden"
check "both items lie side by side in the bar" \
  test "$(grep -cE '^FLOATTEST INFO app .* at x 1[0-9]{3}…1[0-9]{3} "' "$scratch/scan.out")" -eq 2

TOLVANE_SELFCHECK_FIXTURES="$(dirname "$0")/selfcheck/broken.json" suite_run scan-broken shelfscan
check "a broken screen width no longer matches the golden file" \
  bash -c '! diff -q <(sed -E "s/ at x [0-9]+…[0-9]+/ at x …/" "$0") "$1" >/dev/null' \
  "$scratch/scan-broken.out" "$golden"
check "and counts no item on the bar" grep -q '1 extras, 0 on the menu bar' "$scratch/scan-broken.out"

finish
