#!/usr/bin/env bash
# A hostile calendar file costs only itself: beside two valid events, a file whose own time zone
# has a rule stepped every second since 1601 (libical would work out every one of its changes),
# with one event in that zone. The real app's calendar panel lists the valid events and the
# hostile file's event, read in UTC; the panel says which file's zone was refused, and so does
# the log; the app stays small, its panel still closes and opens, and it quits on a termination
# request.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true;com.tolvane.app.calendar-access.info=true'
export TZ=UTC LANG=en_GB.UTF-8 LC_ALL=en_GB.UTF-8

store="$scratch/store"
work="$store/Calendars/work"
mkdir -p "$work" "$store/Home/.config/Tolvane"
echo "Work" >"$work/displayname"
echo '{"clipboard.enabled": false, "kavoList.enabled": false, "timer.enabled": false, "currency.enabled": false, "calculator.enabled": false, "worldClock.enabled": false, "weather.enabled": false}' \
  >"$store/Home/.config/Tolvane/com.varnoli.check.json"
ics() { printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//e2e//EN\r\n%bEND:VCALENDAR\r\n' "$1"; }
# The agenda of today lists what still runs or is to come: each event starts in this hour and
# runs for two.
today=$(date +%Y%m%d)
hour=$(date +%H)
ics "BEGIN:VEVENT\r\nUID:standup\r\nSUMMARY:Standup\r\nDTSTART:${today}T${hour}0000Z\r\nDURATION:PT2H\r\nEND:VEVENT\r\n" \
  >"$work/standup.ics"
ics "BEGIN:VEVENT\r\nUID:gym\r\nSUMMARY:Gym\r\nDTSTART:$(date -d '-3 days' +%Y%m%d)T${hour}2000Z\r\nDURATION:PT2H\r\nRRULE:FREQ=DAILY\r\nEND:VEVENT\r\n" \
  >"$work/gym.ics"
ics "BEGIN:VTIMEZONE\r\nTZID:Hostile/Second\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nRRULE:FREQ=SECONDLY\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:trap\r\nSUMMARY:Trap\r\nDTSTART;TZID=Hostile/Second:${today}T${hour}1000\r\nDURATION:PT2H\r\nEND:VEVENT\r\n" \
  >"$work/hostile.ics"

FLOATING_DIAG=1 APP_STORE="$store" "$bin/tolvane-check" >/dev/null 2>"$scratch/err" &
app=$!
pids+=("$app")
check "the app finishes its launch" wait_for "$scratch/err" "Snapshot.runIfRequested" 60
check "a click reaches the calendar's icon" test -n "$(click_module_icon calendar "$scratch/err")"
check "the calendar's list panel opens" wait_until 10 viewable CalendarPanelController
agenda() { sed -n "s/.*FLOATDIAG calendar.agenda $(date +%F) \(.*\)$/\1/p" "$scratch/err" | tail -1 | tr '|' '\n' | sort | paste -sd'|'; }
expected="$hour:00|$hour:10|$hour:20"
lists_all() { [ "$(agenda)" = "$expected" ]; }
# The folder is read off the main thread: the agenda fills in as the reads land.
wait_until 30 lists_all || true
echo "agenda of today: $(agenda); expected: $expected"
check "the agenda lists the valid events and the hostile file's event in UTC" lists_all
check "the panel says which file's zone was refused" \
  wait_for "$scratch/err" "FLOATDIAG calendar.readNotice hostile.ics: its time zone Hostile/Second (read in UTC)" 10
check "the log says it once" test "$(grep -c 'its time zone Hostile/Second changes more often' "$scratch/err")" -eq 1
[ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/calendar-hostile.png"
rss=$(awk '/VmRSS/ {print $2}' "/proc/$app/status")
echo "resident: $((rss / 1024)) MB"
check "the app stays small (under 400 MB resident)" test "$rss" -lt 409600
xdotool key Escape
check "the panel still closes on Escape" wait_gone CalendarPanelController 10
check "and opens again from its icon" test -n "$(click_module_icon calendar "$scratch/err")"
check "the list panel shows again" wait_until 10 viewable CalendarPanelController

kill -TERM "$app"
# Gone, or a zombie waiting for this script to reap it.
quit() { local s; s=$(ps -o stat= -p "$app" 2>/dev/null); [ -z "$s" ] || [[ $s == Z* ]]; }
check "the app quits on a termination request" wait_until 10 quit
kill -KILL "$app" 2>/dev/null
wait "$app" 2>/dev/null

finish
