#!/usr/bin/env bash
# A busy day in the Weather & Calendar panel of the real app under Xvfb + openbox, on a fresh
# install with no weather city: 30 short meetings today. A click on today's card opens its
# hours and New Event though the weather has no place to forecast for, and the prompt for one
# stays beside them. Month and Return open today's agenda: it lies wholly on the screen, the
# wheel scrolls it, Page Down pages on until New Event comes into sight, and a click on that
# opens the editor.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'
export TZ=Europe/London LANG=en_GB.UTF-8 LC_ALL=en_GB.UTF-8

store="$scratch/store"
work="$store/Calendars/work"
mkdir -p "$work"
echo "Work" >"$work/displayname"
today=$(date +%Y%m%d)
base=$(date -d "today 08:00" +%s)
for i in $(seq 0 29); do
  start=$(date -d "@$((base + i * 900))" +%H%M%S)
  end=$(date -d "@$((base + i * 900 + 900))" +%H%M%S)
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//e2e//EN\r\nBEGIN:VEVENT\r\nUID:m%s\r\nSUMMARY:Team stand up %s\r\nDTSTART;TZID=Europe/London:%sT%s\r\nDTEND;TZID=Europe/London:%sT%s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
    "$i" "$i" "$today" "$start" "$today" "$end" >"$work/m$i.ics"
done

FLOATING_DIAG=1 APP_STORE="$store" "$bin/tolvane" >"$scratch/out" 2>"$scratch/err" &
app=$!
pids+=("$app")
check "the panel's shortcut is in force" wait_for "$scratch/err" "shortcuts: weatherCalendar active" 30
xdotool key super+alt+5
check "the panel asks for a place to forecast for" wait_for "$scratch/err" "FLOATDIAG testframe wc.location {{" 30
# Pictures for a person to look at, when asked for.
shot() { [ -z "${E2E_SHOTS:-}" ] || import -window root "$E2E_SHOTS/weathercalendar-busy-$1.png"; }
read -r sw sh <<<"$(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')"

# The day without a weather city.
read -r x y w h <<<"$(settled_frame wc.day.0 "$scratch/err")"
mark=$(lines_of "$scratch/err")
xdotool mousemove $((${x:-0} + ${w:-0} / 2)) $((${y:-0} + ${h:-0} / 2)) click 1
check "a click on today opens New Event without a weather city" \
  since_in "$scratch/err" "$mark" "FLOATDIAG testframe wc.add {{"
check "and its hours" since_in "$scratch/err" "$mark" "FLOATDIAG testframe wc.header.hours {{"
check "the prompt for a city stays" \
  bash -c "[ \"\$(grep -F 'FLOATDIAG testframe wc.location ' '$scratch/err' | tail -1 | grep -c gone)\" = 0 ]"
shot day

# Month, then today's agenda.
read -r x y w h <<<"$(settled_frame wc.capsule.month "$scratch/err")"
xdotool mousemove $((${x:-0} + ${w:-0} / 2)) $((${y:-0} + ${h:-0} / 2)) click 1
check "the month view opens" wait_for "$scratch/err" "FLOATDIAG testframe wc.calendar.strip {{" 10
mark=$(lines_of "$scratch/err")
xdotool key Return
check "Return opens today's agenda" since_in "$scratch/err" "$mark" "FLOATDIAG testframe wc.agendaList {{"
read -r ax ay aw ah <<<"$(settled_frame wc.agendaList "$scratch/err")"
check "the agenda lies wholly on the screen" test -n "${ah:-}"
echo "agenda: ${ax:-?} ${ay:-?} ${aw:-?} ${ah:-?} on ${sw}x${sh}" >&2
shot agenda

# The wheel scrolls the strip: the first meeting's card moves out to the left.
first="wc.list.$work/m0.ics#m0"
read -r fx _ <<<"$(test_frame "$first" "$scratch/err")"
for _ in 1 2 3 4 5; do
  xdotool mousemove $((${ax:-0} + ${aw:-0} / 2)) $((${ay:-0} + ${ah:-0} / 2)) click 5
done
first_moved() {
  local x
  read -r x _ <<<"$(test_frame "$first" "$scratch/err")"
  [ -n "${x:-}" ] && [ "$x" -lt "${fx:-0}" ]
}
check "the wheel scrolls the agenda" wait_until 5 first_moved
# Page Down pages on until New Event comes into sight.
new_event_in_sight() {
  local x y w h
  read -r x y w h <<<"$(test_frame wc.add "$scratch/err")"
  [ -n "${h:-}" ] && [ "$x" -ge "${ax:-0}" ] && [ $((x + w)) -le $((${ax:-0} + ${aw:-0})) ]
}
for _ in $(seq 1 20); do
  wait_until 1 new_event_in_sight && break
  xdotool key Next
done
check "Page Down brings New Event into sight" new_event_in_sight
shot scrolled
read -r nx ny <<<"$(test_frame_centre wc.add "$scratch/err")"
xdotool mousemove "${nx:-0}" "${ny:-0}" click 1
check "New Event opens the editor" wait_for "$scratch/err" "FLOATDIAG testframe wc.editor.title {{" 10
check "the app still runs" kill -0 "$app"
finish
