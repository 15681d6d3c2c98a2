#!/usr/bin/env bash
# Under a real compositor (picom with its own defaults: it blurs nothing) a window of black
# words on white lies behind the welcome, the navigation, every floating tool and the settings
# window, and the bar's usage hint, in a light and then in a dark desktop (a settings portal of
# the script's own). Each window's plates are screenshot over the words and over the plain
# page: the words must not read through (at most 1.15:1 between the two) and the window's own
# text must (4.5:1 or more).
# A panel made before the compositor started stays right once it runs; a compositor that
# announces its blur gets translucent plates with a blur request, and loses them again.
set -u
bin=$1
tool=$2
portal=$3
owner=$4
source "$(dirname "$0")/lib.sh"
export FLOATING_DIAG=1 QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true'

limit_through=1.15
limit_text=4.5

# The desktop's light or dark look, changed through a pipe.
mkfifo "$scratch/portal.in" "$scratch/backdrop.in"
"$portal" light <"$scratch/portal.in" >"$scratch/portal.out" 2>&1 &
pids+=($!)
exec 5>"$scratch/portal.in"
check "the settings portal runs" wait_for "$scratch/portal.out" ready 10

picom --config /dev/null --backend xrender >/dev/null 2>&1 &
picom_pid=$!
pids+=($picom_pid)
check "a compositor runs" "$owner"

"$tool" backdrop <"$scratch/backdrop.in" >"$scratch/backdrop.out" 2>&1 &
pids+=($!)
exec 6>"$scratch/backdrop.in"
check "the backdrop shows" wait_for "$scratch/backdrop.out" shown 10

# backdrop MODE: the backdrop draws its words ("text") or none ("plain").
backdrop() {
  local n
  n=$(grep -c shown "$scratch/backdrop.out")
  echo "$1" >&6
  wait_until 5 bash -c "[ \$(grep -c shown '$scratch/backdrop.out') -gt $n ]"
}
shoot() { import -window root "$scratch/$1.png"; }
# measure LABEL WINDOW: the figures of the window's plates, checked and logged.
measure() {
  local figures through text
  backdrop text && shoot t1 && backdrop plain && shoot p1 && backdrop text && shoot t2 &&
    backdrop plain && shoot p2 && backdrop text
  figures=$("$tool" measure "$2" "$scratch/t1.png" "$scratch/p1.png" "$scratch/t2.png" "$scratch/p2.png")
  read -r _ through _ _ _ <<<"$figures"
  if [ -n "${through:-}" ] && ! awk -v v="$through" -v m="$limit_through" 'BEGIN { exit !(v <= m) }'; then
    # A focused field's caret blinks, and may have been shown over one page and hidden over
    # the other each time: over each page three more pictures through more than a blink, and
    # only what stays still in all of them counts.
    shoot t3 && sleep 0.3 && shoot t4 && sleep 0.3 && shoot t5 && backdrop plain && shoot p3 &&
      sleep 0.3 && shoot p4 && sleep 0.3 && shoot p5 && backdrop text
    figures=$("$tool" measure "$2" "$scratch/t1.png" "$scratch/p1.png" "$scratch/t2.png" \
      "$scratch/p2.png" "$scratch/t3.png" "$scratch/p3.png" "$scratch/t4.png" "$scratch/p4.png" \
      "$scratch/t5.png" "$scratch/p5.png")
  fi
  echo "  $1: $figures"
  read -r _ through _ text _ <<<"$figures"
  [ -n "${text:-}" ] || { failed=$((failed + 1)); echo "FAIL $1: no plates measured"; return; }
  check "$1: the words behind do not read through ($through:1)" \
    awk -v v="$through" -v m="$limit_through" 'BEGIN { exit !(v <= m) }'
  check "$1: its own text reads ($text:1)" awk -v v="$text" -v m="$limit_text" 'BEGIN { exit !(v >= m) }'
  [ -n "${TOLVANE_SHOWTHROUGH_PICTURES:-}" ] && cp "$scratch/t1.png" "$TOLVANE_SHOWTHROUGH_PICTURES/${1// /-}.png"
  return 0
}
# window_named NAME [DEPTH]: a viewable window named exactly NAME (of that depth, when given).
window_named() {
  local id
  for id in $(xdotool search --name "^$1\$" 2>/dev/null); do
    info=$(xwininfo -id "$id" 2>/dev/null)
    grep -q 'Map State: IsViewable' <<<"$info" || continue
    [ -z "${2:-}" ] || grep -q "Depth: $2\$" <<<"$info" || continue
    echo "$id"
    return 0
  done
  return 1
}
window_up() { window_named "$@" >/dev/null; }
# settled NAME: the window stands still, drawn (its fade-in over).
settled() { wait_until 10 holds_still "$1"; sleep 0.6; }
# reported_in NAME WINDOW: the last frame the app reported for NAME lies inside WINDOW where the
# server has it. A panel is laid out before the window manager puts it in its place, so the first
# reports can be of where it stood while being mapped.
reported_in() {
  local x y w h wx wy ww wh
  read -r x y w h <<<"$(test_frame "$1" "$err")"
  read -r wx wy ww wh <<<"$(xwininfo -id "$2" 2>/dev/null | awk '/Absolute upper-left X/ {x = $4}
    /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')"
  [ -n "${h:-}" ] && [ -n "${wh:-}" ] && [ "$x" -ge "$wx" ] && [ "$y" -ge "$wy" ] &&
    [ $((x + w)) -le $((wx + ww)) ] && [ $((y + h)) -le $((wy + wh)) ]
}

# A city for the weather (so the day's hours show) and a calendar with events in today's hours
# (their bars are drawn on the panel's window itself, with no plate below them).
export TZ=UTC
seed_hours() {
  local cal="$HOME/.local/share/Tolvane/Calendars/personal" base entry uid title from length
  mkdir -p "$cal"
  echo Personal >"$cal/displayname"
  printf '{"manualCityName":"Greenwich","manualCity":{"name":"Greenwich","displayName":"Greenwich","latitude":51.48,"longitude":0,"timeZoneIdentifier":"UTC"}}' \
    >"$HOME/.local/share/Tolvane/Weather.json"
  base=$(date -u +%H)
  base=$((10#$base > 18 ? 18 : 10#$base))
  for entry in "dentist:Dentist (moved):0:60" "standup:Team standup:60:30" "khal:Second khal:120:90" \
    "plan:Quarterly planning with the whole team:240:45"; do
    IFS=: read -r uid title from length <<<"$entry"
    printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tolvane tests//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\nSUMMARY:%s\r\nDTSTART:%s\r\nDTEND:%s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
      "$uid" "$title" "$(date -u -d "$(date -u +%F) $base:00 UTC + $from min" +%Y%m%dT%H%M%SZ)" \
      "$(date -u -d "$(date -u +%F) $base:00 UTC + $((from + length)) min" +%Y%m%dT%H%M%SZ)" >"$cal/$uid.ics"
  done
}

run=0
launch() {
  export HOME="$scratch/home.$1"
  mkdir -p "$HOME"
  run=$((run + 1))
  err="$scratch/err.$run"
  "$bin/tolvane" >/dev/null 2>"$err" &
  pids+=($!)
  app=${pids[-1]}
}
quit() {
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
}

# The panels are shown lowest level first, so each new one lies above the ones before.
tools="worldClock:World_Clock weatherCalendar:Weather_&_Calendar calculator:Calculator
  currency:Currency timer:Timer keyboard:Keyboard mouse:Mouse desktop:Desktop
  kavoLaunch:Kavo_Launch clipboard:Clipboard"

for look in light dark; do
  echo "$look" >&5
  # A new user: the welcome opens by itself.
  launch "$look"
  check "$look: the welcome opens" wait_for "$err" "ONBOARDING shown: Welcome Setup" 30
  if wait_until 10 window_up "Tolvane Onboarding"; then
    settled "Tolvane Onboarding"
    measure "$look welcome" "$(window_named "Tolvane Onboarding")"
  fi
  xdotool key Escape
  wait_until 10 bash -c "! xwininfo -name 'Tolvane Onboarding' 2>/dev/null | grep -q IsViewable"

  # The navigation, from the main item of the bar.
  bar=$(status_bar)
  bx=$(xwininfo -id "$bar" | awk '/Absolute upper-left X/ {print $4}')
  bw=$(xwininfo -id "$bar" | awk '/Width:/ {print $2}')
  # The usage hint of the bar's item, a window of its own, with the pointer resting on it.
  xdotool mousemove $((bx + bw - 14)) 12
  if wait_until 10 window_up "Tolvane hint"; then
    settled "Tolvane hint"
    measure "$look bar hint" "$(window_named "Tolvane hint")"
  else
    failed=$((failed + 1))
    echo "FAIL $look bar hint: no window"
  fi
  xdotool click 1
  if wait_for "$err" "navigation: show fromMenuBar=true" 10 && wait_until 10 window_up Tolvane 32; then
    xdotool mousemove 700 860
    settled Tolvane
    measure "$look navigation" "$(window_named Tolvane 32)"
  fi
  xdotool key Escape
  wait_for "$err" "navigation: dismiss" 10

  # The settings window, from the item's menu.
  xdotool mousemove $((bx + bw - 14)) 12 click 3
  wait_until 10 viewable_window "Tolvane menu" >/dev/null
  xdotool key Down Return
  if wait_until 20 window_up Tolvane 24; then
    settled Tolvane
    measure "$look settings window" "$(window_named Tolvane 24)"
    xdotool key --window "$(window_named Tolvane 24)" ctrl+w
  fi

  for entry in $tools; do
    name=${entry%%:*}
    title=${entry#*:}
    title=${title//_/ }
    # The first tool is asked for while the settings window's Ctrl+W may still be landing: it
    # is asked once, so a tool that the landing click closes fails here, not asked for again.
    "$bin/tolvane" --show-floating="$name" >/dev/null 2>&1
    if wait_until 20 window_up "$title"; then
      xdotool mousemove 700 860
      settled "$title"
      measure "$look $name" "$(window_named "$title")"
    else
      failed=$((failed + 1))
      echo "FAIL $look $name: no window"
    fi
  done
  quit

  # The day's hours of the Weather & Calendar panel, with events in them, for a user who has
  # a city and a calendar.
  welcome_seen "$scratch/home.$look.hours"
  HOME="$scratch/home.$look.hours" seed_hours
  launch "$look.hours"
  wait_until 30 bash -c "xdotool search --class tolvane >/dev/null"
  "$bin/tolvane" --show-floating=weatherCalendar >/dev/null 2>&1
  if wait_until 20 window_up "Weather & Calendar" && wait_for "$err" "FLOATDIAG testframe wc.day.0 {{" 10; then
    settled "Weather & Calendar"
    # Today's card opens the hours, with the events' bars in them.
    if ! wait_until 10 reported_in wc.day.0 "$(window_named "Weather & Calendar")"; then
      failed=$((failed + 1))
      echo "FAIL $look weatherCalendar hours: today's card reported at $(test_frame wc.day.0 "$err"), off its window"
      xwininfo -id "$(window_named "Weather & Calendar")" | grep -E 'Absolute|Width|Height'
    elif read -r dx dy <<<"$(test_frame_centre wc.day.0 "$err")" &&
      xdotool mousemove "${dx:-0}" "${dy:-0}" click 1 && wait_for "$err" "FLOATDIAG testframe wc.seg." 10; then
      xdotool mousemove 700 860
      settled "Weather & Calendar"
      measure "$look weatherCalendar hours" "$(window_named "Weather & Calendar")"
    else
      failed=$((failed + 1))
      echo "FAIL $look weatherCalendar hours: no event bars"
    fi
  else
    failed=$((failed + 1))
    echo "FAIL $look weatherCalendar hours: no window"
  fi
  quit
done
echo light >&5

# A panel made while no compositor ran, and the compositor starting under it.
kill "$picom_pid"; wait "$picom_pid" 2>/dev/null
check "the compositor stops" "$owner" --gone
welcome_seen "$scratch/home.late"
launch late
wait_until 30 bash -c "xdotool search --class tolvane >/dev/null"
"$bin/tolvane" --show-floating=timer >/dev/null 2>&1
check "the timer shows without a compositor" wait_until 20 window_up Timer
picom --config /dev/null --backend xrender >/dev/null 2>&1 &
picom_pid=$!
pids+=($picom_pid)
check "the compositor starts again" "$owner"
xdotool mousemove 700 860
settled Timer
look=late
measure "timer made before the compositor" "$(window_named Timer)"

# A compositor that announces its blur: the panels ask for it and let the backdrop through
# their veil; when it ceases to, they cover it again.
"$bin/tolvane" --show-floating=calculator >/dev/null 2>&1
wait_until 20 window_up Calculator
calc=$(window_named Calculator)
blur_asked() { xprop -id "$calc" _KDE_NET_WM_BLUR_BEHIND_REGION 2>/dev/null | grep -q CARDINAL; }
xprop -root -f _KDE_NET_WM_BLUR_BEHIND_REGION 32c -set _KDE_NET_WM_BLUR_BEHIND_REGION 0
check "the calculator asks for the announced blur" wait_until 10 blur_asked
xprop -root -remove _KDE_NET_WM_BLUR_BEHIND_REGION
check "and takes the request back when it goes" wait_until 10 bash -c "! xprop -id $calc _KDE_NET_WM_BLUR_BEHIND_REGION 2>/dev/null | grep -q CARDINAL"
settled Calculator
measure "calculator after the blur went" "$calc"
quit

cp "$scratch/err.1" "$scratch/err" 2>/dev/null
finish
