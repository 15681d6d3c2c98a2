#!/usr/bin/env bash
# How long a hostile calendar folder holds the app's main loop at the calendar panel's opening:
# 40 files, each with a time zone of its own that changes every second since 1601 and an event
# in it every seven minutes (a day of some 8,000 occurrences). The longest wait for an answer to
# a window manager's ping (sent every 10 ms to the app's status bar) from just before the
# calendar's icon is clicked until six seconds later. Runs the check identity in a scratch store;
# starts its own Xvfb + openbox.
# Usage: bench/calendar-crowded-block.sh [build folder, default build/Release]
# Target: ≤ 16 ms (a frame); exits non-zero when it is missed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)

source "$root/bench/own-session.sh"
own_display CROWDED_BENCH_INNER "$build"
# The e2e helpers' scratch home (removed at exit, the app with it), bar and icon clicks.
source "$root/tests/e2e/lib.sh"
export TZ=UTC LANG=en_GB.UTF-8 LC_ALL=en_GB.UTF-8
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true'

store="$scratch/store"
work="$store/Calendars/work"
mkdir -p "$work" "$store/Home/.config/Tolvane"
echo '{"clipboard.enabled": false, "kavoList.enabled": false, "timer.enabled": false, "currency.enabled": false, "calculator.enabled": false, "worldClock.enabled": false, "weather.enabled": false}' \
  >"$store/Home/.config/Tolvane/com.varnoli.check.json"
ics() { printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n%bEND:VCALENDAR\r\n' "$1"; }
hour=$(date +%H)
for i in $(seq 1 40); do
  ics "BEGIN:VTIMEZONE\r\nTZID:Odd/Z$i\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nRRULE:FREQ=SECONDLY\r\nTZOFFSETFROM:+0$((i % 9))00\r\nTZOFFSETTO:+0$((i % 9))00\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:crowd$i\r\nSUMMARY:Crowd $i\r\nDTSTART;TZID=Odd/Z$i:20200101T${hour}1000\r\nDURATION:PT1M\r\nRRULE:FREQ=MINUTELY;INTERVAL=7\r\nEND:VEVENT\r\n" \
    >"$work/crowd$i.ics"
done

FLOATING_DIAG=1 APP_STORE="$store" "$build/bin/tolvane-check" >/dev/null 2>"$scratch/err" &
app=$!
pids+=($app)
wait_for "$scratch/err" "Snapshot.runIfRequested" 60 ||
  { echo "calendar-crowded-block: no launch" >&2; exit 1; }
sleep 3
bar=$(status_bar)
"$build/tests/e2e/e2e-window-ping" "$bar" 30 >"$scratch/ping" &
ping_pid=$!
sleep 0.3
click_module_icon calendar "$scratch/err" >/dev/null ||
  echo "calendar-crowded-block: the calendar's icon did not answer" >&2
sleep 6
kill "$ping_pid" 2>/dev/null
wait "$ping_pid" 2>/dev/null
longest=$(grep -o "PONG ms=[0-9]*" "$scratch/ping" | cut -d= -f2 | sort -n | tail -n1)
echo "calendar-crowded-block: longest main-loop wait ${longest:-none} ms"
[ "${longest:-none}" != none ] && [ "$longest" -le 16 ]
