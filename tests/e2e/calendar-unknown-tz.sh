#!/usr/bin/env bash
# An unknown TZ cannot blank the calendar. The real app under Xvfb + openbox, started with a TZ
# that names no zone (a made-up name, a file that is no zone, an offset past any zone): each
# time it says once in its log that the system's zone stands in, and the calendar's agenda
# lists today, under today's date in that zone, with its all-day event and the event of this
# hour at the time date(1) gives in the system's zone.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true'
export LANG=en_GB.UTF-8 LC_ALL=en_GB.UTF-8

system() { env -u TZ date "$@"; }
today=$(system +%F)
hour=$(system +%H)
expected=$(printf '%s\n' allday "$hour:30" | sort | paste -sd'|')

run() { # run TZ: one launch with TZ set so, its checks
  local tz=$1 store="$scratch/store-${#tz}" work
  work="$store/Calendars/work"
  mkdir -p "$work" "$store/Home/.config/Tolvane"
  echo '{"clipboard.enabled": false, "kavoList.enabled": false, "timer.enabled": false, "currency.enabled": false, "calculator.enabled": false, "worldClock.enabled": false, "weather.enabled": false}' \
    >"$store/Home/.config/Tolvane/com.varnoli.check.json"
  ics() { printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//e2e//EN\r\n%bEND:VCALENDAR\r\n' "$1"; }
  ics "BEGIN:VEVENT\r\nUID:holiday\r\nSUMMARY:Holiday\r\nDTSTART;VALUE=DATE:$(system +%Y%m%d)\r\nDTEND;VALUE=DATE:$(system -d '+1 day' +%Y%m%d)\r\nEND:VEVENT\r\n" \
    >"$work/holiday.ics"
  ics "BEGIN:VEVENT\r\nUID:review\r\nSUMMARY:Review\r\nDTSTART:$(system -u -d "$today $hour:30" +%Y%m%dT%H%M%SZ)\r\nDURATION:PT2H\r\nEND:VEVENT\r\n" \
    >"$work/review.ics"
  local err="$scratch/err-${#tz}"
  TZ=$tz FLOATING_DIAG=1 APP_STORE="$store" "$bin/tolvane-check" >/dev/null 2>"$err" &
  local app=$!
  pids+=("$app")
  check "TZ=$tz: the app finishes its launch" wait_for "$err" "Snapshot.runIfRequested"
  check "TZ=$tz: it says once that the system's zone stands in" \
    test "$(grep -c 'TZ names no time zone this system knows' "$err")" -eq 1
  local x
  x=$(click_module_icon calendar "$err")
  check "TZ=$tz: a click opens the calendar" test -n "$x"
  agenda() { sed -n "s/.*FLOATDIAG calendar.agenda $today \(.*\)$/\1/p" "$err" | tail -1 | tr '|' '\n' | sort | paste -sd'|'; }
  listed() { [ "$(agenda)" = "$expected" ]; }
  wait_until 15 listed || true
  echo "TZ=$tz: agenda $today: $(agenda); expected: $expected"
  check "TZ=$tz: the agenda lists today's events under today's date" listed
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
}

for tz in Garbage/Zone :/etc/passwd UTC+99; do
  run "$tz"
done
finish
