#!/usr/bin/env bash
# A day with the shipping app, in one run: a real X session (openbox with its four desktops, a
# private session bus with a notification server and the accessibility bus, a sound server with
# a null output that is recorded), and picom started half-way. A countdown runs to its end
# while the user works in another program, and the panel is opened again; the desktops are
# switched with the bar and an open dock on each; every tool is opened and hidden twenty
# times by its shortcut; copies are made, a snippet is expanded in another program's window,
# a tray icon is shelved; the app is restarted and the Shelf page read; the day ends with the
# menu's Quit. Each step is checked as a user would see
# it: a screenshot's pixels, the windows' properties, the names a screen reader reads.
set -u
bin=$1
notices_server=$2
target=$3
drag_source=$4
tray_item=$5
meter=$6
owner=$7
rate_server=$8
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
source "$(dirname "$0")/drag.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.inputtap.info=true;com.tolvane.app.expansion.info=true;com.tolvane.app.kavodock.info=true;com.tolvane.app.trayitems.info=true;com.tolvane.app.audio.info=true'
export FLOATING_DIAG=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8
day_began=$SECONDS
phase() { echo "--- $1 (at $((SECONDS - day_began)) s)"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The desktop's own colour, wherever no window covers it.
desk=2d6a4f
xsetroot -solid "#$desk"

# The sound server: private to this run, one null output whose monitor is recorded.
start_sound_server "$scratch/pulse.err"
sound_server_up() { pactl info 2>/dev/null | grep -q '^Default Sink: heard$'; }
check "the sound server runs with the null output" wait_until 30 sound_server_up
parec -d heard.monitor --raw --format=s16le --channels=1 --rate=44100 --latency-msec=5 \
  2>/dev/null | "$meter" 1000 >"$scratch/heard" &
pids+=($!)
check "its output is recorded" wait_for "$scratch/heard" recording 20
sounds() { grep -c '^sound ' "$scratch/heard"; }

stdbuf -oL "$notices_server" "$scratch/notices" >"$scratch/notices.out" 2>&1 &
pids+=($!)
check "the notification server is on the bus" wait_for "$scratch/notices.out" READY 20
a11y_connect
check "the accessibility bus runs" test -n "${a11y_bus:-}"

# The converter's rates and the forecast come from a loopback service named in an Info.json
# beside the executable: nothing leaves the machine.
rates='{"amount":1.0,"base":"USD","date":"2026-01-15","rates":{"EUR":0.92,"GBP":0.79}}'
"$rate_server" "$rates" >"$scratch/requests" 2>/dev/null &
pids+=($!)
wait_for "$scratch/requests" "" 10
port=$(head -1 "$scratch/requests")
mkdir -p "$scratch/app"
cp "$bin/tolvane" "$scratch/app/"
printf '{"CurrencyRatesURL": "http://127.0.0.1:%s", "WeatherServiceURL": "http://127.0.0.1:%s/v1/forecast", "PlaceSearchURL": "http://127.0.0.1:%s/v1/search"}\n' \
  "$port" "$port" "$port" >"$scratch/app/Info.json"

# Sync on, over a folder of the run's own.
mkdir -p "$scratch/cloud" "$HOME/.config/Tolvane"
printf '%s' '{"onboarding.welcome.status": "completed", "tolvane.sync.enabled": true}' \
  >"$HOME/.config/Tolvane/com.varnoli.tolvane.json"
export TOLVANE_CLOUD_ROOT="$scratch/cloud"
touch "$scratch/before-launch"
data="$HOME/.local/share/Tolvane"

run=0
start_app() {
  run=$((run + 1))
  err="$scratch/err.$run"
  ln -sf "$err" "$scratch/err"
  "$scratch/app/tolvane" >/dev/null 2>"$err" &
  app=$!
  pids+=($app)
}
# quit_timed HOW...: runs HOW, which ends the app, and checks the process is gone within a
# second with status 0 ($quit_name names the way in the checks).
quit_timed() {
  local began code took
  began=$(now_ms)
  "$@"
  wait "$app"
  code=$?
  took=$(($(now_ms) - began))
  echo "  quit took $took ms"
  check "$quit_name: the app is gone within a second ($took ms)" test "$took" -le 1000
  check "$quit_name: with status 0" test "$code" -eq 0
}

# --- Windows as the X server and the window manager have them.
mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
unmapped() { ! mapped "$1"; }
everywhere() { xprop -id "$1" _NET_WM_DESKTOP 2>/dev/null | grep -q '= 4294967295$'; }
on_desktop() { [ "$(xprop -root _NET_CURRENT_DESKTOP | awk '{print $3}')" = "$1" ]; }
geometry_of() {
  # An empty id would make xwininfo wait for a click on a window.
  [ -n "$1" ] || return 1
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {if (w) printf "%dx%d+%d+%d\n", w, h, x, y}'
}
# drawn_area GEOMETRY: that area of the screen, as it shows now, is drawn: not the desktop's
# colour for the most part, and more than a few colours (no blank slab of one).
drawn_area() {
  local figures colours covered
  figures=$(import -window root -crop "$1" +repage png:- 2>/dev/null |
    convert - \( +clone -fill black -fuzz 3% -opaque "#$desk" -fill white +opaque black \) \
      -delete 0 -format '%k %[fx:mean]' info: 2>/dev/null)
  colours=$(import -window root -crop "$1" +repage png:- 2>/dev/null | convert - -format '%k' info: 2>/dev/null)
  covered=${figures#* }
  [ -n "$colours" ] && [ "$colours" -ge 8 ] &&
    awk -v c="${covered:-0}" 'BEGIN { exit !(c >= 0.2) }'
}
drawn() { local g; g=$(geometry_of "$1") && drawn_area "$g"; }
bar_width() { xwininfo -id "$bar" 2>/dev/null | awk '/Width:/ {print $2}'; }
bar_x() { xwininfo -id "$bar" | awk '/Absolute upper-left X/ {print $4}'; }
bar_is() { [ "$(bar_width)" = "$1" ]; }

# --- The accessibility bus, read as a screen reader reads it.
# extents BUS PATH: "x y w h" of the object on the screen.
extents() {
  dbus-send --bus="$a11y_bus" --print-reply=literal --dest="$1" "$2" \
    org.a11y.atspi.Component.GetExtents uint32:0 2>/dev/null |
    grep -oE 'int32 -?[0-9]+' | awk '{printf "%s ", $2} END {print ""}'
}
# showing BUS PATH: the object says it is showing (the SHOWING bit of its state set).
showing() {
  local low
  low=$(dbus-send --bus="$a11y_bus" --print-reply=literal --dest="$1" "$2" \
    org.a11y.atspi.Accessible.GetState 2>/dev/null | grep -oE 'uint32 [0-9]+' | head -1 | awk '{print $2}')
  [ -n "$low" ] && [ $(((low >> 25) & 1)) = 1 ]
}
# app_window TITLE: "BUS PATH" of the app's top window of that name on the accessibility bus.
app_window() {
  local app_object window
  while read -r app_object; do
    [ "$(property $app_object Name)" = Tolvane ] || continue
    while read -r window; do
      [ "$(property $window Name)" = "$1" ] && { echo "$window"; return 0; }
    done < <(children $app_object)
  done < <(children org.a11y.atspi.Registry /org/a11y/atspi/accessible/root)
  return 1
}
# names_in BUS PATH: "BUS PATH<tab>NAME" of every object under it, in reading order.
names_in() {
  local child
  while read -r child; do
    [ -n "$child" ] || continue
    printf '%s\t%s\n' "$child" "$(property $child Name)"
    names_in $child
  done < <(children "$1" "$2")
}
# named_in TITLE PATTERN: "BUS PATH" of each object in that window whose name matches.
named_in() {
  local window
  window=$(app_window "$1") || return 1
  names_in $window | awk -F'\t' -v p="$2" '$2 ~ p { print $1; found = 1 } END { exit !found }'
}
# reads_drawn TITLE PATTERN: the window holds an object so named that is showing, lies within
# the window, and whose area of the screen is drawn.
reads_drawn() {
  local objects object="" candidate x y w h wx wy ww wh
  objects=$(named_in "$1" "$2") || { echo "  $1: nothing named like \"$2\""; return 1; }
  for candidate in $(tr ' ' '|' <<<"$objects"); do
    showing ${candidate//|/ } && { object=${candidate//|/ }; break; }
  done
  [ -n "$object" ] || { echo "  $1: \"$2\" is not showing"; return 1; }
  read -r x y w h <<<"$(extents $object)"
  read -r ww wh wx wy <<<"$(geometry_of "$(viewable_window "$1")" | tr 'x+' '  ')"
  [ -n "${h:-}" ] && [ "$w" -gt 4 ] && [ "$h" -gt 4 ] && [ -n "${wy:-}" ] &&
    [ "$x" -ge "$wx" ] && [ "$y" -ge "$wy" ] && [ $((x + w)) -le $((wx + ww)) ] &&
    [ $((y + h)) -le $((wy + wh)) ] || { echo "  $1: \"$2\" at ${x:-?},${y:-?} ${w:-?}x${h:-?} outside the window"; return 1; }
  drawn_area "${w}x${h}+${x}+${y}" || { echo "  $1: \"$2\" is not drawn"; return 1; }
}

phase "morning: the app starts"
start_app
check "the shortcuts are in force" wait_for "$err" "shortcuts: kavoLaunch active" 60
bar=$(status_bar)
check "the bar is up" test -n "$bar"
check "the bar is drawn" wait_until 10 drawn "$bar"

# A program with a tray icon joins: the bar holds it beside its own two items.
"$tray_item" chat.app Chat "$scratch/chat.log" --pixmap &
pids+=($!)
check "a program's tray icon joins the bar" wait_until 20 bar_is 84

phase "a countdown"
xdotool key super+alt+4
check "the timer opens by its shortcut" wait_for_window Timer 20
check "its setup shows" wait_for "$err" "FLOATDIAG testframe timer.wheel.seconds {{" 20
timer_has_focus() { [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = Timer ]; }
check "the timer has the keyboard" wait_until 10 timer_has_focus
wait_until 10 holds_still Timer
# wheel_row NAME: "x y", the middle of the named wheel's middle row on the screen.
wheel_row() { test_frame "$1" "$err" | awk '{printf "%d %d\n", $1 + $3 / 2, $2 + 14 + 4 + 42}'; }
read -r mx my <<<"$(wheel_row timer.wheel.minutes)"
read -r sx sy <<<"$(wheel_row timer.wheel.seconds)"
# Minutes from the setup's 25 to 0, seconds from 0 to 3; the keys go to the wheel clicked last.
xdotool mousemove "${mx:-0}" "${my:-0}" click 1
for _ in $(seq 1 25); do xdotool key Up; done
xdotool mousemove "${sx:-0}" "${sy:-0}" click 1
for _ in 1 2 3; do xdotool key Down; done
heard_before=$(sounds)
xdotool key space
timer_store="$data/Timer.json"
check "a countdown of three seconds runs" wait_until 5 grep -qs '"duration":3[,}]' "$timer_store"
# While it runs the user goes back to their work: another program's window under the panel,
# clicked where the panel is not. That window must not come up over the panel's dial.
read -r dx dy _ _ <<<"$(test_frame timer.dial "$err")"
xev -name Work -geometry "900x500+$((${dx:-600} - 300))+$((${dy:-200} + 20))" >/dev/null 2>&1 &
work_pid=$!
pids+=($work_pid)
check "another program's window opens" wait_until 10 viewable_window Work
xdotool mousemove $((${dx:-600} - 250)) $((${dy:-200} + 400)) click 1
notified() { grep -q '"notifiedCompletion":true' "$timer_store" 2>/dev/null; }
check "its end comes" wait_until 10 notified
one_notice() { [ "$(grep -c '^Timer Finished' "$scratch/notices" 2>/dev/null)" = 1 ]; }
check "the notification server got \"Timer Finished\"" wait_until 5 one_notice
heard_more() { [ "$(sounds)" -gt "$heard_before" ]; }
check "its alert is heard on the sound server" wait_until 5 heard_more
check "the finished timer shows Reset" wait_until 10 reads_drawn Timer '^Reset$'
# Hidden and shown again, twice: the dial and its Reset are there each time.
for again in 1 2; do
  xdotool key super+alt+4
  check "the timer hides ($again)" wait_gone Timer 10
  xdotool key super+alt+4
  check "the timer opens again ($again)" wait_for_window Timer 10
  check "the timer's dial is drawn ($again)" wait_until 10 reads_drawn Timer ', 0:00'
  check "its Reset is drawn ($again)" wait_until 10 reads_drawn Timer '^Reset$'
done
xdotool key super+alt+4
check "the timer hides" wait_gone Timer 10
kill "$work_pid" 2>/dev/null
wait_gone Work 10

phase "the desktops"
fixture="$scratch/Trip plan.txt"
printf 'Train at nine\n' >"$fixture"
"$drag_source" "$fixture" >"$scratch/source" 2>/dev/null &
drag_pid=$!
pids+=($drag_pid)
check "another program's window is shown" wait_until 20 viewable_window "Drag Source"
read -r dx dy <<<"$(window_point "Drag Source" 120 80)"
xdotool mousemove "$dx" "$dy" mousedown 1
glide $((dx + 40)) $((dy + 10))
check "a drag pops the dock up" wait_for "$err" "drag started: showing Kavo Dock" 10
wait_until 10 holds_still "Kavo Dock"
read -r cx cy <<<"$(dock_zone)"
glide "$cx" "$cy"
xdotool mouseup 1
check "the dock keeps the file" wait_for "$err" "FLOATDIAG testframe dock.card.0 {{" 10
kill "$drag_pid" 2>/dev/null
xdotool mousemove 700 700
# On a loaded machine the dock can still be settling from the drop when the pointer leaves.
check "the dock stays open" wait_for_window "Kavo Dock" 10
dock=$(viewable_window "Kavo Dock")
check "the bar is on every desktop" everywhere "$bar"
check "the dock is on every desktop" everywhere "$dock"
for desktop in 1 2 3 0; do
  xdotool set_desktop "$desktop"
  check "desktop $((desktop + 1)) is shown" wait_until 10 on_desktop "$desktop"
  check "the bar is mapped and drawn on desktop $((desktop + 1))" wait_until 10 drawn "$bar"
  check "the dock is mapped and drawn on desktop $((desktop + 1))" wait_until 10 drawn "$dock"
done

phase "copies and an expansion"
store="$data/Clipboard.store"
rows() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }
for copy in 1 2 3; do
  printf 'copy %s of the day' "$copy" | xclip -selection clipboard
  check "copy $copy is kept in the store" wait_until 20 has_rows "$copy"
done
xdotool key super+alt+6
check "the clipboard opens by its shortcut" wait_for_window Clipboard 20
check "its newest card reads the last copy" wait_until 10 reads_drawn Clipboard 'copy 3 of the day'
xdotool key Escape
check "the clipboard hides" wait_gone Clipboard 10

start_paste_target "$target"
check "text expansion listens to the keys" wait_for "$err" "listening for key" 10
before=$(lines_of "$scratch/target")
xdotool type --delay 40 'omw '
expanded() { tail -n +$((before + 1)) "$scratch/target" | grep -qx 'TEXT On my way! '; }
check "\"omw \" typed in another program's window becomes \"On my way! \"" wait_until 10 expanded
xdotool key ctrl+a BackSpace

phase "every tool, twenty times"
# Each opening by the shortcut maps a drawn panel; each second press unmaps it. The Clipboard's
# second press is its search's Escape, as the user hides it.
tools="1:Calculator 2:World_Clock 3:Currency 4:Timer 5:Weather_&_Calendar 6:Clipboard 7:Desktop 8:Kavo_Launch"
declare -A good
for round in $(seq 1 20); do
  if [ "$round" = 11 ]; then
    picom --config /dev/null --backend xrender >/dev/null 2>&1 &
    pids+=($!)
    check "a compositor starts half-way" wait_until 10 "$owner"
  fi
  for entry in $tools; do
    key=${entry%%:*}
    title=${entry#*:}
    title=${title//_/ }
    fine=""
    xdotool key "super+alt+$key"
    if ! wait_for_window "$title" 10; then
      echo "  round $round: $title did not open"
    else
      panel=$(viewable_window "$title")
      if ! wait_until 10 drawn "$panel"; then
        echo "  round $round: $title is mapped but not drawn"
      elif [ "$title" = Timer ] && ! reads_drawn Timer '^Reset$'; then
        echo "  round $round: the Timer shows no Reset"
      else
        fine=1
      fi
      if [ "$title" = Clipboard ]; then xdotool key Escape; else xdotool key "super+alt+$key"; fi
      if ! wait_until 10 unmapped "$panel"; then
        echo "  round $round: $title did not hide"
        fine=""
      fi
    fi
    [ -n "$fine" ] && good[$title]=$((${good[$title]:-0} + 1))
  done
done
for entry in $tools; do
  title=${entry#*:}
  title=${title//_/ }
  check "$title opened drawn and hidden 20 times by its shortcut (${good[$title]:-0} of 20)" \
    test "${good[$title]:-0}" = 20
done

phase "a tray icon shelved"
# The app menu's Settings… from the Shelf's item opens the Shelf page; "Shelved" from the
# tile's menu takes the icon out of the bar.
bx=$(bar_x)
xdotool mousemove $(($(bar_x) + $(bar_width) - 42)) 12 click 3
wait_until 10 viewable_window "Tolvane menu" >/dev/null
xdotool key Down Return
check "the Shelf page shows the icon's tile" wait_for "$err" "FLOATDIAG testframe shelf.tier.visible.0 {{" 20
settled_frame shelf.tier.visible.0 "$err" >/dev/null
read -r tx ty < <(test_frame_centre shelf.tier.visible.0 "$err")
xdotool mousemove "$tx" "$ty" click 3
wait_until 10 popup_menu_shown
xdotool key Down Return
check "Shelved takes the icon out of the bar" wait_until 10 bar_is 56
settings=$(viewable_window Tolvane)
[ -n "$settings" ] && xdotool key --window "$settings" ctrl+w

phase "a restart"
rows_before=$(rows)
quit_name="SIGTERM"
quit_timed kill -TERM "$app"
check "the copies are in the store" has_rows 3
check "the countdown is in its store" grep -qs '"duration":3[,}]' "$timer_store"
check "the shelved icon is in the Shelf's store" \
  grep -qs '"bundleID":"chat.app","itemLabel":"#0"},"sortIndex":[0-9-]*,"tier":"hidden"' "$data/Organizer.json"
start_app
check "the app is back" wait_for "$err" "shortcuts: kavoLaunch active" 60
bar=$(status_bar)
check "the shelved icon stays out of the bar" wait_until 20 bar_is 56
xdotool mousemove $(($(bar_x) + $(bar_width) - 42)) 12 click 3
wait_until 10 viewable_window "Tolvane menu" >/dev/null
xdotool key Down Return
check "the Shelf page opens" wait_for_window Tolvane 20
# The page as a screen reader reads it: the icon stands under "Shelved", before "Hidden".
shelf_page_reads() {
  local window
  window=$(app_window Tolvane) || return 1
  names_in $window | cut -f2 | awk '$0 == "Shown" { t = "s" } $0 == "Shelved" { t = "h" }
    $0 == "Hidden" { t = "a" } $0 == "Chat" && t == "h" { found = 1 } END { exit !found }'
}
check "the Shelf page lists the icon under Shelved" wait_until 20 shelf_page_reads
settings=$(viewable_window Tolvane)
[ -n "$settings" ] && xdotool key --window "$settings" ctrl+w
printf 'copy after the restart' | xclip -selection clipboard
check "a copy after the restart is kept" wait_until 20 has_rows $((rows_before + 1))

phase "evening: the menu's Quit"
xdotool mousemove $(($(bar_x) + $(bar_width) - 14)) 12 click 3
check "the app menu opens" wait_until 10 viewable_window "Tolvane menu"
quit_name="Quit Tolvane"
quit_timed xdotool key Down Down Return
check "the last copy is in the store" has_rows $((rows_before + 1))
# What the day left holds the user's data (the clipboard's history, its sync copies, the
# settings): no other account on the machine may read any of it.
# (What the script itself wrote before the first launch and the app never touched is left out.)
readable=$(find "$HOME/.local/share/Tolvane" "$HOME/.config/Tolvane" "$HOME/.cache/Tolvane" \
  "$TOLVANE_CLOUD_ROOT"/* \( -type f -o -type d \) -newer "$scratch/before-launch" -perm /077 \
  -printf '%m %p\n' 2>/dev/null)
check "every file and folder the day left is the owner's alone${readable:+ (not: $(echo $readable))}" \
  test -z "$readable"
check "the day left its stores, settings and sync copies to check" bash -c \
  "[ -s '$data/Clipboard.store' ] && ls '$HOME/.config/Tolvane/'*.json >/dev/null && find '$TOLVANE_CLOUD_ROOT' -name '*.json' | grep -q ."

echo "the day took $((SECONDS - day_began)) s"
finish
