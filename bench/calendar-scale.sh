#!/usr/bin/env bash
# What the Weather & Calendar panel costs over a calendar folder of 10, 1,000, 10,000 and
# 50,000 events, one ".ics" file each, beside a peer calendar program (khal) listing the same
# folder, in the same run. Starts its own Xvfb + openbox and a session bus; a scratch home whose
# "$XDG_DATA_HOME/Tolvane/Calendars/work" holds the files, with the welcome marked as seen. The
# events lie from three years back to one year ahead, a few a day (at 10,000 about seven), all
# in UTC, one in 40 a weekly series of 26 and one in 100 of a whole day.
# Each size's folder is made once; the rounds alternate the sizes (10, 10000, 10, 10000, ...),
# so a change in the machine's load meets every size alike.
# Each round, for each size: starts the shipping app afresh and, once its shortcuts are in force
# and its launch reads have landed (its processor rests), opens the panel by its shortcut
# (Super+Alt+5): the first opening; clicks Month (one month card, the default): Month; reads the
# resident memory; goes back to Day, closes the panel by its shortcut and opens it again: a
# later opening; then ends the app with SIGTERM: quit, until the process is gone.
# The app runs with FLOATING_DIAG, which tells where Month and Day are. Each size keeps a cache
# folder of its own across the rounds, where the app keeps the index of the parsed calendar
# files: the first round of a size is a first start (every file parsed, the index written),
# the later ones later starts (only what changed parsed). The processor time the app took from
# its exec until its first opening had settled is the start's cost.
# Every opening and Month are timed from the press (Month: from xdotool's exec, a few ms early)
# until the screen's last change before two seconds without one ("settled": the cards, bands
# and events in; build/Release/bench/OpenLatency/OpenWatch --settle watches the root's damage).
# The peer: khal's "list" of the current month over the same folder, from its exec to its
# exit, once a size: the first time (it builds its cache of the folder then) and a second time.
# CALENDAR_BENCH_PEER_SIZES (comma separated, default every size) limits the sizes it lists.
# Prints the medians of the rounds per size (with their ranges) and the ratios to the 10-event
# row, the load average seen, and exits non-zero when the 10,000 row misses a target.
# Usage: bench/calendar-scale.sh [build folder, default build/Release] [rounds, default 5]
#   [sizes, comma separated, default 10,1000,10000,50000; the first is the reference]
# Targets at 10,000 events: the first opening, Month and a later opening within 2x of the
# reference row's, resident memory within 1.5x, quit within 1 s, a later start's processor time
# within 2x.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
rounds=${2:-5}
sizes=${3:-10,1000,10000,50000}
# The sizes khal lists too (its first listing of 50,000 files takes minutes).
peer_sizes=${CALENDAR_BENCH_PEER_SIZES:-$sizes}
quiet=2000

source "$root/bench/own-session.sh"
own_session CALENDAR_BENCH_INNER "$build" "$rounds" "$sizes"
watch="$build/bench/OpenLatency/OpenWatch"
[ -x "$watch" ] || { echo "calendar-scale: $watch is missing (build the benchmarks)"; exit 2; }
command -v xdotool >/dev/null || { echo "calendar-scale: xdotool is missing (scripts/setup)"; exit 2; }

own_scratch
export HOME="$scratch/home"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config"
export XDG_CACHE_HOME="$HOME/.cache" TZ=Europe/Berlin
mkdir -p "$XDG_CONFIG_HOME/Tolvane"
printf '{"onboarding.welcome.status": "completed"}\n' >"$scratch/settings.json"
calendars="$XDG_DATA_HOME/Tolvane/Calendars"

# fill FOLDER COUNT: COUNT event files.
fill() {
  rm -rf "$1"
  python3 "$root/bench/ordinary-calendar.py" "$1" "$2"
}

cpu_ticks() { awk '{ print $14 + $15 }' /proc/"$1"/stat 2>/dev/null || echo 0; }
# rests PID: once the process took under 3 ticks (30 ms) of processor time in a second.
rests() {
  local deadline=$((SECONDS + 180)) before after
  before=$(cpu_ticks "$1")
  while [ $SECONDS -lt $deadline ]; do
    sleep 1
    after=$(cpu_ticks "$1")
    [ $((after - before)) -lt 3 ] && return 0
    before=$after
  done
  return 1
}

start_app() {
  cp "$scratch/settings.json" "$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"
  : >"$scratch/out"
  FLOATING_DIAG=1 QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true' TOLVANE_AUDIO=null \
    "$build/bin/tolvane" >/dev/null 2>"$scratch/out" &
  app=$!
  local deadline=$((SECONDS + 60))
  until grep -q "shortcuts: weatherCalendar active" "$scratch/out"; do
    [ $SECONDS -lt $deadline ] && kill -0 "$app" 2>/dev/null ||
      { echo "calendar-scale: the shortcuts did not come into force"; tail -n 5 "$scratch/out"; exit 1; }
    sleep 0.1
  done
  rests "$app" || echo "calendar-scale: the app did not come to rest within 3 minutes"
}
memory() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' /proc/"$1"/status; }
# quit: ms from SIGTERM until the app is gone, in `gone`.
quit() {
  local t0=$EPOCHREALTIME
  kill -TERM "$app"
  while [ -d /proc/"$app" ] && ! grep -q '^State:.*Z' /proc/"$app"/status 2>/dev/null; do
    sleep 0.002
  done
  gone=$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", (b - a) * 1000 }')
  wait "$app" 2>/dev/null
  app=""
}
settle() { "$watch" --settle "$quiet" "$@" | cut -d' ' -f2-; }
centre() { # centre NAME: "x y" of the test frame NAME as the app last told it
  local height
  height=$(xwininfo -root | awk '/Height:/ {print $2}')
  grep "FLOATDIAG testframe $1 {{" "$scratch/out" | tail -1 |
    sed 's/.*{{\([-0-9.]*\), \([-0-9.]*\)}, {\([0-9.]*\), \([0-9.]*\)}}.*/\1 \2 \3 \4/' |
    awk -v H="$height" '{ printf "%d %d\n", $1 + $3 / 2, H - $2 - $4 / 2 }'
}

first_size=${sizes%%,*}
cat >"$scratch/khal.conf" <<CONF
[calendars]
[[work]]
path = $calendars/work
type = calendar
[locale]
local_timezone = Europe/Berlin
default_timezone = Europe/Berlin
CONF
month_first=$(date +%Y-%m-01)
month_last=$(date -d "$month_first +1 month -1 day" +%Y-%m-%d)
# khal_list: ms from khal's exec to its exit, listing this month.
khal_list() {
  local t0=$EPOCHREALTIME
  XDG_DATA_HOME="$scratch/khal" XDG_CACHE_HOME="$scratch/khal" \
    khal -c "$scratch/khal.conf" list --format '{title}' "$month_first" "$month_last" \
    >/dev/null 2>&1
  awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", (b - a) * 1000 }'
}

# Figures per round: size, first opening, Month, later opening, MiB, quit, khal first, again.
: >"$scratch/figures"
# Every size's folder, made once beside the calendar under a hidden name (which the app does
# not read) and renamed into place for its turn: a rename within one folder keeps the files'
# inodes and times and the folder's own, as a folder left alone between two launches does.
mkdir -p "$calendars"
for size in ${sizes//,/ }; do
  fill "$calendars/.set-$size" "$size"
done
declare -A peer_done=()
for round in $(seq 1 "$rounds"); do
  for size in ${sizes//,/ }; do
    mv "$calendars/.set-$size" "$calendars/work"
    export XDG_CACHE_HOME="$HOME/.cache-$size"
    start_app
    read -r _ _ first _ < <(settle super+alt+5 30)
    # The start's cost: every processor tick (10 ms) from exec to the first opening settled.
    cpu=$(($(cpu_ticks "$app") * 10))
    [ "$round" = 1 ] && cpu_first=$cpu cpu_later=- || cpu_first=- cpu_later=$cpu
    # Where the panel, at rest, put Month (its width follows what it holds).
    read -r month_x month_y <<<"$(centre wc.capsule.month)"
    [ -n "${month_y:-}" ] || { echo "calendar-scale: the panel did not say where Month is"; exit 1; }
    read -r _ _ month _ _ < <(settle --exec 30 xdotool mousemove "$month_x" "$month_y" click 1)
    rss=$(memory "$app")
    read -r day_x day_y <<<"$(centre wc.capsule.day)"
    [ -n "${day_y:-}" ] || { echo "calendar-scale: the panel did not say where Day is"; exit 1; }
    settle --exec 30 xdotool mousemove "$day_x" "$day_y" click 1 >/dev/null
    "$watch" --close super+alt+5 10 >/dev/null
    sleep 1
    read -r _ _ later _ < <(settle super+alt+5 30)
    quit
    # The peer once a size, after its first round: its first listing builds its cache.
    peer1=- peer2=-
    if [ -z "${peer_done[$size]:-}" ]; then
      peer_done[$size]=1
      if command -v khal >/dev/null && [[ ",$peer_sizes," == *",$size,"* ]]; then
        rm -rf "$scratch/khal"
        peer1=$(khal_list)
        peer2=$(khal_list)
      fi
    fi
    echo "$size $first $month $later $rss $gone $peer1 $peer2 $cpu_first $cpu_later" >>"$scratch/figures"
    mv "$calendars/work" "$calendars/.set-$size"
    echo "calendar-scale: round $round, $size events: first $first ms, Month $month ms, start CPU $cpu ms" >&2
    sleep 1
  done
done

awk -v ref="$first_size" '
  function values(size, col, a,   i, k) {
    k = 0
    for (i = 1; i <= NR; i++) if (v[i, 1] == size && v[i, col] != "never" && v[i, col] != "-") a[++k] = v[i, col]
    return k }
  function sorted(a, k,   i, j, x) { for (i = 2; i <= k; i++) { x = a[i]; for (j = i - 1; j > 0 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x } }
  function none(size, col,   i) { for (i = 1; i <= NR; i++) if (v[i, 1] == size && v[i, col] != "-") return "never"; return "-" }
  function median(size, col,   a, k) {
    k = values(size, col, a)
    if (k == 0) return none(size, col)
    sorted(a, k)
    return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2 }
  function range(size, col,   a, k) {
    k = values(size, col, a)
    if (k < 2) return ""
    sorted(a, k)
    return sprintf(" %.0f-%.0f", a[1], a[k]) }
  function shown(x) { return x == "never" || x == "-" ? x : sprintf("%.1f", x) }
  function ratio(x, r) { return x == "never" || x == "-" || r == "never" || r == "-" || r <= 0 ? "-" : sprintf("%.2fx", x / r) }
  function cell(size, col, r) { return shown(m[col]) range(size, col) " (" ratio(m[col], r) ")" }
  { for (c = 1; c <= NF; c++) v[NR, c] = $c; if (!(($1) in seen)) { seen[$1] = 1; order[++n] = $1 } }
  END {
    row = "%-7s %-24s %-24s %-22s %-20s %-9s %-9s %-9s %-18s %-22s\n"
    printf row, "events", "first ms (x ref)", "Month ms (x ref)", "later ms (x ref)", "MiB (x ref)", "quit ms", "khal 1st", "khal 2nd", "start CPU 1st ms", "start CPU later (x ref)"
    for (c = 2; c <= 10; c++) r[c] = median(ref, c)
    ok = 1
    for (s = 1; s <= n; s++) {
      size = order[s]
      for (c = 2; c <= 10; c++) m[c] = median(size, c)
      printf row, size, cell(size, 2, r[2]), cell(size, 3, r[3]), cell(size, 4, r[4]),
        shown(m[5]) " (" ratio(m[5], r[5]) ")", shown(m[6]), shown(m[7]), shown(m[8]),
        shown(m[9]) " (" ratio(m[9], r[9]) ")", cell(size, 10, r[10])
      if (size == 10000 && (m[2] == "never" || m[2] > 2 * r[2] || m[3] == "never" || m[3] > 2 * r[3] ||
          m[4] == "never" || m[4] > 2 * r[4] || m[5] > 1.5 * r[5] || m[6] > 1000 ||
          (m[10] != "-" && r[10] != "-" && m[10] > 2 * r[10]))) ok = 0
    }
    printf "medians (lowest-highest) of %d rounds a size; settled: the screen still for 2 s after; khal: list of this month, from exec to exit\n", NR / n
    printf "start CPU: the app from exec to its first opening settled; 1st: the first round (the index made), later: the others\n"
    printf "targets at 10000: openings and Month <= 2x the %s row, memory <= 1.5x, quit <= 1000 ms, later start CPU <= 2x\n", ref
    exit ok ? 0 : 1 }' "$scratch/figures"
status=$?
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
[ $status -eq 0 ] && echo "calendar-scale: the 10000 row meets its targets" ||
  echo "calendar-scale: the 10000 row misses a target (or was not measured)"
exit $status
