#!/usr/bin/env bash
# Quitting after the calendar's list panel was shown is clean: the real app, a Release build
# with the per-tool icons of the test identity, runs under valgrind, opens the list panel from
# its menu-bar icon over a calendar folder with a repeating event, and then quits on a
# termination request. Any read or write of freed or unowned memory on the way (the panel's
# teardown at quit above all) fails the run through valgrind's exit status. Leaks are not
# checked: Qt keeps its singletons until the process ends by design. The suppression file
# holds only the one-time allocations of the X, font and GL libraries.
set -u
bin=$1
suppressions=$2
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true'


store="$scratch/store"
work="$store/Calendars/work"
mkdir -p "$work" "$store/Home/.config/Tolvane"
echo "Work" >"$work/displayname"
# Only the calendar has an icon of its own.
echo '{"clipboard.enabled": false, "kavoList.enabled": false, "timer.enabled": false, "currency.enabled": false, "calculator.enabled": false, "worldClock.enabled": false, "weather.enabled": false}' \
  >"$store/Home/.config/Tolvane/com.varnoli.check.json"
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//e2e//EN\r\nBEGIN:VEVENT\r\nUID:daily\r\nSUMMARY:Daily\r\nDTSTART;VALUE=DATE:%s\r\nDTEND;VALUE=DATE:%s\r\nRRULE:FREQ=DAILY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
  "$(date -d '-3 days' +%Y%m%d)" "$(date -d '-2 days' +%Y%m%d)" >"$work/daily.ics"

started=$SECONDS
# Regular expressions run interpreted: valgrind cannot follow the code their compiler makes.
QT_ENABLE_REGEXP_JIT=0 FLOATING_DIAG=1 APP_STORE="$store" valgrind --error-exitcode=99 --leak-check=no \
  --suppressions="$suppressions" --num-callers=40 --log-file="$scratch/valgrind.log" \
  "$bin/tolvane-check" >/dev/null 2>"$scratch/err" &
app=$!
pids+=("$app")
check "the app finishes its launch under valgrind" wait_for "$scratch/err" "Snapshot.runIfRequested" 180

check "the menu bar shows" wait_until 120 status_bar
# The bar answers slowly under valgrind: each spot along it gets a few seconds.
check "a click on the calendar icon reaches it" click_module_icon calendar "$scratch/err" 6
check "the list panel shows" wait_until 60 viewable CalendarPanelController
check "the agenda lists today" wait_for "$scratch/err" "FLOATDIAG calendar.agenda $(date +%F) " 60

kill -TERM "$app"
wait "$app"; code=$?
echo "valgrind run: $((SECONDS - started)) s; $(grep -m1 'ERROR SUMMARY' "$scratch/valgrind.log")"
check "the app quits with status 0 and valgrind found no error" test "$code" -eq 0
check "no invalid read, write or free" \
  bash -c "! grep -qE 'Invalid (read|write|free)|Mismatched free|freed block' '$scratch/valgrind.log'"
check "the quit ran the app's quit steps" grep -qF "LiveShelf.stop" "$scratch/err"
[ "$failed" -eq 0 ] || sed -n '/^==[0-9]*== [A-Z]/,/^==[0-9]*== $/p' "$scratch/valgrind.log" | head -200

finish
