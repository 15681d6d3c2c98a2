#!/usr/bin/env bash
# The self-check runner's "navigation" key in the real development build: it starts from the
# horizontal layout without leaving the choice written down, and its built suites pass with the
# PASS names of selfcheck/navigation.names in order; with the broken fixtures each of them
# fails the run.
set -u
bin=$1
server=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
source "$(dirname "$0")/selfcheck/services.sh"
export TZ=UTC

start_rates "$server"
suite_run nav navigation 600; code=$?
keep nav
check "the run ends with status 0" test $code -eq 0
suite_passes_as_named nav "$(dirname "$0")/selfcheck/navigation.names"
check "the layout choice is not left written down" \
  bash -c "! grep -rqs --include='*.json' 'navigation.layout.testing' '$scratch'"
check "no scratch defaults file is left" no_scratch_defaults

suite_broken nav-broken navigation 'FLOATTEST FAIL a combination another app holds: "" ' 600
keep nav-broken
for line in 'FLOATTEST FAIL Settings says why the shortcut is off ' \
  'FLOATTEST FAIL Desktop turned off: no Desktop capsule ' \
  'FLOATTEST FAIL master off: keyboard sounds are silent, the chosen sound kept ' \
  'FLOATTEST FAIL Shelf icon → Settings…: opens on Shelf ' \
  'FLOATTEST FAIL five capsules in order: Utilities, Clipboard & Kavo List, Desktop, Weather & Calendar, Kavo Launch (no separate Kavo List) 5'; do
  check "nav-broken: caught too: $line" grep -qxF -- "$line" "$scratch/nav-broken.out"
done
# An icon pretended at the screen's very edge: the stack stays on screen, so not under it.
check "nav-broken: caught too: the stack off its icon" \
  grep -q '^FLOATTEST FAIL the stack hangs centred under the Tolvane icon stack mid [0-9.]* icon [0-9.]*$' \
  "$scratch/nav-broken.out"
check "nav: the hovers use the real pointer" \
  grep -qxF 'FLOATTEST NOTE hovers below use the real pointer' "$scratch/nav.out"

finish
