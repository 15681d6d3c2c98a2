#!/usr/bin/env bash
# The stacking suite in the real development build: tiers of panels, clicks within and across
# them, the collection window's tabs, a position command over another tool, the navigation,
# Settings and the dragging Kavo Dock, and a tool opened on another Space, every check under
# its name, in order; a Clipboard that does not open below the menu bar fails its check and
# the run.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
export TZ=UTC

suite_run stacking stacking; code=$?
check "the suite ends with status 0" test $code -eq 0
suite_passes_as_named stacking "$(dirname "$0")/selfcheck/stacking.names"
check "it marks its seven captures" \
  test "$(grep '^FLOATTEST SHOT ' "$scratch/stacking.out" | sed 's/^FLOATTEST SHOT //' | tr '\n' ' ')" = \
  "stack-clock-weather stack-desktop-over-weather stack-clipboard-over-clock stack-clipboard-kavolist stack-calc-currency stack-navigation stack-settings "

suite_broken stacking-broken stacking \
  "FLOATTEST FAIL Clipboard opens Below Menu Bar even with World Clock there (not moved) "

finish
