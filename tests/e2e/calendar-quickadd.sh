#!/usr/bin/env bash
# The dates and times people type into the calendar's quick add land where another calendar
# program reads the same words: with the clock fixed by faketime at Wednesday 10 March 2027,
# noon in London, under British English, lines with dates in numbers (12/03, 25/03/2027,
# 31/03/27), "the 20th", "in 3 days", dotted times, "tonight at 9", "tomorrow at 12am" beside
# a title that begins with "Midnight", and a day range are typed into the real app; khal, set to
# read dates day first, makes its own events from the same day and time words (from the dates
# they name where it has no such words), and lists both calendars alike. A date in the other
# order is refused in the field and writes nothing.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true'
export TZ=Europe/London LANG=en_GB.UTF-8 LC_ALL=en_GB.UTF-8

store="$scratch/store"
personal="$store/Calendars/personal"
reference="$scratch/reference"
mkdir -p "$personal" "$reference" "$store/Home/.config/Tolvane"
echo "Personal" >"$personal/displayname"
cat >"$scratch/khal.conf" <<CONF
[calendars]
[[personal]]
path = $personal
type = calendar
[[reference]]
path = $reference
type = calendar
[locale]
timeformat = %H:%M
dateformat = %d/%m
longdateformat = %d/%m/%Y
datetimeformat = %d/%m %H:%M
longdatetimeformat = %d/%m/%Y %H:%M
local_timezone = Europe/London
default_timezone = Europe/London
CONF
mkdir -p "$scratch/khal"
khal_bin=$(command -v khal)
now="@2027-03-10 12:00:00"
khal() {
  XDG_DATA_HOME="$scratch/khal" XDG_CACHE_HOME="$scratch/khal" XDG_CONFIG_HOME="$scratch/khal" \
    faketime -f "$now" timeout 120 "$khal_bin" -c "$scratch/khal.conf" "$@"
}
echo '{"clipboard.enabled": false, "kavoList.enabled": false, "timer.enabled": false, "currency.enabled": false, "calculator.enabled": false, "worldClock.enabled": false, "weather.enabled": false}' \
  >"$store/Home/.config/Tolvane/com.varnoli.check.json"

FLOATING_DIAG=1 APP_STORE="$store" faketime -f "$now" "$bin/tolvane-check" >/dev/null 2>"$scratch/err" &
app=$!
pids+=("$app")
check "the app finishes its launch" wait_for "$scratch/err" "Snapshot.runIfRequested" 60
icon_x=$(click_module_icon calendar "$scratch/err")
check "a click reaches the calendar's icon" test -n "$icon_x"
check "the calendar's list panel opens" wait_until 10 viewable CalendarPanelController
read -r cx cy <<<"$(test_frame_centre calendar.quickAdd "$scratch/err")"
check "the quick-add field reports its frame" test -n "${cy:-}"
files() { find "$personal" -maxdepth 1 -name '*.ics' | wc -l; }
# Each typed line beside the words khal is given for the same event.
lines=(
  "Dinner 12/03 at 8pm|12/03 20:00 Dinner"
  "Meeting 25/03/2027 14:00|25/03/2027 14:00 Meeting"
  "Exam 31/03/27 9am|31/03/2027 09:00 Exam"
  "Party on the 20th at 8pm|20/03 20:00 Party"
  "Interview in 3 days at 10am|13/03 10:00 Interview"
  "Coffee friday 10.30am|friday 10:30 Coffee"
  "Haircut mon 3.15pm|mon 15:15 Haircut"
  "Movie tonight at 9|today 21:00 Movie"
  "Midnight snack tomorrow at 12am|tomorrow 00:00 Midnight snack"
  "Trip fri-sun|fri sun Trip"
)
count=0
for pair in "${lines[@]}"; do
  line=${pair%%|*}
  xdotool mousemove "${cx:-0}" "${cy:-0}" click 1
  xdotool type --delay 20 "$line"
  xdotool key Return
  count=$((count + 1))
  written() { [ "$(files)" -eq "$count" ]; }
  check "\"$line\" writes its file" wait_until 10 written
  # shellcheck disable=SC2086 # khal reads its day, time and title as separate words
  khal new -a reference ${pair#*|} >/dev/null 2>>"$scratch/khal-new.err"
done
# Month first, where British English writes the day first: refused, nothing written.
xdotool mousemove "${cx:-0}" "${cy:-0}" click 1
xdotool type --delay 20 "Meeting 03/25/2027 14:00"
xdotool key Return
sleep 2
check "a date in the other order writes nothing" test "$(files)" -eq "$count"
check "the app still runs" kill -0 "$app"
kill $(pgrep -P "$app") "$app" 2>/dev/null
wait "$app" 2>/dev/null

list() { khal list -a "$1" --format "{start} {end} {title}" --day-format "" 10/03/2027 10/04/2027 | grep -v '^$'; }
list personal >"$scratch/personal.out" 2>"$scratch/khal.err"
list reference >"$scratch/reference.out" 2>>"$scratch/khal.err"
echo "khal lists what quick add wrote:"; cat "$scratch/personal.out"
check "khal makes its own events from the same words" \
  test "$(find "$reference" -maxdepth 1 -name '*.ics' | wc -l)" -eq "$count"
check "khal warns of nothing" test ! -s "$scratch/khal.err" -a ! -s "$scratch/khal-new.err"
check "quick add's events are khal's, day for day and minute for minute" \
  diff "$scratch/reference.out" "$scratch/personal.out"
[ "$failed" -eq 0 ] || { cat "$scratch/khal.err" "$scratch/khal-new.err"; tail -20 "$scratch/err"; }
finish
