#!/usr/bin/env bash
# The events the real app writes read the same in another vdir calendar program: with the
# clock fixed by faketime at Wednesday 10 March 2027, 10:00 in Berlin, lines typed into the
# calendar's quick add write a single event on Friday (a short weekday name), a weekly series
# that runs across the spring-forward night, a monthly one and an event with a place, and the
# Weather & Calendar panel's editor of the shipping app writes a new event for tomorrow, then,
# opened by clicks on their bars in the day's hours, renames the call, moves the new event a
# day on and renames one occurrence of the weekly series and removes another. khal
# lists exactly those occurrences, at the same wall times, and warns of nothing; today's are
# the ones Tolvane's own agenda shows. A file of the earlier form, its zone named with the
# library's prefix, still reads in Tolvane. Series that khal itself made (a weekly one since
# November 2025, whose file defines its zone by the two changes around its start only, and an
# event of 1969) read in Tolvane at khal's times: today's in the agenda, a year's in the store.
set -u
bin=$1
vdir_list=$2
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true'
export TZ=Europe/Berlin LANG=en_GB.UTF-8 LC_ALL=en_GB.UTF-8

store="$scratch/store"
personal="$store/Calendars/personal"
earlier="$store/Calendars/previous"
mkdir -p "$personal" "$earlier" "$store/Home/.config/Tolvane"
echo "Personal" >"$personal/displayname"
echo "Earlier" >"$earlier/displayname"
# khal's own calendar, after "personal" by name so that quick add still writes to "personal".
shared="$store/Calendars/shared"
mkdir -p "$shared"
echo "Shared" >"$shared/displayname"
cat >"$scratch/khal.conf" <<CONF
[calendars]
[[personal]]
path = $personal
type = calendar
[[shared]]
path = $shared
type = calendar
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
local_timezone = Europe/Berlin
default_timezone = Europe/Berlin
CONF
mkdir -p "$scratch/khal"
khal_bin=$(command -v khal)
khal() {
  XDG_DATA_HOME="$scratch/khal" XDG_CACHE_HOME="$scratch/khal" XDG_CONFIG_HOME="$scratch/khal" \
    timeout 120 "$khal_bin" -c "$scratch/khal.conf" "$@"
}
khal new -a shared -r weekly 2025-11-05 11:00 12:00 Weekly >/dev/null 2>"$scratch/khal-new.err"
khal new -a shared 1969-07-20 20:00 21:00 Moon >/dev/null 2>>"$scratch/khal-new.err"
khal new -a shared 1969-01-05 12:00 13:00 Europe/London London >/dev/null 2>>"$scratch/khal-new.err"
check "khal writes its series and its events of 1969" test "$(find "$shared" -name '*.ics' | wc -l)" -eq 3
echo '{"clipboard.enabled": false, "kavoList.enabled": false, "timer.enabled": false, "currency.enabled": false, "calculator.enabled": false, "worldClock.enabled": false, "weather.enabled": false}' \
  >"$store/Home/.config/Tolvane/com.varnoli.check.json"
# An event as an earlier Tolvane wrote it: the zone named "/freeassociation.sourceforge.net/…".
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tolvane//Calendar//EN\r\nBEGIN:VTIMEZONE\r
TZID:/freeassociation.sourceforge.net/Europe/Berlin\r\nX-LIC-LOCATION:Europe/Berlin\r
BEGIN:STANDARD\r\nTZNAME:CET\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r
TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\nTZNAME:CEST\r
DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nTZOFFSETFROM:+0100\r
TZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:earlier\r
SUMMARY:Earlier\r\nDTSTART;TZID=/freeassociation.sourceforge.net/Europe/Berlin:20270310T190000\r
DTEND;TZID=/freeassociation.sourceforge.net/Europe/Berlin:20270310T200000\r\nEND:VEVENT\r
END:VCALENDAR\r\n' >"$earlier/earlier.ics"

FLOATING_DIAG=1 APP_STORE="$store" faketime -f "@2027-03-10 10:00:00" "$bin/tolvane-check" \
  >/dev/null 2>"$scratch/err" &
app=$!
pids+=("$app")
check "the app finishes its launch" wait_for "$scratch/err" "Snapshot.runIfRequested" 60
icon_x=$(click_module_icon calendar "$scratch/err")
check "a click reaches the calendar's icon" test -n "$icon_x"
check "the calendar's list panel opens" wait_until 10 viewable CalendarPanelController
read -r cx cy <<<"$(test_frame_centre calendar.quickAdd "$scratch/err")"
check "the quick-add field reports its frame" test -n "${cy:-}"
lines=(
  "Dentist fri 3pm"
  "Yoga every week tomorrow 6pm for 90 min"
  "Review every month 2027-03-10 16:00"
  "Call today at 5pm at the office"
)
count=0
for line in "${lines[@]}"; do
  xdotool mousemove "${cx:-0}" "${cy:-0}" click 1
  xdotool type --delay 20 "$line"
  xdotool key Return
  count=$((count + 1))
  written() { [ "$(find "$personal" -maxdepth 1 -name '*.ics' | wc -l)" -eq "$count" ]; }
  check "\"$line\" writes its file" wait_until 10 written
done

# Today's agenda in Tolvane: khal's weekly at 11:00, the review, the call and the earlier file's
# event.
agenda() { sed -n "s/.*FLOATDIAG calendar.agenda 2027-03-10 \(.*\)$/\1/p" "$scratch/err" | tail -1 | tr '|' '\n' | sort | paste -sd'|'; }
agenda_is() { [ "$(agenda)" = "11:00|16:00|17:00|19:00" ]; }
wait_until 10 agenda_is || true
check "Tolvane's agenda of today lists khal's 11:00, 16:00, 17:00 and the earlier file's 19:00 ($(agenda))" agenda_is
check "the app still runs" kill -0 "$app"
# faketime runs the app as its child: both go, so that the next launch is not handed over.
kill $(pgrep -P "$app") "$app" 2>/dev/null
wait "$app" 2>/dev/null
wait_until 10 bash -c '! xwininfo -root -tree | grep -qF "\"Tolvane status bar\""'

# A new event made in the editor of the Weather & Calendar panel of the shipping app: tomorrow,
# which the editor proposes from 09:00 to 10:00.
printf '{"manualCityName":"Berlin","manualCity":{"name":"Berlin","displayName":"Berlin, Germany","latitude":52.52,"longitude":13.41,"timeZoneIdentifier":"Europe/Berlin"},"forecastTimeZoneIdentifier":"Europe/Berlin"}\n' \
  >"$store/Weather.json"
FLOATING_DIAG=1 APP_STORE="$store" faketime -f "@2027-03-10 10:05:00" "$bin/tolvane" \
  >/dev/null 2>"$scratch/err2" &
app=$!
pids+=("$app")
check "the panel's shortcut is in force" wait_for "$scratch/err2" "shortcuts: weatherCalendar active" 60
xdotool key super+alt+5
check "the panel opens" wait_for "$scratch/err2" "FLOATDIAG testframe wc.day.0 {{" 30
settled_frame wc.day.0 "$scratch/err2" >/dev/null
read -r dx dy <<<"$(test_frame_centre wc.day.0 "$scratch/err2")"
xdotool mousemove "${dx:-0}" "${dy:-0}" click 1
check "a click on today opens its hours" wait_for "$scratch/err2" "FLOATDIAG testframe wc.add {{" 10
xdotool key Right
settled_frame wc.add "$scratch/err2" >/dev/null
read -r ax ay <<<"$(test_frame_centre wc.add "$scratch/err2")"
xdotool mousemove "${ax:-0}" "${ay:-0}" click 1
check "New Event opens the editor" wait_for "$scratch/err2" "FLOATDIAG testframe wc.editor.title {{" 10
settled_frame wc.editor.title "$scratch/err2" >/dev/null
xdotool type --delay 60 "Haircut"
xdotool key Return
check "Return saves it" wait_for "$scratch/err2" "FLOATDIAG testframe wc.editor.title gone" 10
count=$((count + 1))
written() { [ "$(find "$personal" -maxdepth 1 -name '*.ics' | wc -l)" -eq "$count" ]; }
check "the editor writes its file into the own calendar" wait_until 10 written

# Events changed in the same editor, each opened by a click on its bar in the day's hours: the
# call renamed, the haircut moved a day on, the first yoga of the series renamed alone and the
# second removed alone.
file_of() { grep -lF "SUMMARY:$1" "$personal"/*.ics | head -1; }
editor_has_focus() { [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = Event ]; }
# open_event FILE WALL-TIME: clicks the bar of that file's event in the hour that starts at
# WALL-TIME ("2027-03-11 18:00"), paging the hours on until the bar has settled inside the
# panel, and waits for the editor.
open_event() {
  local slot name frame x w since page wx ww
  slot=h$(date -d "TZ=\"Europe/Berlin\" $2" +%s)
  read -r wx ww <<<"$(xwininfo -name "Weather & Calendar" | awk '/Absolute upper-left X/ {x = $4} /Width:/ {w = $2} END {print x, w}')"
  for page in 1 2 3 4; do
    name=$(grep -F "testframe wc.seg.$1" "$scratch/err2" | grep -F ".$slot {{" | tail -1 | awk '{print $3}')
    frame=$([ -n "$name" ] && settled_frame "$name" "$scratch/err2")
    read -r x _ w _ <<<"${frame:-}"
    if [ -n "${w:-}" ] && [ "$x" -ge "$wx" ] && [ $((x + w)) -le $((wx + ww)) ]; then
      since=$(lines_of "$scratch/err2")
      read -r ex ey <<<"$(test_frame_centre "$name" "$scratch/err2")"
      xdotool mousemove "$ex" "$ey" click 1
      since_in "$scratch/err2" "$since" "FLOATDIAG testframe wc.editor.title {{" 10 || return 1
      # The editor is a window of its own: keys sent before the window manager hands it the
      # focus go to the panel under it.
      wait_until 10 editor_has_focus
      return
    fi
    press wc.hours.next 0
  done
  return 1
}
# press NAME SINCE: clicks the test frame NAME once it has been shown since line SINCE of the
# log and settled.
press() {
  since_in "$scratch/err2" "$2" "FLOATDIAG testframe $1 {{" 10 && settled_frame "$1" "$scratch/err2" >/dev/null || return 1
  read -r px py <<<"$(test_frame_centre "$1" "$scratch/err2")"
  xdotool mousemove "$px" "$py" click 1
}
saved_with() { grep -qF "$2" "$1"; }
call=$(file_of Call)
yoga=$(file_of Yoga)
haircut=$(file_of Haircut)
xdotool key Left
check "a click on the call's bar opens it in the editor" open_event "$call" "2027-03-10 17:00"
xdotool key ctrl+a
xdotool type --delay 60 "Call Anna"
xdotool key Return
check "Return saves the renamed call" wait_until 10 saved_with "$call" "SUMMARY:Call Anna"
xdotool key Right
check "a click on the haircut's bar opens it" open_event "$haircut" "2027-03-11 09:00"
# From the title to the start's day, which British English writes first, one on.
xdotool key Tab Tab Up
since=$(lines_of "$scratch/err2")
press wc.editor.save 0
check "Save moves the haircut to Friday" wait_until 10 saved_with "$haircut" "DTSTART;TZID=Europe/Berlin:20270312T090000"
check "a click on the first yoga's bar opens it" open_event "$yoga" "2027-03-11 18:00"
xdotool key ctrl+a
xdotool type --delay 60 "Yoga outside"
xdotool key Return
check "Return saves that occurrence alone" wait_until 10 saved_with "$yoga" "SUMMARY:Yoga outside"
xdotool key Right Right Right Right Right Right Right
check "a click on the next yoga's bar opens it" open_event "$yoga" "2027-03-18 18:00"
since=$(lines_of "$scratch/err2")
press wc.editor.delete 0
check "Delete This Event Only removes the occurrence" press wc.editor.deleteOne "$since"
check "the removed occurrence is written" wait_until 10 saved_with "$yoga" "EXDATE"
# Tolvane's own panel shows the moved haircut where khal will: Friday, 09:00.
shows_bar() { tail -n +$(($3 + 1)) "$scratch/err2" | grep -F "testframe wc.seg.$1" | grep -qF ".h$(date -d "TZ=\"Europe/Berlin\" $2" +%s) {{"; }
since=$(lines_of "$scratch/err2")
xdotool key Left Left Left Left Left Left
check "the panel shows the moved haircut on Friday at 09:00" wait_until 10 shows_bar "$haircut" "2027-03-12 09:00" "$since"
# The app goes with faketime, as the first did.
kill $(pgrep -P "$app") "$app" 2>/dev/null
wait "$app" 2>/dev/null

khal list -a personal --format "{start} {end} {title}" --day-format "" \
  2027-03-10 2027-04-05 >"$scratch/khal.out" 2>"$scratch/khal.err"
echo "khal lists:"; cat "$scratch/khal.out"
check "khal warns of nothing" test ! -s "$scratch/khal.err"
check "khal lists the occurrences Tolvane wrote, at their wall times" diff - "$scratch/khal.out" <<'LIST'
2027-03-10 16:00 2027-03-10 17:00 Review
2027-03-10 17:00 2027-03-10 18:00 Call Anna
2027-03-11 18:00 2027-03-11 19:30 Yoga outside
2027-03-12 09:00 2027-03-12 10:00 Haircut
2027-03-12 15:00 2027-03-12 16:00 Dentist
2027-03-25 18:00 2027-03-25 19:30 Yoga
2027-04-01 18:00 2027-04-01 19:30 Yoga
LIST
check "every zone is named plainly" bash -c "! grep -h 'TZID' '$personal'/*.ics | grep -q 'freeassociation'"

# khal's own series over a year, across both changes of the clocks, and its events of 1969: the
# occurrences Tolvane's store reads are khal's.
mkdir -p "$scratch/khal-only"
cp -r "$shared" "$scratch/khal-only/"
for range in "2027-03-01 2028-03-20" "1969-01-01 1969-12-31"; do
  read -r first after <<<"$range"
  khal list -a shared --format "{start} {end} {title}" --day-format "" "$first" "$after" \
    | grep -v '^$' >"$scratch/khal-shared.out" 2>>"$scratch/khal.err"
  TZ=Europe/Berlin "$vdir_list" "$scratch/khal-only" "$first" "$after" >"$scratch/tolvane-shared.out"
  check "Tolvane reads khal's occurrences from $first on as khal does ($(wc -l <"$scratch/khal-shared.out") of them)" \
    diff "$scratch/khal-shared.out" "$scratch/tolvane-shared.out"
done
check "khal writes and lists its own without a warning" test ! -s "$scratch/khal-new.err"
[ "$failed" -eq 0 ] || { cat "$scratch/khal.err"; tail -20 "$scratch/err"; grep -F "wc." "$scratch/err2" | tail -15; }
finish
