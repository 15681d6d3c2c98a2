#!/usr/bin/env bash
# The background colour suite in the real development build: every check passes under its
# name, in order, with its five captures, and the colour choices are put back; a global custom
# colour one step off fails its check and the run.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
export TZ=UTC LANG=en_US.UTF-8

suite_run background background; code=$?
check "the suite ends with status 0" test $code -eq 0
suite_passes_as_named background "$(dirname "$0")/selfcheck/background.names"
check "it marks its captures" \
  test "$(sed -n 's/^FLOATTEST SHOT //p' "$scratch/background.out" | tr '\n' ' ')" = \
  "bg-light-0 bg-light-50 bg-dark-0 bg-dark-50 bg-light-50-clipboard-blue "

suite_broken background-broken background \
  'FLOATTEST FAIL a global custom colour reaches Tolvane Default tools only '

finish
