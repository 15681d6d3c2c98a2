#!/usr/bin/env bash
# The calendar of the real app under Xvfb + openbox with its calendar folder on a small disk
# that fills up while it runs: an event typed into quick add on the full disk is kept, the
# calendar's list panel says that it waits for room, and once room comes back it is written by
# itself, within the retry, and the notice goes.
set -u
bin=$1
if [ -z "${CALENDAR_FULL_INNER:-}" ]; then
  # A mount namespace of our own for the small disk; the X server stays shared.
  CALENDAR_FULL_INNER=1 exec unshare --map-current-user --mount "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true;com.tolvane.app.calendar-access.info=true'
export TZ=Europe/London LANG=en_GB.UTF-8 LC_ALL=en_GB.UTF-8

disk="$scratch/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=2m tmpfs "$disk" || { echo "FAIL no small disk can be mounted here"; exit 1; }
store="$disk/store"
work="$store/Calendars/work"
mkdir -p "$work" "$store/Home/.config/Tolvane"
echo Work >"$work/displayname"
echo '{"clipboard.enabled": false, "kavoList.enabled": false, "timer.enabled": false, "currency.enabled": false, "calculator.enabled": false, "worldClock.enabled": false, "weather.enabled": false}' \
  >"$store/Home/.config/Tolvane/com.varnoli.check.json"
welcome_seen "$store/Home"
log="$scratch/err"
FLOATING_DIAG=1 APP_STORE="$store" "$bin/tolvane-check" >/dev/null 2>"$log" &
app=$!
pids+=("$app")
check "the app finishes its launch" wait_for "$log" "Snapshot.runIfRequested" 60
icon_x=$(click_module_icon calendar "$log")
check "a click reaches the calendar's icon" test -n "$icon_x"
check "the calendar's list panel opens" wait_until 10 viewable CalendarPanelController
read -r cx cy <<<"$(test_frame_centre calendar.quickAdd "$log")"
check "the quick-add field reports its frame" test -n "${cy:-}"

dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
xdotool mousemove "${cx:-0}" "${cy:-0}" click 1
xdotool type --delay 20 "Dentist tomorrow 3pm"
xdotool key Return
events() { find "$work" -name '*.ics' | wc -l; }
check "the panel says that the change waits for room" \
  wait_for "$log" "FLOATDIAG calendar.readNotice A calendar change waits to be written: the disk is full." 10
check "nothing is written on the full disk" test "$(events)" -eq 0
check "quick add shows no error" bash -c "! grep -q 'Couldn.t save' '$log'"

rm -f "$disk/filler"
written() { [ "$(events)" -eq 1 ] && grep -q 'SUMMARY:Dentist' "$work"/*.ics; }
check "with room again the event is written by itself" wait_until 10 written
notice_gone() { grep 'FLOATDIAG calendar.readNotice' "$log" | tail -1 | grep -qv 'waits'; }
check "the notice goes" wait_until 5 notice_gone
check "the app still runs" kill -0 "$app"
[ "$failed" -eq 0 ] || grep -E 'readNotice|calendar-access' "$log" | tail -10
finish
