#!/usr/bin/env bash
# A FIFO named "color" in one calendar folder and one named "displayname" in another, as a sync
# tool or anyone with write access may leave: the real app never opens them. It finishes its
# launch, its calendar panel lists both calendars' events, the log says why each was not read,
# and it quits on a termination request.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true;com.tolvane.app.calendar-access.info=true'
export TZ=UTC LANG=en_GB.UTF-8 LC_ALL=en_GB.UTF-8

store="$scratch/store"
mkdir -p "$store/Calendars/work" "$store/Calendars/home" "$store/Home/.config/Tolvane"
echo "Work" >"$store/Calendars/work/displayname"
mkfifo "$store/Calendars/work/color" "$store/Calendars/home/displayname"
echo '{"clipboard.enabled": false, "kavoList.enabled": false, "timer.enabled": false, "currency.enabled": false, "calculator.enabled": false, "worldClock.enabled": false, "weather.enabled": false}' \
  >"$store/Home/.config/Tolvane/com.varnoli.check.json"
ics() { printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//e2e//EN\r\n%bEND:VCALENDAR\r\n' "$1"; }
today=$(date +%Y%m%d)
hour=$(date +%H)
ics "BEGIN:VEVENT\r\nUID:standup\r\nSUMMARY:Standup\r\nDTSTART:${today}T${hour}0000Z\r\nDURATION:PT2H\r\nEND:VEVENT\r\n" \
  >"$store/Calendars/work/standup.ics"
ics "BEGIN:VEVENT\r\nUID:dinner\r\nSUMMARY:Dinner\r\nDTSTART:${today}T${hour}3000Z\r\nDURATION:PT2H\r\nEND:VEVENT\r\n" \
  >"$store/Calendars/home/dinner.ics"

FLOATING_DIAG=1 APP_STORE="$store" "$bin/tolvane-check" >/dev/null 2>"$scratch/err" &
app=$!
pids+=("$app")
check "the app finishes its launch" wait_for "$scratch/err" "Snapshot.runIfRequested" 60
check "the log says why the colour was not read" \
  wait_for "$scratch/err" "calendar work: its color was not read: it is a FIFO" 10
check "the log says why the name was not read" \
  wait_for "$scratch/err" "calendar home: its displayname was not read: it is a FIFO" 10
check "a click reaches the calendar's icon" test -n "$(click_module_icon calendar "$scratch/err")"
check "the calendar's list panel opens" wait_until 10 viewable CalendarPanelController
agenda() { sed -n "s/.*FLOATDIAG calendar.agenda $(date +%F) \(.*\)$/\1/p" "$scratch/err" | tail -1 | tr '|' '\n' | sort | paste -sd'|'; }
expected="$hour:00|$hour:30"
lists_all() { [ "$(agenda)" = "$expected" ]; }
wait_until 30 lists_all || true
echo "agenda of today: $(agenda); expected: $expected"
check "the agenda lists both calendars' events" lists_all
[ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/calendar-fifo.png"

kill -TERM "$app"
# Gone, or a zombie waiting for this script to reap it.
quit() { local s; s=$(ps -o stat= -p "$app" 2>/dev/null); [ -z "$s" ] || [[ $s == Z* ]]; }
check "the app quits on a termination request" wait_until 10 quit
kill -KILL "$app" 2>/dev/null
wait "$app" 2>/dev/null

finish
