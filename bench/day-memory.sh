#!/usr/bin/env bash
# What the shipping app holds after a stretch of use, beside a peer clipboard manager that sees
# the same copies: both run on one Xvfb + openbox (started here, with a session bus), each in a
# scratch home of its own (the app's with the welcome marked as seen, so its first run puts in
# the example snippets). Every cycle of 15 s opens and hides each tool by its shortcut, copies
# five new texts through xclip, searches the clipboard history (its shortcut, a typed word,
# Escape) and has "omw " expanded in another program's text window (the e2e paste target);
# the cycles fill MINUTES. Then, after REST seconds without use (the day's use is over; the app
# lets go of what its panels kept for quick openings once none has shown for 10 s), both
# processes' resident memory (VmRSS) and peak (VmHWM), and how long each takes from SIGTERM to
# its end (quit after use).
# Usage: bench/day-memory.sh [build folder, default build/Release] [minutes, default 11]
#                            [rest seconds, default 15]
# DAY_PEER (default "copyq") is the peer's command line. To set an earlier release beside this
# one, run a second copy of this script with that build at the same time.
# Under the table, where the app's quit spent its time, as its launch log says. A quit takes
# a few tens of milliseconds and a loaded machine doubles it: compare builds in runs side by
# side, over several runs.
# Target: the app's resident memory at most DAY_TARGET_MIB (default 74: what it held after
# this use before its panels' shadows came, 71.3 MiB once they are let go at rest too, and a
# run's spread is about 1 MiB); exits non-zero when it is missed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
minutes=${2:-11}
rest=${3:-15}

if [ -z "${DAY_BENCH_INNER:-}" ]; then
  DAY_BENCH_INNER=1 exec xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp" \
    dbus-run-session -- "$root/tests/e2e/with-wm.sh" "$0" "$build" "$minutes" "$rest"
fi
target_bin="$build/tests/e2e/e2e-paste-target"
[ -x "$target_bin" ] || { echo "day-memory: $target_bin is missing (build it)"; exit 2; }
peer_command=${DAY_PEER:-copyq}

scratch=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$scratch"' EXIT
export TMPDIR="$scratch" XDG_RUNTIME_DIR="$scratch/run" LC_ALL=C.UTF-8
unset APP_STORE CFFIXED_USER_HOME TOLVANE_VERIFY_DATA_DIR QT_QPA_PLATFORM
mkdir -p "$XDG_RUNTIME_DIR" "$scratch/home/.config/Tolvane" "$scratch/home-peer"
chmod 700 "$XDG_RUNTIME_DIR"
printf '{"onboarding.welcome.status": "completed"}\n' >"$scratch/home/.config/Tolvane/com.varnoli.tolvane.json"

HOME="$scratch/home" QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.inputtap.info=true;com.tolvane.app.launch.debug=true' \
  TOLVANE_AUDIO=null "$build/bin/tolvane" >/dev/null 2>"$scratch/out" &
app=$!
pids+=("$app")
# shellcheck disable=SC2086 # the command line is split into its words on purpose
HOME="$scratch/home-peer" $peer_command >/dev/null 2>"$scratch/peer-out" &
peer=$!
pids+=("$peer")
"$target_bin" >"$scratch/target" 2>/dev/null &
pids+=($!)
deadline=$((SECONDS + 60))
until grep -q "shortcuts: kavoLaunch active" "$scratch/out" && grep -q "listening for key" "$scratch/out" &&
  grep -q READY "$scratch/target"; do
  [ $SECONDS -lt $deadline ] && kill -0 "$app" 2>/dev/null ||
    { echo "day-memory: the app did not come up"; tail -n 5 "$scratch/out"; exit 1; }
  sleep 0.1
done
sleep 5
kill -0 "$peer" 2>/dev/null || { echo "day-memory: $peer_command ended at once"; exit 1; }
activate_target() { timeout 3 xdotool search --name '^paste target$' windowactivate --sync >/dev/null 2>&1; }

tools="super+alt+1 super+alt+2 super+alt+3 super+alt+4 super+alt+5 super+alt+7 super+alt+8 super+shift+space"
words=(harbour lantern meadow copper violet quarry saddle timber)
cycles=$((minutes * 4)) copies=0 searches=0 expanded=0
start=$SECONDS
for cycle in $(seq 1 "$cycles"); do
  cycle_end=$((start + cycle * 15))
  for keys in $tools; do
    xdotool key "$keys"
    sleep 0.6
    xdotool key "$keys"
    sleep 0.3
  done
  for i in 1 2 3 4 5; do
    copies=$((copies + 1))
    printf 'copy %d of the day: %s %s and some more words to hold\n' "$copies" \
      "${words[$((copies % 8))]}" "${words[$(((copies / 8) % 8))]}" | xclip -selection clipboard
    sleep 0.4
  done
  xdotool key super+alt+6
  sleep 0.5
  xdotool type --delay 40 "${words[$((cycle % 8))]}"
  sleep 0.5
  xdotool key Escape
  searches=$((searches + 1))
  sleep 0.4
  if activate_target; then
    xdotool type --delay 40 'omw '
    sleep 1
    grep -q 'TEXT .*On my way! $' "$scratch/target" && expanded=$((expanded + 1))
    xdotool key ctrl+a BackSpace
  fi
  while [ $SECONDS -lt $cycle_end ]; do sleep 0.2; done
done
used=$((SECONDS - start))
sleep "$rest"

memory() { awk '/^VmRSS/ { r = $2 } /^VmHWM/ { h = $2 } END { printf "%.1f %.1f", r / 1024, h / 1024 }' /proc/"$1"/status; }
# quit PID: ms from SIGTERM until the process is gone.
quit() {
  local t0=$EPOCHREALTIME
  kill -TERM "$1"
  while kill -0 "$1" 2>/dev/null && [ -d /proc/"$1" ] && ! grep -q '^State:.*Z' /proc/"$1"/status 2>/dev/null; do
    sleep 0.002
  done
  awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", (b - a) * 1000 }'
}
read -r app_rss app_peak < <(memory "$app")
read -r peer_rss peer_peak < <(memory "$peer")
app_quit=$(quit "$app")
peer_quit=$(quit "$peer")
wait "$app" "$peer" 2>/dev/null
echo "$cycles cycles in $used s: $copies copies, $searches searches, $expanded of $cycles expansions in place; then $rest s at rest"
row='%-10s %-14s %-14s %-10s\n'
printf "$row" "" "resident MiB" "peak MiB" "quit ms"
printf "$row" this "$app_rss" "$app_peak" "$app_quit"
printf "$row" peer "$peer_rss" "$peer_peak" "$peer_quit"
sed -n 's/^com\.tolvane\.app\.launch: quit: /this quit: /p' "$scratch/out"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v a="$app_rss" -v t="${DAY_TARGET_MIB:-74}" 'BEGIN { ok = a <= t
  printf "target: resident <= %s MiB\n", t
  print ok ? "day-memory: meets the target" : "day-memory: misses the target"; exit ok ? 0 : 1 }'
