#!/usr/bin/env bash
# The calendar of the real app across Berlin's spring-forward night (29 March 2026: the clocks
# go from 02:00 to 03:00), with the clock fixed by faketime. A daily series at 02:30 and a
# single event at 02:15 on that night: the calendar's day list (its agenda of the day) shows the
# series' occurrence of the gap day at 03:30 and the single event at 03:15 (a time the clocks
# skip reads with the offset before the gap), and on the day after the series is back at 02:30.
# Each day is a launch of its own whose fixed clock puts it at five past midnight, so the whole
# day is still to come.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true'
export TZ=Europe/Berlin LANG=en_GB.UTF-8 LC_ALL=en_GB.UTF-8


store="$scratch/store"
work="$store/Calendars/work"
mkdir -p "$work" "$store/Home/.config/Tolvane"
echo "Work" >"$work/displayname"
echo '{"clipboard.enabled": false, "kavoList.enabled": false, "timer.enabled": false, "currency.enabled": false, "calculator.enabled": false, "worldClock.enabled": false, "weather.enabled": false}' \
  >"$store/Home/.config/Tolvane/com.varnoli.check.json"
ics() { printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//e2e//EN\r\n%bEND:VCALENDAR\r\n' "$1"; }
ics "BEGIN:VEVENT\r
UID:night\r
SUMMARY:Night shift\r
DTSTART;TZID=Europe/Berlin:20260327T023000\r
DURATION:PT30M\r
RRULE:FREQ=DAILY;COUNT=5\r
END:VEVENT\r
" >"$work/night.ics"
ics "BEGIN:VEVENT\r
UID:ferry\r
SUMMARY:Ferry\r
DTSTART;TZID=Europe/Berlin:20260329T021500\r
DURATION:PT20M\r
END:VEVENT\r
" >"$work/ferry.ics"

# agenda_on DAY EXPECTED: launches the app at 00:05 of DAY, opens the calendar from its icon and
# checks that the agenda of that day lists EXPECTED (start times joined by "|", sorted).
agenda_on() {
  local day=$1 expected=$2 err="$scratch/err.$1" app icon_x shown
  FLOATING_DIAG=1 APP_STORE="$store" faketime -f "@$day 00:05:00" "$bin/tolvane-check" \
    >/dev/null 2>"$err" &
  app=$!
  pids+=("$app")
  check "$day: the app finishes its launch" wait_for "$err" "Snapshot.runIfRequested" 60
  icon_x=$(click_module_icon calendar "$err")
  check "$day: a click reaches the calendar's icon" test -n "$icon_x"
  check "$day: the calendar's list panel opens" wait_until 10 viewable CalendarPanelController
  check "$day: the agenda lists the day" wait_for "$err" "FLOATDIAG calendar.agenda $day " 10
  agenda() { sed -n "s/.*FLOATDIAG calendar.agenda $day \(.*\)$/\1/p" "$err" | tail -1 | tr '|' '\n' | sort | paste -sd'|'; }
  # The folder is read off the main thread: the agenda fills in as the reads land.
  matches() { [ "$(agenda)" = "$expected" ]; }
  wait_until 10 matches || true
  shown=$(agenda)
  echo "agenda of $day: ${shown:-none}; expected: $expected"
  check "$day: the agenda shows $expected" test "$shown" = "$expected"
  [ "$shown" = "$expected" ] || tail -5 "$err"
  # faketime runs the app as its child and waits for it: the app goes first, so that the next
  # launch is not handed over to it.
  kill $(pgrep -P "$app") "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  wait_until 10 bash -c '! xwininfo -root -tree | grep -qF "\"Tolvane status bar\""'
}

agenda_on 2026-03-28 "02:30"
agenda_on 2026-03-29 "03:15|03:30"
agenda_on 2026-03-30 "02:30"

finish
