#!/usr/bin/env bash
# The self-check runner's "wccpu" key in the real development build, with London as the
# weather city (the panel shows its hours only for a place): the four phase lines come
# in order, each phase has the panels it names (the closing line passes), the tools it opened
# are closed and their placements follow the global ones again; with the broken fixtures (three
# daily cards where the last phase wants seven) the closing line fails the run.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
source "$(dirname "$0")/selfcheck/services.sh"
export TZ=UTC LANG=en_US.UTF-8

# london NAME: the run NAME's store starts with London as its city.
london() {
  mkdir -p "$scratch/$1/store"
  printf '{"manualCityName":"London","manualCity":{"name":"London","displayName":"London, United Kingdom","latitude":51.51,"longitude":-0.13,"timeZoneIdentifier":"Europe/London"},"forecastTimeZoneIdentifier":"Europe/London"}\n' \
    >"$scratch/$1/store/Weather.json"
}

london cpu
suite_run cpu wccpu 240; code=$?
keep cpu
check "the run ends with status 0" test $code -eq 0
suite_passes_as_named cpu "$(dirname "$0")/selfcheck/wccpu.names"
check "the four phases, in order" diff <(sed -n 's/^FLOATTEST CPU //p' "$scratch/cpu.out") \
  <(printf '%s\n' wc-closed wc-open wc-details wc-everything)
# unplaced: no user-defaults file of the run holds one of the placements the phases set.
unplaced() {
  ! grep -rqE '\.openingPosition": *"(topLeft|bottomLeft|bottomRight)"|\.(worldClock|weatherCalendar)\.collectionPosition"' \
    --include='*.json' "$scratch/cpu"
}
check "the placements follow the global ones again" unplaced
check "no scratch defaults file is left" no_scratch_defaults

london cpu-broken
suite_broken cpu-broken wccpu "FLOATTEST FAIL CPU phases run wc-everything: 3 daily cards"

finish
