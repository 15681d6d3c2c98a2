#!/usr/bin/env bash
# The self-check runner's "wcreal" key in the real development build, with London as the
# weather city (the panel shows its hours only for a place) and a scratch calendar folder that
# holds an appointment at 00:30 today (before the hours the timeline opens at), a
# weekly series with one occurrence today and an all-day event: the diagnosis walks seven days,
# finds every timed appointment of today drawn, prints one line a day, and leaves the calendar
# folder byte for byte as it was; with the broken fixtures (a walk that never scrolls back to
# midnight, a round-trip event that starts a quarter of an hour later than its drawing check
# expects) today's check and the drawing check fail the run.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
source "$(dirname "$0")/selfcheck/services.sh"
export TZ=Europe/London LANG=en_US.UTF-8

ics() { printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//e2e//EN\r\n%bEND:VCALENDAR\r\n' "$1"; }
day() { date -d "$1" +%Y%m%d; }
# seed NAME: the run NAME's store starts with London as its city and the calendar folder
# "Personal".
seed() {
  local folder="$scratch/$1/store/Calendars/personal"
  mkdir -p "$folder"
  printf '{"manualCityName":"London","manualCity":{"name":"London","displayName":"London, United Kingdom","latitude":51.51,"longitude":-0.13,"timeZoneIdentifier":"Europe/London"},"forecastTimeZoneIdentifier":"Europe/London"}\n' \
    >"$scratch/$1/store/Weather.json"
  echo "Personal" >"$folder/displayname"
  ics "BEGIN:VEVENT\r
UID:early@tolvane.test\r
SUMMARY:Early train\r
DTSTART;TZID=Europe/London:$(day today)T003000\r
DTEND;TZID=Europe/London:$(day today)T011500\r
END:VEVENT\r
" >"$folder/early.ics"
  ics "BEGIN:VEVENT\r
UID:weekly@tolvane.test\r
SUMMARY:Weekly review\r
DTSTART;TZID=Europe/London:$(day '-7 days')T140000\r
DTEND;TZID=Europe/London:$(day '-7 days')T150000\r
RRULE:FREQ=WEEKLY;COUNT=4\r
END:VEVENT\r
" >"$folder/weekly.ics"
  ics "BEGIN:VEVENT\r
UID:holiday@tolvane.test\r
SUMMARY:Holiday\r
DTSTART;VALUE=DATE:$(day today)\r
DTEND;VALUE=DATE:$(day '+1 day')\r
END:VEVENT\r
" >"$folder/holiday.ics"
}
# sums NAME: every file under the run's calendar folder with its digest, in name order.
sums() { (cd "$scratch/$1/store/Calendars" && find . -type f | sort | xargs sha256sum); }

seed real
sums real >"$scratch/before.sums"
started=$(date +%F)
suite_run real wcreal; code=$?
keep real
check "the run ends with status 0" test $code -eq 0
suite_passes_as_named real "$(dirname "$0")/selfcheck/wcreal.names"
check "it reports the access it has" grep -qx 'FLOATTEST INFO access true (fullAccess) sources 1' "$scratch/real.out"
check "one line for each of the seven days" \
  test "$(grep -c '^FLOATTEST INFO day +[0-6]: ' "$scratch/real.out")" -eq 7
# Around midnight the run's today may not be the seeding's: the counts hold for one day only.
if [ "$(date +%F)" = "$started" ]; then
  check "today: three listed, the two timed ones drawn" \
    grep -qx 'FLOATTEST INFO day +0: events 3, timed 2, drawn 2, missing 0' "$scratch/real.out"
  check "nothing on day +6: the series comes back a week on" \
    grep -qx 'FLOATTEST INFO day +6: events 0, timed 0, drawn 0, missing 0' "$scratch/real.out"
fi
check "the calendar folder is left byte for byte as it was" diff "$scratch/before.sums" <(sums real)

seed real-broken
suite_broken real-broken wcreal \
  "FLOATTEST FAIL real calendar: every timed appointment today is drawn, earlier hours included 1 missing"
check "real-broken: the line names the early appointment" \
  grep -q '^FLOATTEST INFO day +0: .*missing 1 \[45min start 0:30 idLen [0-9]* idHasDot true\]$' "$scratch/real-broken.out"
check "real-broken: the round trip's event drawn off its hours is caught" \
  grep -qxF 'FLOATTEST FAIL real EventKit: 10:30–12:15 drawn from halfway along 10 to a quarter into 12 ' \
  "$scratch/real-broken.out"

finish
