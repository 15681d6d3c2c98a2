#!/usr/bin/env bash
# The calendar of the real app under Xvfb + openbox, reached by a click on its menu-bar icon:
# a fixture vdir (a weekly series whose slot today is skipped and whose next one is moved to
# today, an all-day event, a New York event, a broken file) lists today's events at the times
# date(1) computes; a typed quick add writes one new file and changes no other.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true'
export TZ=Europe/London LANG=en_GB.UTF-8 LC_ALL=en_GB.UTF-8


store="$scratch/store"
work="$store/Calendars/work"
mkdir -p "$work" "$store/Home/.config/Tolvane"
echo "Work" >"$work/displayname"
# Only the calendar (and the Kavo Dock's stand-in) has an icon.
echo '{"clipboard.enabled": false, "kavoList.enabled": false, "timer.enabled": false, "currency.enabled": false, "calculator.enabled": false, "worldClock.enabled": false, "weather.enabled": false}' \
  >"$store/Home/.config/Tolvane/com.varnoli.check.json"

day() { date -d "$1" +%Y%m%d; }
today=$(day today)
# wall ZONE DAY HH:MM: the wall time in ZONE, as iCalendar writes it, of DAY at HH:MM here.
wall() { TZ=$1 date -d "TZ=\"Europe/London\" $(date -d "$2" +%F) $3" +%Y%m%dT%H%M%S; }
ics() { printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//e2e//EN\r\n%bEND:VCALENDAR\r\n' "$1"; }
# The agenda of today lists what still runs or is to come: every timed event is placed in the
# current hour. The series' slot today (on the hour, running now) is skipped, the next one is
# moved to today at twenty past, and the New York call is at twenty to.
hour=$(date +%H)
ics "BEGIN:VEVENT\r
UID:standup\r
SUMMARY:Standup\r
DTSTART;TZID=Europe/Berlin:$(wall Europe/Berlin '-14 days' "$hour:00")\r
DURATION:PT1H\r
RRULE:FREQ=WEEKLY;COUNT=6\r
EXDATE;TZID=Europe/Berlin:$(wall Europe/Berlin today "$hour:00")\r
END:VEVENT\r
BEGIN:VEVENT\r
UID:standup\r
SUMMARY:Standup (moved)\r
RECURRENCE-ID;TZID=Europe/Berlin:$(wall Europe/Berlin '+7 days' "$hour:00")\r
DTSTART;TZID=Europe/Berlin:$(wall Europe/Berlin today "$hour:20")\r
DURATION:PT2H\r
END:VEVENT\r
" >"$work/standup.ics"
ics "BEGIN:VEVENT\r
UID:holiday\r
SUMMARY:Holiday\r
DTSTART;VALUE=DATE:${today}\r
DTEND;VALUE=DATE:$(day '+1 day')\r
END:VEVENT\r
" >"$work/holiday.ics"
ics "BEGIN:VEVENT\r
UID:call\r
SUMMARY:Call\r
DTSTART;TZID=America/New_York:$(wall America/New_York today "$hour:40")\r
DURATION:PT45M\r
END:VEVENT\r
" >"$work/call.ics"
printf 'BEGIN:VCALENDAR\r\nthis is not' >"$work/broken.ics"
(cd "$work" && sha256sum ./*.ics) >"$scratch/before.sums"

# What date(1) makes of those two back in this zone.
back() { TZ=Europe/London date -d "TZ=\"$1\" ${2:0:4}-${2:4:2}-${2:6:2} ${2:9:2}:${2:11:2}" +%H:%M; }
moved=$(back Europe/Berlin "$(wall Europe/Berlin today "$hour:20")")
call=$(back America/New_York "$(wall America/New_York today "$hour:40")")
expected=$(printf '%s\n' allday "$moved" "$call" | sort | paste -sd'|')

FLOATING_DIAG=1 APP_STORE="$store" "$bin/tolvane-check" >/dev/null 2>"$scratch/err" &
app=$!
pids+=("$app")
check "the app finishes its launch" wait_for "$scratch/err" "Snapshot.runIfRequested"
icon_x=$(click_module_icon calendar "$scratch/err")
check "a click reaches the calendar's icon" test -n "$icon_x"
check "a click on the calendar icon opens its list panel" wait_until 10 viewable CalendarPanelController
check "the agenda lists today" wait_for "$scratch/err" "FLOATDIAG calendar.agenda $(date +%F) "
agenda_today() { sed -n "s/.*FLOATDIAG calendar.agenda $(date +%F) \(.*\)$/\1/p" "$scratch/err" | tail -1 | tr '|' '\n' | sort | paste -sd'|'; }
# The folder is read off the main thread: the agenda fills in as the reads land.
agenda_is_expected() { [ "$(agenda_today)" = "$expected" ]; }
wait_until 10 agenda_is_expected || true
shown=$(agenda_today)
echo "agenda today: ${shown:-none}; expected: $expected"
check "today's rows are the all-day event, the moved standup and the call, at date(1)'s times" test "$shown" = "$expected"

if [ -n "${TOLVANE_RENDER_DOCS:-}" ] && command -v import >/dev/null; then
  import -window "$(xwininfo -name CalendarPanelController | awk '/Window id/ {print $4}')" \
    "$(cd "$(dirname "$0")/../.." && pwd)/docs/calendar-panel.png"
fi

read -r cx cy <<<"$(test_frame_centre calendar.quickAdd "$scratch/err")"
check "the quick-add field reports its frame" test -n "${cy:-}"
xdotool mousemove "${cx:-0}" "${cy:-0}" click 1
xdotool type --delay 20 "Dentist tomorrow at 3pm"
xdotool key Return
new_file() { [ "$(find "$work" -maxdepth 1 -name '*.ics' | wc -l)" -eq 5 ]; }
check "the quick add writes one new event file" wait_until 10 new_file
check "no other file changed" bash -c "cd '$work' && sha256sum -c --quiet '$scratch/before.sums'"
added=$(find "$work" -maxdepth 1 -name '*.ics' -newer "$scratch/before.sums" | head -n1)
check "the new file is one parsable event named as typed" bash -c \
  "grep -q '^BEGIN:VEVENT' '$added' && grep -q '^SUMMARY:Dentist' '$added' && grep -q '^END:VCALENDAR' '$added'"
# unfold FILE: the file's content lines, folded continuations joined back on.
unfold() { tr -d '\r' <"$1" | sed ':a;N;$!ba;s/\n //g'; }
check "it starts tomorrow at 15:00" bash -c "$(declare -f unfold); unfold '$added' | grep -q '^DTSTART.*:$(day tomorrow)T150000$'"
check "no temporary file is left" bash -c "! find '$work' -name '.*' -newer '$scratch/before.sums' | grep -q ."
check "the app still runs" kill -0 "$app"

finish
