#!/usr/bin/env bash
# How long text expansion takes in another program's window: the shipping app in a scratch home
# (its first run puts in the example "omw" for "On my way!"), and a text window of another
# program (build/Release/bench/TextExpansion/ExpansionWatch) that types "omw" and a space into
# itself through XTEST and times from the space until it holds "On my way! ", ROUNDS times;
# beside it, in the same rounds, the keys alone (the very key events the app sends for that
# snippet, sent by the window's own program through XTEST with no app in between: what the
# window takes to take them in, the floor under any expansion) and `xdotool type` of the same
# text into the same window. The app's part is the expansion's median less the keys' alone. Given
# the build folder of an earlier release as well, that one's app is measured the same way right
# after, in a scratch home of its own. Starts its own Xvfb + openbox and a session bus.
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

if [ -z "${EXPANSION_BENCH_INNER:-}" ]; then
  EXPANSION_BENCH_INNER=1 exec xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp" \
    dbus-run-session -- "$root/tests/e2e/with-wm.sh" "$0" "$build" "$rounds" ${before:+"$before"}
fi
watch="$build/bench/TextExpansion/ExpansionWatch"
[ -x "$watch" ] || { echo "text-expansion: $watch is missing (build the benchmarks)"; exit 2; }

scratch=$(mktemp -d)
app=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; rm -rf "$scratch"' EXIT
export TMPDIR="$scratch" XDG_RUNTIME_DIR="$scratch/run" LC_ALL=C.UTF-8
unset APP_STORE CFFIXED_USER_HOME TOLVANE_VERIFY_DATA_DIR QT_QPA_PLATFORM
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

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
  read -r _ low median _ flow fmedian _ xlow xmedian < <(tail -n 1 "$scratch/rounds-$2")
  part=$(awk -v m="$median" -v f="$fmedian" 'BEGIN { printf "%.2f", m - f }')
}

measure "$build" this
this_low=$low this_median=$median this_xlow=$xlow this_xmedian=$xmedian
this_flow=$flow this_fmedian=$fmedian this_part=$part
if [ -n "$before" ]; then
  measure "$before" before
fi
row='%-8s %-24s %-28s %-20s %-26s\n'
printf "$row" "" "expansion ms (low/med)" "the keys alone ms (low/med)" "the app's part ms" \
  "xdotool type ms (low/med)"
printf "$row" this "$this_low / $this_median" "$this_flow / $this_fmedian" "$this_part" \
  "$this_xlow / $this_xmedian"
[ -n "$before" ] && printf "$row" before "$low / $median" "$flow / $fmedian" "$part" \
  "$xlow / $xmedian"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v m="$this_median" -v x="$this_xmedian" -v b="${before:+$median}" 'BEGIN {
  ok = m < x && (b == "" || m <= b + 1)
  print ok ? "text-expansion: meets the target" : "text-expansion: misses the target"
  exit ok ? 0 : 1 }'
