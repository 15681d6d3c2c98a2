#!/usr/bin/env bash
# The self-check runner's "beforedock" key in the real development build: the shortcut, the
# Clipboard & Kavo List, stacking, Shelf and Kavo Dock suites one after another, in the full
# run's order: every check passes with the names the full run gives them, in order
# (selfcheck/beforedock.names: the shortcut suite's names, then those of the lists, stacking,
# shelf and dock names files). The real home is a scratch folder (nss_wrapper) holding a
# production organizer file, which the run leaves as it was.
set -u
bin=$1
server=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
source "$(dirname "$0")/selfcheck/services.sh"
export TZ=UTC

start_rates "$server"
# The shortcut suite counts on the navigation's horizontal layout, as in the full run.
horizontal_navigation before
real="$scratch/realhome"
mkdir -p "$real/.local/share/Tolvane"
echo '{"items": []}' >"$real/.local/share/Tolvane/Organizer.json"
cp "$real/.local/share/Tolvane/Organizer.json" "$scratch/production.json"
user_database "$real"
as_user_database suite_run before beforedock 900; code=$?
keep before
check "the run ends with status 0" test $code -eq 0
suite_passes_as_named before "$(dirname "$0")/selfcheck/beforedock.names"
check "the real home's organizer file is as it was" \
  cmp "$scratch/production.json" "$real/.local/share/Tolvane/Organizer.json"
check "no scratch defaults file is left" no_scratch_defaults

finish
