#!/usr/bin/env bash
# The Weather & Calendar panel of the real app under Xvfb + openbox: an isolated store with a
# manual city and a calendar folder holding a timed and an all-day event today, a loopback
# forecast service dated today. The panel opens without a forecast (isolated runs never poll)
# and with the all-day band on today; a click on its refresh arrow fetches one, the day card
# gets its forecast and the band stays. A click on today opens its hours (Up and Down close and
# reopen them), Right moves to tomorrow, New Event opens the editor; a typed title, start and
# end and Return write exactly one new file that reads back with them, and the panel shows the
# new event in its hours; Escape closes it. The shipping app runs, opened by its shortcut
# Super+Alt+5: the other builds show sample weather in the launches that open floating tools.
set -u
bin=$1
server=$2
ics_read=$3
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.shortcuts.info=true'
export TZ=Europe/London LANG=en_GB.UTF-8 LC_ALL=en_GB.UTF-8

# The forecast service's answer: London, today and the next days, every hour of today.
midnight=$(date -d "today 00:00" +%s)
now=$(date +%s)
hours="" temps="" codes="" days="" highs="" lows="" dcodes=""
for h in $(seq 0 23); do
  t=$(date -d "today $h:00" +%s)
  hours="$hours$t," temps="${temps}$((8 + h % 5)).5," codes="${codes}2,"
done
for d in 0 1 2 3 4; do
  days="$days$(date -d "today +$d days 00:00" +%s)," highs="${highs}1$d.0," lows="${lows}$d.5," dcodes="${dcodes}3,"
done
body=$(printf '{"latitude":51.51,"longitude":-0.13,"utc_offset_seconds":0,"timezone":"Europe/London",'\
'"current":{"time":%s,"interval":900,"temperature_2m":11.2,"relative_humidity_2m":70,'\
'"apparent_temperature":10.1,"is_day":1,"weather_code":2,"pressure_msl":1015.0,"visibility":20000.0},'\
'"hourly":{"time":[%s],"temperature_2m":[%s],"weather_code":[%s]},'\
'"daily":{"time":[%s],"weather_code":[%s],"temperature_2m_max":[%s],"temperature_2m_min":[%s]}}' \
  "$now" "${hours%,}" "${temps%,}" "${codes%,}" "${days%,}" "${dcodes%,}" "${highs%,}" "${lows%,}")

"$server" "$body" >"$scratch/requests" &
pids+=($!)
check "the forecast service listens" wait_for "$scratch/requests" "" 10
port=$(head -1 "$scratch/requests")

mkdir -p "$scratch/app"
cp "$bin/tolvane" "$scratch/app/"
printf '{"WeatherServiceURL": "http://127.0.0.1:%s/v1/forecast"}\n' "$port" >"$scratch/app/Info.json"

store="$scratch/store"
work="$store/Calendars/work"
mkdir -p "$work"
echo "Work" >"$work/displayname"
printf '{"manualCityName":"London","manualCity":{"name":"London","displayName":"London, United Kingdom","latitude":51.51,"longitude":-0.13,"timeZoneIdentifier":"Europe/London"},"forecastTimeZoneIdentifier":"Europe/London"}\n' \
  >"$store/Weather.json"
ics() { printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//e2e//EN\r\n%bEND:VCALENDAR\r\n' "$1"; }
ics "BEGIN:VEVENT\r
UID:review\r
SUMMARY:Review\r
DTSTART;TZID=Europe/London:$(date +%Y%m%d)T060000\r
DTEND;TZID=Europe/London:$(date +%Y%m%d)T070000\r
END:VEVENT\r
" >"$work/review.ics"
ics "BEGIN:VEVENT\r
UID:holiday\r
SUMMARY:Holiday\r
DTSTART;VALUE=DATE:$(date +%Y%m%d)\r
DTEND;VALUE=DATE:$(date -d '+1 day' +%Y%m%d)\r
END:VEVENT\r
" >"$work/holiday.ics"
(cd "$work" && sha256sum ./*.ics) >"$scratch/before.sums"

FLOATING_DIAG=1 APP_STORE="$store" "$scratch/app/tolvane" >"$scratch/out" 2>"$scratch/err" &
app=$!
pids+=("$app")
check "the panel's shortcut is in force" wait_for "$scratch/err" "shortcuts: weatherCalendar active" 30
xdotool key super+alt+5
check "the panel opens with its context line" wait_for "$scratch/err" "FLOATDIAG testframe wc.context {{" 30
check "today's card has no forecast yet" wait_for "$scratch/err" "FLOATDIAG testframe wc.unavailable.day.0 {{" 10
band="FLOATDIAG testframe wc.band.$work/holiday.ics#holiday.0"
check "the all-day event is a band on today" wait_for "$scratch/err" "$band {{" 10
check "nothing was fetched at launch" bash -c "[ \$(wc -l <'$scratch/requests') -eq 1 ]"

# The refresh arrow, once the panel has come to rest on the screen.
read -r x y w h <<<"$(settled_frame wc.refresh "$scratch/err")"
xdotool mousemove $((${x:-0} + ${w:-0} / 2)) $((${y:-0} + ${h:-0} / 2)) click 1
check "the refresh arrow fetches from the loopback service" \
  wait_for "$scratch/requests" "GET /v1/forecast?latitude=51.51" 20
check "today's card gets its forecast" wait_for "$scratch/err" "FLOATDIAG testframe wc.unavailable.day.0 gone" 20
check "the band stays" bash -c "[ \"\$(grep -F '$band ' '$scratch/err' | tail -1 | grep -c gone)\" = 0 ]"

read -r cx cy <<<"$(test_frame_centre wc.day.0 "$scratch/err")"
xdotool mousemove "$cx" "$cy" click 1
check "a click on today opens its hours and agenda" wait_for "$scratch/err" "FLOATDIAG testframe wc.add {{" 10
# The click made the panel key: Up closes the hours and agenda, Down opens them again.
wait_since() { since_in "$scratch/err" "$@"; }
mark=$(wc -l <"$scratch/err")
xdotool key Up
check "Up closes the hours and agenda" wait_since "$mark" "FLOATDIAG testframe wc.add gone"
mark=$(wc -l <"$scratch/err")
xdotool key Down
check "Down opens them again" wait_since "$mark" "FLOATDIAG testframe wc.add {{"
# Tomorrow: the editor proposes 09:00 to 10:00 there.
mark=$(wc -l <"$scratch/err")
xdotool key Right
# New Event keeps its place when the day changes: a click before tomorrow's hours are laid out
# would meet the editor of today's, or a button being replaced.
wait_since "$mark" "FLOATDIAG testframe wc.slot.h$(date -d 'tomorrow 00:00' +%s) {{"
settled_frame wc.add "$scratch/err" >/dev/null
read -r ax ay <<<"$(test_frame_centre wc.add "$scratch/err")"
xdotool mousemove "$ax" "$ay" click 1
check "New Event opens the editor" wait_for "$scratch/err" "FLOATDIAG testframe wc.editor.title {{" 10
settled_frame wc.editor.title "$scratch/err" >/dev/null

# From 01:00 to 02:30 tomorrow, by the keys of the date fields: Tab moves from section to
# section (day, month, year, hour, minute, in British English's order; no AM/PM, as it counts
# the hours to 23), Up and Down step the one in focus.
start=$(date -d "tomorrow 01:00" +%s)
end=$(date -d "tomorrow 02:30" +%s)
xdotool type --delay 60 "Dentist"
xdotool key Tab Tab Tab Tab Tab
for _ in 1 2 3 4 5 6 7 8; do xdotool key Down; done
xdotool key Tab Tab Tab Tab Tab Tab
for _ in $(seq 1 30); do xdotool key Up; done
xdotool key Return
check "Return saves and closes the editor" wait_for "$scratch/err" "FLOATDIAG testframe wc.editor.title gone" 10
new_files() { (cd "$work" && ls ./*.ics | grep -v -e review.ics -e holiday.ics); }
new_file_written() { [ -n "$(new_files)" ]; }
wait_until 10 new_file_written
new=$(new_files)
check "exactly one new event file" test "$(echo "$new" | grep -c .)" = 1
check "the other files are byte-identical" bash -c "cd '$work' && sha256sum -c --quiet '$scratch/before.sums'"
read_back=$("$ics_read" "$work/${new#./}")
check "it reads back with the typed title, start and end" test "$read_back" = "$(printf 'Dentist\t%s\t%s' "$start" "$end")"
uid=${new#./}
check "the panel shows the new event in its hours" \
  wait_for "$scratch/err" "FLOATDIAG testframe wc.seg.$work/$uid#${uid%.ics}.h$start {{" 10
if [ -n "${TOLVANE_RENDER_DOCS:-}" ] && command -v import >/dev/null; then
  import -window "$(xwininfo -name "Weather & Calendar" | awk '/Window id/ {print $4}')" \
    "$(cd "$(dirname "$0")/../.." && pwd)/docs/weather-calendar.png"
fi
check "the app still runs" kill -0 "$app"
# The editor gave the keyboard back to the panel: Escape closes it.
panel_has_focus() { [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = "Weather & Calendar" ]; }
wait_until 5 panel_has_focus
echo "focus before Escape: $(xdotool getwindowfocus getwindowname 2>&1)" >&2
mark=$(wc -l <"$scratch/err")
xdotool key Escape
check "Escape closes the panel" wait_since "$mark" "FLOATDIAG testframe wc.context gone"
[ "$failed" -eq 0 ] || { tail -30 "$scratch/err"; echo "read back: $read_back"; }
finish
