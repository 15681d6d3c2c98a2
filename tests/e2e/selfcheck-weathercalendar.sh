#!/usr/bin/env bash
# The self-check runner's "weathercalendar" key in the real development build: the weather and
# calendar panel with fixed forecasts and appointments, the captures of every tool at each
# surface contrast, then the World Clock filled with seven and then more cities at the left,
# right and top edges; every check passes, its PASS names are those of
# selfcheck/weathercalendar.names in order, and the user's four cities are back afterwards. With
# the broken fixtures the design review an hour late, captures taken without the Timer and the
# clock count check fail the run.
set -u
bin=$1
server=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
source "$(dirname "$0")/selfcheck/services.sh"
# The weather and calendar suite makes its 00:30 paging checks only from 2:00 on, and a run
# over midnight would change its days: near midnight UTC it runs on India's clock (no summer
# time, and no default World Clock city).
case $(date -u +%H) in 23|00|01|02) export TZ=Asia/Kolkata ;; *) export TZ=UTC ;; esac

start_rates "$server"
suite_run wc weathercalendar 600; code=$?
keep wc
check "the run ends with status 0" test $code -eq 0
suite_passes_as_named wc "$(dirname "$0")/selfcheck/weathercalendar.names"
check "it marks the weather and calendar captures, in order" \
  diff <(sed -n 's/^FLOATTEST SHOT \(wc-.*\)$/\1/p' "$scratch/wc.out") - <<'SHOTS'
wc-today
wc-seven-days
wc-eight-hours
wc-timeline-spans
wc-timeline-clipped
wc-bands
wc-agenda-only
wc-month-agenda
wc-year-agenda
wc-all-top
wc-all-bottom
wc-month-bottom
wc-compact-three
wc-headers
wc-editor
wc-tokyo
wc-short-events
wc-edit
wc-read-only
wc-seven-from-today
wc-compact-several
wc-past-day
wc-past-day-dark
wc-past-day-light
wc-delete-confirm
wc-day-chevrons
wc-month-chevrons
wc-year-chevrons-dark
wc-year-chevrons-light
wc-dark
wc-light
wc-no-forecast
wc-no-calendar-access
SHOTS
check "it marks the contrast captures, dark first" \
  diff <(sed -n 's/^FLOATTEST SHOT \(contrast-.*\)$/\1/p' "$scratch/wc.out") - <<'SHOTS'
contrast-dark-subtle
contrast-dark-balanced
contrast-dark-high
contrast-light-subtle
contrast-light-balanced
contrast-light-high
SHOTS
check "it marks a capture per case and edge" \
  test "$(grep -c '^FLOATTEST SHOT worldclock-fit-' "$scratch/wc.out")" -eq 6
check "the four cities are saved back" \
  test "$(grep -o '"timeZoneIdentifier"' "$scratch/wc/store/WorldClock.json" | wc -l)" -eq 4
check "no scratch defaults file is left" no_scratch_defaults

suite_broken wc-broken weathercalendar "FLOATTEST FAIL World Clock 8 cities at Left shows 7 clocks 17 regions" 450
check "wc-broken: the design review an hour late is caught" \
  grep -q '^FLOATTEST FAIL 1–3 PM appointment across the 1 and 2 PM cards slot13 ' "$scratch/wc-broken.out"
check "wc-broken: captures without the Timer are caught, each of them" \
  grep -qxF "FLOATTEST FAIL contrast captures taken (dark/light × subtle/balanced/high) $(
    for look in dark light; do for contrast in subtle balanced high; do
      printf 'contrast-%s-%s lacks timer; ' $look $contrast
    done; done | sed 's/; $//')" "$scratch/wc-broken.out"

finish
