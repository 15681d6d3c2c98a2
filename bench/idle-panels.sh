#!/usr/bin/env bash
# What each panel costs while it waits: CPU time and wake-ups (the times a thread slept and was
# woken, preemptions not counted) per second, of the whole app process and of the X server.
# Every tool is measured in turn and alone, each in a fresh app: first with the pointer still,
# then while it moves over the desktop below the panels. One row per tool. Starts its own
# Xvfb + openbox.
# Usage: bench/idle-panels.sh [build folder, default build/Release] [tools, comma separated;
# default every floating tool, navigation, shelf, then none]
# A tool is any "--show-floating=" name, "navigation" (the main item's panel) or "shelf" (the
# Shelf item's panel), both opened by a click in the bar, "kavoDock" (the shipping app in a
# scratch home, its floating dock watching for drags), "welcome" (the welcome setup of a first
# launch, open and untouched), or "none": the app with its bar alone, what every other row
# includes. Every run but the welcome's has the welcome marked as seen in its scratch home, so
# no row measures it beside the tool.
# IDLE_STILL_SECONDS (default 15) and IDLE_MOVING_SECONDS (default 5; 0 skips it) set the
# windows.
# Targets with the pointer still, per tool: app ≤ 1 ms CPU/s and ≤ 10 wake-ups/s, X server
# ≤ 1 ms/s; exits non-zero when one is missed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
all_tools=calculator,currency,worldClock,timer,weatherCalendar,desktop,kavoLaunch,clipboard,keyboard,mouse,navigation,shelf,kavoDock,welcome,none

source "$root/bench/own-session.sh"
own_display IDLE_BENCH_INNER "$build" "${2:-$all_tools}"
tools=${2:-$all_tools}
still=${IDLE_STILL_SECONDS:-15}
moving=${IDLE_MOVING_SECONDS:-5}

scratch=$(mktemp -d)
app=""
stop_app() {
  [ -n "$app" ] || return 0
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=""
}
trap 'stop_app; rm -rf "$scratch"' EXIT

# snapshot PID: one line per thread of the process, "key cpu-ns wake-ups". The key is the
# thread id with the thread's start time: a thread id the kernel hands out again names a new
# thread, never the ended one. A first line "= cpu-ticks" holds the whole process's user and
# system time, ended threads included, in clock ticks.
snapshot() {
  local t stat cpu name value wake rest
  read -r stat 2>/dev/null <"/proc/$1/stat" || return
  rest=${stat##*) }
  set -- "$1" $rest
  echo "= $((${13} + ${14}))"
  for t in /proc/"$1"/task/*; do
    read -r stat 2>/dev/null <"$t/stat" || continue
    read -r cpu _ 2>/dev/null <"$t/schedstat" || continue
    wake=""
    while read -r name value; do
      [ "$name" = voluntary_ctxt_switches: ] && { wake=$value; break; }
    done 2>/dev/null <"$t/status"
    [ -n "$wake" ] || continue
    # The start time is the 22nd field; the name before it is in parentheses and may hold spaces.
    rest=${stat##*) }
    set -- $rest
    echo "${t##*/}@${20} $cpu $wake"
  done
}

# sample PID SECONDS PREFIX: a snapshot now and every half second until SECONDS have passed,
# in PREFIX.0, PREFIX.1, ...; PREFIX.count holds the number of the last one and the seconds
# that really passed (a busy machine stretches the loop). Frequent snapshots keep what a
# thread did before it ended: only its last half second is lost.
sample() {
  local i=0 start=$EPOCHREALTIME end
  snapshot "$1" >"$3.0"
  end=$(awk -v s="$start" -v d="$2" 'BEGIN { printf "%.6f", s + d }')
  while :; do
    sleep 0.5
    i=$((i + 1))
    snapshot "$1" >"$3.$i"
    [[ $(awk -v n="$EPOCHREALTIME" -v e="$end" 'BEGIN { print (n >= e) }') == 1 ]] && break
  done
  awk -v n="$EPOCHREALTIME" -v s="$start" -v i="$i" 'BEGIN { print i, n - s }' >"$3.count"
}

# spent PREFIX: "cpu-ns wake-ups ended" over the window sample left in PREFIX. Per thread the
# last values seen minus the first (0 for a thread born inside the window), summed; ended
# counts the threads gone by the last snapshot. A thread that ended takes its last moments
# with it, one born and ended between two snapshots all of its time: the process's own clock
# (coarse, but it keeps ended threads) sets the least the CPU time can be, less its two ticks
# of rounding.
spent() {
  local files=() i last
  read -r last _ <"$1.count"
  for i in $(seq 0 "$last"); do files+=("$1.$i"); done
  awk -v tick="$((1000000000 / $(getconf CLK_TCK)))" '
    FNR == 1 { n++ }
    $1 == "=" { if (n == 1) p0 = $2; p1 = $2; next }
    {
      if (!($1 in seen)) { seen[$1] = 1; c0[$1] = (n == 1) ? $2 : 0; w0[$1] = (n == 1) ? $3 : 0 }
      c1[$1] = $2; w1[$1] = $3; at[$1] = n
    }
    END {
      for (k in seen) { c += c1[k] - c0[k]; w += w1[k] - w0[k]; if (at[k] != n) gone++ }
      floor = (p1 - p0 - 2) * tick
      if (floor > c) c = floor
      printf "%.0f %.0f %d\n", c, w, gone
    }' "${files[@]}"
}

# measure SECONDS NAME [COMMAND...]: samples both processes over SECONDS while COMMAND (if any)
# runs; leaves "app-ms/s app-wakes/s x-ms/s x-wakes/s ended" in $scratch/NAME.
measure() {
  local seconds=$1 name=$2 helper="" a w g x y h s t
  shift 2
  if [ $# -gt 0 ]; then "$@" & helper=$!; fi
  sample "$server" "$seconds" "$scratch/x" &
  local xs=$!
  sample "$app" "$seconds" "$scratch/app"
  wait "$xs"
  [ -n "$helper" ] && { kill "$helper" 2>/dev/null; wait "$helper" 2>/dev/null; }
  read -r a w g < <(spent "$scratch/app")
  read -r x y h < <(spent "$scratch/x")
  read -r _ s <"$scratch/app.count"
  read -r _ t <"$scratch/x.count"
  awk -v s="$s" -v t="$t" -v a="$a" -v w="$w" -v x="$x" -v y="$y" -v g="$g" 'BEGIN {
    printf "%.3f %.1f %.3f %.1f %d\n", a / s / 1e6, w / s, x / t / 1e6, y / t, g }' \
    >"$scratch/$name"
}

# Moves the pointer back and forth over the desktop below the panels, about 200 steps a second.
wiggle() {
  while :; do
    for x in $(seq 100 20 1400); do xdotool mousemove "$x" 860; sleep 0.005; done
  done
}

# bar_item OFFSET: the point OFFSET pixels left of the status bar's right edge.
bar_item() {
  local bar bx bw
  bar=$(xwininfo -root -tree 2>/dev/null | grep -F '"Tolvane status bar"' | awk '{print $1}' | head -n1)
  [ -n "$bar" ] || return 1
  bx=$(xwininfo -id "$bar" | awk '/Absolute upper-left X/ {print $4}')
  bw=$(xwininfo -id "$bar" | awk '/Width:/ {print $2}')
  echo $((bx + bw - $1))
}

# viewable NAME: a window titled NAME is mapped and viewable.
viewable() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | grep -F "\"$1\"" | awk '{print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' && return 0
  done
  return 1
}

# until SECONDS COMMAND...: polls until COMMAND holds.
until_holds() {
  local deadline=$((SECONDS + $1))
  shift
  while [ $SECONDS -lt $deadline ]; do "$@" && return 0; sleep 0.1; done
  return 1
}

logged() { grep -qF -- "$1" "$scratch/out"; }

# fresh_home: a scratch home for the next run, with the welcome setup marked as seen (the key
# the welcome writes when it is finished) for every identity the benches start.
fresh_home() {
  local identity
  rm -rf "$scratch/home"
  mkdir -p "$scratch/home/.config/Tolvane"
  for identity in com.varnoli.tolvane com.varnoli.check com.varnoli.tolvane.floatingproto; do
    printf '{"onboarding.welcome.status": "completed"}\n' \
      >"$scratch/home/.config/Tolvane/$identity.json"
  done
}

# open TOOL: starts a fresh app showing TOOL alone; fails with a reason in $reason.
open() {
  local tool=$1 x
  local args=(--floating-tools)
  case $tool in
  none | navigation | shelf | welcome) ;;
  *) args+=(--show-floating="$tool") ;;
  esac
  rm -rf "$scratch/store"
  mkdir -p "$scratch/store"
  fresh_home
  # The welcome's row is a first launch: nothing marks it seen.
  [ "$tool" = welcome ] && rm -f "$scratch/home/.config/Tolvane/"*.json
  if [ "$tool" = kavoDock ]; then
    # The dock acts only in the shipping app outside test isolation: a scratch home of its own.
    HOME="$scratch/home" LC_ALL=C.UTF-8 TOLVANE_AUDIO=null \
      QT_LOGGING_RULES='com.tolvane.app.kavodock.info=true' \
      "$build/bin/tolvane" >"$scratch/out" 2>&1 &
    app=$!
    if ! until_holds 20 logged "drag monitor started (enabled: true)"; then
      reason="the dock did not start watching drags"
      return 1
    fi
    xdotool mousemove 5 890
    return 0
  fi
  # Only the navigation's own lines: a log line costs what is measured, and these come only
  # when the panel opens.
  HOME="$scratch/home" LC_ALL=C.UTF-8 APP_STORE="$scratch/store" TOLVANE_AUDIO=null \
    QT_LOGGING_RULES='com.tolvane.app.navigation.info=true' \
    "$build/bin/tolvane-check" "${args[@]}" >"$scratch/out" 2>&1 &
  app=$!
  if ! until_holds 20 viewable "Tolvane status bar"; then
    reason="the app did not show its bar"
    return 1
  fi
  case $tool in
  navigation)
    x=$(bar_item 14) && xdotool mousemove "$x" 12 click 1
    until_holds 10 logged "navigation: show" || { reason="the main item opened no panel"; return 1; }
    ;;
  shelf)
    x=$(bar_item 42) && xdotool mousemove "$x" 12 click 1
    until_holds 10 viewable Shelf || { reason="the Shelf item opened no panel"; return 1; }
    ;;
  welcome)
    until_holds 20 viewable "Tolvane Onboarding" || { reason="the welcome did not show"; return 1; }
    ;;
  esac
  # Off the bar and the panels: a hint would come up under a resting pointer.
  xdotool mousemove 5 890
  if ! kill -0 "$app" 2>/dev/null; then
    reason="the app ended"
    return 1
  fi
}

server=$(pgrep -f "^Xvfb $DISPLAY( |\$)" | head -n 1)
# A fresh X server and window manager are busy for a while: the first row waits until the
# server wakes fewer than five times in a second (30 s at most).
for _ in $(seq 30); do
  sample "$server" 1 "$scratch/quiet"
  read -r _ w _ < <(spent "$scratch/quiet")
  [ "$w" -lt 5 ] && break
done
printf '%-16s %-31s %-31s %s\n' "" "pointer still" "pointer moving" ""
printf '%-16s %-15s %-15s %-15s %-15s %s\n' tool "app ms/s wake/s" "X ms/s wake/s" \
  "app ms/s wake/s" "X ms/s wake/s" ""
status=0
for tool in ${tools//,/ }; do
  if ! open "$tool"; then
    printf '%-16s not measured: %s\n' "$tool" "$reason"
    sed 's/^/    /' "$scratch/out" | tail -n 5
    stop_app
    status=1
    continue
  fi
  sleep 5 # let start-up work settle
  measure "$still" still
  read -r a w x y g <"$scratch/still"
  m="-"
  if [ "$moving" -gt 0 ]; then
    measure "$moving" moving wiggle
    read -r ma mw mx my _ <"$scratch/moving"
    m=$(printf '%6.3f %6.1f   %6.3f %6.1f' "$ma" "$mw" "$mx" "$my")
  fi
  verdict=$(awk -v a="$a" -v w="$w" -v x="$x" 'BEGIN {
    if (a > 1) m = m " app CPU"
    if (w > 10) m = m " app wake-ups"
    if (x > 1) m = m " X CPU"
    print m == "" ? "ok" : "missed:" m }')
  [ "$verdict" = ok ] || status=1
  [ "$g" -gt 0 ] && verdict="$verdict ($g threads ended: wake-ups after their last snapshot are not counted)"
  printf '%-16s %6.3f %6.1f   %6.3f %6.1f   %s   %s\n' "$tool" "$a" "$w" "$x" "$y" "$m" "$verdict"
  stop_app
done

if [ $status -eq 0 ]; then
  echo "idle-panels: every still-pointer target is met"
else
  echo "idle-panels: a still-pointer target is missed"
fi
exit $status
