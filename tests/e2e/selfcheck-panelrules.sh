#!/usr/bin/env bash
# The panel rule suite in the real development build: a first click on a panel without the
# keyboard takes it and acts once, the first-click set, outside resizes and the step-aside for
# a system prompt, every check under its name, in order; a first-click set that leaves out
# two of its tools fails its check and the run.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
export TZ=UTC

suite_run panelrules panelrules; code=$?
check "the suite ends with status 0" test $code -eq 0
suite_passes_as_named panelrules "$(dirname "$0")/selfcheck/panelrules.names"

suite_broken panelrules-broken panelrules \
  'FLOATTEST FAIL the first-click rule is on for Clipboard & Kavo List, and only there desktop, kavoLaunch'

finish
