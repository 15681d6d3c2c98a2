#!/usr/bin/env bash
# Keys typed right after a tool's global shortcut go to the tool, not to the window the user
# worked in, and go back to that window once the tool hides. The shipping app under Xvfb +
# openbox, in an isolated store (nothing leaves the machine), with another program's text
# window active: for each tool with a text field or typed input its shortcut opens it, the tool
# holds the X input focus, typed keys reach its panel and none reaches the text window; what
# the keys did shows (a sum, a snippet, an amount, a countdown, a city, an event, a clock); the
# panel or window a click inside the tool opens (Kavo List's editor, the event editor, the
# settings window's city picker) takes the keyboard and hands it back when it goes; the tool's
# own close key hides it, the text window holds the focus again and the next keys land there.
# The same for the calendar's list panel and its quick-add field, in another build's bar.
# A click into the text window takes the keyboard back from a tool; a timer's end and its
# notice, which come by themselves, leave the keyboard where it is.
set -u
bin=$1
target=$2
server=$3
owner=${4:-} # given: the same under a compositor, where a tool fades out as it hides
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true' QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
a11y_connect

if [ -n "$owner" ]; then
  picom --config /dev/null --backend xrender >/dev/null 2>&1 &
  pids+=($!)
  check "a compositor runs" "$owner"
fi
stdbuf -oL "$server" "$scratch/notices" >"$scratch/server" 2>&1 &
pids+=($!)
check "the notification server is on the bus" wait_for "$scratch/server" READY 20

start_paste_target "$target"
target_id=$(xdotool search --name '^paste target$' | head -n1)
# Down at the left, clear of the tools, where a click reaches it.
xdotool windowmove "$target_id" 40 640

# The executable beside an Info.json whose services all lie on a closed loopback port, and a
# store with one calendar to write into.
store="$scratch/store"
mkdir -p "$scratch/app" "$store/Calendars/work"
welcome_seen "$store/Home"
cp "$bin/tolvane" "$scratch/app/"
printf '{"WeatherServiceURL": "http://127.0.0.1:9/v1/forecast", "CurrencyRatesURL": "http://127.0.0.1:9", "PlaceSearchURL": false}\n' \
  >"$scratch/app/Info.json"
echo Work >"$store/Calendars/work/displayname"

LC_ALL=C.UTF-8 FLOATING_DIAG=1 TOLVANE_AUDIO=null APP_STORE="$store" \
  "$scratch/app/tolvane" >/dev/null 2>"$scratch/out" &
app=$!
pids+=($app)
check "the shortcuts are in force" wait_for "$scratch/out" "shortcuts: kavoLaunch active" 30

# focus_in WINDOW: the X input focus is on WINDOW or on a window inside it.
focus_in() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [ $((focus)) -eq $(($1)) ] && return 0
  xwininfo -id "$1" -tree 2>/dev/null | grep -q "^ *$(printf '0x%x' "$focus") "
}
# typed_since N: the text window reported a change of its text after its first N lines.
typed_since() { tail -n +$(($1 + 1)) "$scratch/target" | grep -q '^TEXT '; }
untouched_since() { ! typed_since "$1"; }
# click_frame NAME: moves onto the middle of the test frame, lets the panel notice, clicks.
click_frame() {
  local x y
  read -r x y <<<"$(test_frame_centre "$1" "$scratch/out")"
  [ -n "${x:-}" ] || return 1
  xdotool mousemove "$x" "$y" && sleep 0.3 && xdotool click 1
}
reported() { [ -n "$(test_frame "$1" "$scratch/out")" ]; }
# click_at X Y: the same for a spot on the screen.
click_at() { xdotool mousemove "$1" "$2" && sleep 0.3 && xdotool click 1; }
# a11y_in WINDOW NAME: "BUS PATH" of an object whose name matches the pattern NAME in a window
# named WINDOW ("": an untitled one, such as a popup), as a screen reader finds it.
a11y_in() {
  local queue=() next
  # The windows first; a "+" marks an object inside a window of that name.
  mapfile -t queue < <(for app in $(children org.a11y.atspi.Registry /org/a11y/atspi/accessible/root |
    tr ' ' ':'); do children ${app%%:/*} /${app#*:/}; done)
  while [ ${#queue[@]} -gt 0 ]; do
    next=${queue[0]}; queue=("${queue[@]:1}")
    if [ "${next:0:1}" != + ]; then
      [ "$(accessible_name $next)" = "$1" ] && mapfile -t -O ${#queue[@]} queue < <(children $next | sed 's/^/+/')
      continue
    fi
    next=${next#+}
    # shellcheck disable=SC2053
    [[ $(accessible_name $next) == $2 ]] && { echo "$next"; return 0; }
    mapfile -t -O ${#queue[@]} queue < <(children $next | sed 's/^/+/')
  done
  return 1
}
# popup_of WINDOW: a popup of the program that made WINDOW (the same client's resources) shows.
popup_of() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1}'); do
    [ $((id & ~0x1FFFFF)) -eq $(($1 & ~0x1FFFFF)) ] || continue
    xwininfo -id "$id" -all 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
  done
  return 1
}
# press_named WINDOW NAME: a click on the middle of that object.
press_named() {
  local object x y w h
  wait_until 10 a11y_in "$1" "$2" >/dev/null || return 1
  object=$(a11y_in "$1" "$2")
  read -r x y w h <<<"$(dbus-send --bus="$a11y_bus" --print-reply=literal --dest="${object% *}" \
    "${object#* }" org.a11y.atspi.Component.GetExtents uint32:0 2>/dev/null |
    grep -oE 'int32 -?[0-9]+' | awk '{printf "%s ", $2}')"
  [ -n "${h:-}" ] && click_at $((x + w / 2)) $((y + h / 2))
}

# open_tool TITLE KEY: from the text window, the shortcut opens the tool and it takes the
# keyboard; sets `panel`.
round=0
open_tool() {
  round=$((round + 1))
  check "$1: the text window is active first" wait_until 30 activate_target
  check "$1: the text window holds the keyboard" wait_until 10 focus_in "$target_id"
  xdotool key "$2"
  check "$1: its shortcut opens it" wait_for_window "$1" 20
  panel=$(viewable_window "$1")
  check "$1: it takes the keyboard" wait_until 10 focus_in "$panel"
}
# type_into TITLE TEXT: typed keys reach the panel titled TITLE and none the text window.
type_into() {
  local logged before
  logged=$(lines_of "$scratch/out")
  before=$(lines_of "$scratch/target")
  xdotool type --delay 40 "$2"
  check "$1: the typed keys reach its panel" since_in "$scratch/out" "$logged" "FLOATDIAG $1 key at" 10
  # The panel has them: had any gone to the text window it would have said so by now.
  check "$1: none reaches the text window" untouched_since "$before"
}
# keys_back WHAT: the text window holds the keyboard and the next typed keys land there.
keys_back() {
  local before
  check "$1: the text window has the keyboard again" wait_until 10 focus_in "$target_id"
  before=$(lines_of "$scratch/target")
  xdotool type --delay 40 "x$round"
  check "$1: the next keys land in the text window" \
    wait_until 10 bash -c "tail -n +$((before + 1)) '$scratch/target' | grep -q '^TEXT .*x$round\$'"
}
# close_tool TITLE KEY [WHAT]: the close key hides the tool (the window titled TITLE, WHAT in
# the checks' names) and the keyboard is back.
close_tool() {
  xdotool key "$2"
  check "${3:-$1}: its close key hides it" wait_gone "$1" 20
  keys_back "${3:-$1}"
}

open_tool Calculator super+alt+1
type_into Calculator 12+30=
xdotool key ctrl+c
check "Calculator: it computed the typed sum" clipboard_is 42
close_tool Calculator super+alt+1

# A click into the text window while the tool holds the keyboard gives the text window the
# keyboard; the tool then hides by its shortcut and leaves it there.
open_tool Calculator super+alt+1
read -r tx ty <<<"$(xdotool getwindowgeometry --shell "$target_id" | tr '\n' ' ' |
  sed 's/.*X=\([0-9]*\) Y=\([0-9]*\).*/\1 \2/')"
click_at $((${tx:-0} + 180)) $((${ty:-0} + 80))
check "Calculator: a click in the text window gives it the keyboard" wait_until 10 focus_in "$target_id"
close_tool Calculator super+alt+1

open_tool Clipboard super+alt+6
type_into Clipboard abc
close_tool Clipboard Escape

# Kavo List's New Item editor, opened by clicks in the window that holds the keyboard, has it
# in its text area without a click.
open_tool Clipboard super+alt+6
click_frame collections.tab.kavoList
check "Kavo List: the tab shows its New Item button" wait_until 10 reported kavolist.newItem
click_frame kavolist.newItem
check "Kavo List: New Item opens the editor" wait_until 10 reported kavolist.editor.save
check "Kavo List: the window keeps the keyboard" wait_until 10 focus_in "$panel"
type_into Clipboard 'Running late'
click_frame kavolist.editor.save
saved() { [ "$(sqlite3 "file:$store/KavoList.store?mode=ro" "SELECT phrase FROM kavo_items" 2>/dev/null)" = "Running late" ]; }
check "Kavo List: Save stores the typed text" wait_until 10 saved
close_tool Clipboard Escape

open_tool "Kavo Launch" super+alt+8
type_into "Kavo Launch" abc
close_tool "Kavo Launch" Escape

# Typing reaches the amount field right after the shortcut and again after a click in it (the
# cursor then where the click put it); Ctrl+C copies the amount.
open_tool Currency super+alt+3
type_into Currency abc
# Once placed: a panel may still glide to its place after it took the keyboard.
still_last=""
wait_until 10 holds_still Currency
read -r cx cy cw _ <<<"$(xdotool getwindowgeometry --shell "$panel" | tr '\n' ' ' |
  sed 's/.*X=\([0-9]*\) Y=\([0-9]*\) WIDTH=\([0-9]*\) HEIGHT=\([0-9]*\).*/\1 \2 \3 \4/')"
# The active card is the first, below the 30 pt header and a 12 pt gap, inside the 28 pt
# margin; its amount field ends at the card's right.
click_at $((${cx:-0} + ${cw:-0} - 28 - 40)) $((${cy:-0} + 28 + 30 + 12 + 31))
xdotool key ctrl+a
type_into Currency 250
xdotool key ctrl+c
check "Currency: the typed amount is in its field" clipboard_is 250
close_tool Currency Escape

# A countdown of one second: the minutes wheel from 25 to 0, the seconds wheel from 0 to 1,
# Space; the panel hides before it ends.
open_tool Timer super+alt+4
wheel_row() { test_frame "$1" "$scratch/out" | awk '{printf "%d %d\n", $1 + $3 / 2, $2 + 14 + 4 + 42}'; }
settled_frame timer.wheel.seconds "$scratch/out" >/dev/null
read -r mx my <<<"$(wheel_row timer.wheel.minutes)"
read -r sx sy <<<"$(wheel_row timer.wheel.seconds)"
click_at "${mx:-0}" "${my:-0}"
logged=$(lines_of "$scratch/out")
before=$(lines_of "$scratch/target")
xdotool key --delay 20 $(printf 'Up %.0s' $(seq 1 25))
click_at "${sx:-0}" "${sy:-0}"
xdotool key Down space
check "Timer: the keys reach its panel" since_in "$scratch/out" "$logged" "FLOATDIAG Timer key at" 10
check "Timer: none reaches the text window" untouched_since "$before"
check "Timer: the keys set and started a countdown of one second" \
  wait_until 5 grep -qs '"duration":1[,}]' "$store/Timer.json"
close_tool Timer Escape
# Its end comes by itself: the notice is posted, and the keyboard stays with the text window.
check "the countdown's end is noticed" wait_for "$scratch/notices" "Timer Finished" 10
check "the timer stays hidden at its end" not_viewable Timer
round=$((round + 1))
keys_back "the timer's end"

# The event editor, opened by a click in the panel that holds the keyboard, takes it; saved by
# Return, it hands it back to the panel.
# Without a place to forecast for, the panel asks for one: a click gives the prompt's city
# field the cursor, and Return picks the typed city.
open_tool "Weather & Calendar" super+alt+5
type_into "Weather & Calendar" abc
check "Weather & Calendar: it asks for a city" wait_until 10 reported wc.location
settled_frame wc.location "$scratch/out" >/dev/null
read -r lx ly lw lh <<<"$(test_frame wc.location "$scratch/out")"
# The city field is the prompt's last line, inside its 14 pt inset.
click_at $((${lx:-0} + ${lw:-0} / 2)) $((${ly:-0} + ${lh:-0} - 14 - 11))
type_into "Weather & Calendar" Osl
picked() { grep -qs '"manualCityName": *"Oslo' "$store/Weather.json"; }
# Return picks the first suggestion once the search has offered one.
pick_typed_city() { picked || { xdotool key Return; wait_until 1 picked; }; }
check "Weather & Calendar: Return makes the typed city the forecast's" wait_until 10 pick_typed_city
check "Weather & Calendar: today's card shows" wait_until 10 reported wc.day.0
settled_frame wc.day.0 "$scratch/out" >/dev/null
click_frame wc.day.0
check "Weather & Calendar: a click on today opens its hours" wait_until 10 reported wc.add
settled_frame wc.add "$scratch/out" >/dev/null
click_frame wc.add
check "Event: New Event opens the editor" wait_for_window Event 10
check "Event: the editor takes the keyboard" wait_until 10 focus_in "$(viewable_window Event)"
type_into Event Dentist
xdotool key Return
check "Event: Return saves the typed title" \
  wait_until 10 bash -c "grep -qs '^SUMMARY:Dentist' '$store/Calendars/work/'*.ics"
check "Event: the editor goes" wait_gone Event 10
check "Weather & Calendar: the panel has the keyboard again" wait_until 10 focus_in "$panel"
# With the keyboard back in the text window, a click on New Event alone opens an editor that
# takes it; Escape cancels it and the panel has it again.
click_at $((${tx:-0} + 180)) $((${ty:-0} + 80))
check "Weather & Calendar: a click in the text window gives it the keyboard" \
  wait_until 10 focus_in "$target_id"
click_frame wc.add
check "Event: New Event opens the editor again" wait_for_window Event 10
check "Event: the editor opened by that click takes the keyboard" \
  wait_until 10 focus_in "$(viewable_window Event)"
type_into Event Dentist
xdotool key Escape
check "Event: Escape cancels the editor" wait_gone Event 10
check "Weather & Calendar: the panel has the keyboard after the editor" wait_until 10 focus_in "$panel"
close_tool "Weather & Calendar" Escape

# The world clock's settings, opened by its gear: "Add a Clock…" opens the city picker with
# the cursor in its field; Return adds the city; closing the settings window gives the keyboard
# back to the text window, and the clock's shortcut hides the clock.
open_tool "World Clock" super+alt+2
still_last=""
wait_until 10 holds_still "World Clock"
press_named "World Clock" "World Clock Settings"
check "World Clock: its gear opens the settings window" wait_for_window Tolvane 10
settings=$(viewable_window Tolvane)
check "World Clock: the settings window takes the keyboard" wait_until 10 focus_in "$settings"
press_named Tolvane "Add a Clock…"
before=$(lines_of "$scratch/target")
check "World Clock: the city picker shows" wait_until 10 popup_of "$settings"
xdotool type --delay 40 Osl
check "World Clock: none of the typed city reaches the text window" untouched_since "$before"
# Return picks the first suggestion once the search has offered one.
pick_typed_city() {
  grep -qs '"Oslo' "$store/WorldClock.json" && return 0
  popup_of "$settings" || return 1
  xdotool key Return
  wait_until 1 grep -qs '"Oslo' "$store/WorldClock.json"
}
check "World Clock: Return adds the typed city" wait_until 10 pick_typed_city
xdotool key ctrl+w
check "World Clock: Ctrl+W closes the settings window" wait_gone Tolvane 10
keys_back "World Clock settings"
close_tool "World Clock" super+alt+2

# The calendar's list panel under its icon in the bar of the other builds, with that icon alone
# in it: a click on the icon opens the panel and it takes the keyboard; a click gives the
# quick-add field the cursor, the typed event is added with Return, and Escape hides the panel.
kill "$app"
wait "$app" 2>/dev/null
store="$scratch/listpanels"
mkdir -p "$store/Calendars/work"
welcome_seen "$store/Home"
echo Work >"$store/Calendars/work/displayname"
echo '{"onboarding.welcome.status": "completed", "clipboard.enabled": false, "kavoList.enabled": false, "timer.enabled": false, "currency.enabled": false, "calculator.enabled": false, "worldClock.enabled": false, "weather.enabled": false}' \
  >"$store/Home/.config/Tolvane/com.varnoli.check.json"
cp "$bin/tolvane-check" "$scratch/app/"
QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true' \
  LC_ALL=C.UTF-8 FLOATING_DIAG=1 TOLVANE_AUDIO=null APP_STORE="$store" \
  "$scratch/app/tolvane-check" >/dev/null 2>"$scratch/out" &
pids+=($!)
check "the other build finishes its launch" wait_for "$scratch/out" "Snapshot.runIfRequested" 30
round=$((round + 1))
check "Calendar: the text window is active first" wait_until 30 activate_target
check "Calendar: the text window holds the keyboard" wait_until 10 focus_in "$target_id"
check "Calendar: a click reaches its icon" test -n "$(click_module_icon calendar "$scratch/out")"
check "Calendar: its list panel opens" wait_for_window CalendarPanelController 10
panel=$(viewable_window CalendarPanelController)
check "Calendar: the list panel takes the keyboard" wait_until 10 focus_in "$panel"
before=$(lines_of "$scratch/target")
check "Calendar: the quick-add field shows" wait_until 10 reported calendar.quickAdd
click_frame calendar.quickAdd
xdotool type --delay 40 "Dentist tomorrow at 3pm"
xdotool key Return
check "Calendar: Return adds the typed event" \
  wait_until 10 bash -c "grep -qs '^SUMMARY:Dentist' '$store/Calendars/work/'*.ics"
check "Calendar: none of it reaches the text window" untouched_since "$before"
close_tool CalendarPanelController Escape Calendar

finish
