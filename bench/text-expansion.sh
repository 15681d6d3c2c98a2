#!/usr/bin/env bash
# How long text expansion takes in another program's window: the shipping app in a scratch home
# (its first run puts in the example "omw" for "On my way!"), and a text window of another
# program (build/Release/bench/TextExpansion/ExpansionWatch) that types "omw" and a space into
# itself through XTEST and times from the space until it holds "On my way! ", ROUNDS times;
# beside it, in the same rounds, the floor (the very key events the app sends for that snippet,
# sent by the watch's own program through XTEST with no app in between into a plain X window,
# no toolkit: what the X server takes to hand those keys to any window, below which no
# expansion can go) and `xdotool type` of the same text into the text window. The time the app
# adds is each round's expansion less its floor. Every figure is printed as its median and its range
# over the rounds. Given the build folder of an earlier release as well, that one's app is
# measured the same way right after, in a scratch home of its own. Starts its own Xvfb +
# openbox and a session bus.
# Usage: bench/text-expansion.sh [build folder, default build/Release] [rounds, default 20]
#                                [build folder of an earlier release]
# Target: the median expansion below the median `xdotool type` of the same text, and no slower
# than the earlier release's by more than 1 ms; exits non-zero when it is missed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
rounds=${2:-20}
before=""
[ -n "${3:-}" ] && before=$(cd "$3" && pwd)

source "$root/bench/own-session.sh"
own_session EXPANSION_BENCH_INNER "$build" "$rounds" ${before:+"$before"}
watch="$build/bench/TextExpansion/ExpansionWatch"
[ -x "$watch" ] || { echo "text-expansion: $watch is missing (build the benchmarks)"; exit 2; }

own_scratch

# measure BUILD LABEL: one app, its rounds; prints them and sets the last line's figures.
measure() {
  local home="$scratch/home-$2"
  mkdir -p "$home/.config/Tolvane"
  printf '{"onboarding.welcome.status": "completed"}\n' >"$home/.config/Tolvane/com.varnoli.tolvane.json"
  HOME="$home" QT_LOGGING_RULES='com.tolvane.app.inputtap.info=true' TOLVANE_AUDIO=null \
    "$1/bin/tolvane" >/dev/null 2>"$scratch/out-$2" &
  app=$!
  local deadline=$((SECONDS + 60))
  until grep -q "listening for key" "$scratch/out-$2"; do
    [ $SECONDS -lt $deadline ] && kill -0 "$app" 2>/dev/null ||
      { echo "text-expansion: $2 did not listen to the keys"; tail -n 5 "$scratch/out-$2"; exit 1; }
    sleep 0.1
  done
  sleep 5 # start-up work settles
  HOME="$home" "$watch" "$rounds" >"$scratch/rounds-$2" 2>&1
  local status=$?
  kill "$app"; wait "$app" 2>/dev/null; app=""
  sed "s/^/  $2 /" "$scratch/rounds-$2" | grep -v '^  [^ ]* expansion '
  [ $status -eq 0 ] || { echo "text-expansion: $2: a round went wrong"; exit 1; }
  # expansion, floor, part and xdotool: each its lowest, median and highest.
  read -r _ e1 e2 e3 _ f1 f2 f3 _ p1 p2 p3 _ x1 x2 x3 < <(tail -n 1 "$scratch/rounds-$2")
  median=$e2
  figures=("$e2 ($e1-$e3)" "$f2 ($f1-$f3)" "$p2 ($p1-$p3)" "$x2 ($x1-$x3)")
}

measure "$build" this
this_median=$median this_xmedian=$x2 this_figures=("${figures[@]}")
if [ -n "$before" ]; then
  measure "$before" before
fi
row='%-8s %-24s %-24s %-24s %-24s\n'
echo "medians (lowest–highest) over $rounds rounds, ms"
printf "$row" "" "expansion" "floor: keys alone" "the app adds" "xdotool type"
printf "$row" this "${this_figures[@]}"
[ -n "$before" ] && printf "$row" before "${figures[@]}"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v m="$this_median" -v x="$this_xmedian" -v b="${before:+$median}" 'BEGIN {
  ok = m < x && (b == "" || m <= b + 1)
  print ok ? "text-expansion: meets the target" : "text-expansion: misses the target"
  exit ok ? 0 : 1 }'
