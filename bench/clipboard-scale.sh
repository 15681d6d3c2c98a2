#!/usr/bin/env bash
# The clipboard at the size of years of copying: with a history of 1,000, 10,000 and 50,000
# items (bench/clipboard-seed.sh: pinned, mostly texts), the shipping app's CPU time over the
# first 20 s after its start (every thread, from /proc), its resident memory then, and the
# time from each key of a search typed into the clipboard window ("notes 9", then Backspace
# back to empty) until the screen's last change (OpenWatch --settle 150): the first key and the
# slowest. Beside it, in the same run and measured the same way, a peer clipboard manager
# holding as many texts in its history (its own command line in CLIP_PEER, default "copyq";
# "none" leaves it out): filled through its own scripting, restarted, then timed from its
# start and searched in its main window. Each size runs once for each program, one after the
# other, in scratch homes of their own, on one Xvfb + openbox and session bus started here.
# Usage: bench/clipboard-scale.sh [build folder, default build/Release]
#                                 [counts, comma separated; default 1000,10000,50000]
# Targets, for this build at every size: start CPU within 1.5 × its figure at the smallest
# size, resident within 10 MiB of it, every search key settled within 16 ms (a frame). Exits
# non-zero when one is missed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
counts=${2:-1000,10000,50000}

if [ -z "${CLIP_SCALE_INNER:-}" ]; then
  CLIP_SCALE_INNER=1 exec xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp" \
    dbus-run-session -- "$root/tests/e2e/with-wm.sh" "$0" "$build" "$counts"
fi
watch="$build/bench/OpenLatency/OpenWatch"
[ -x "$watch" ] || { echo "clipboard-scale: $watch is missing (build the benchmarks)"; exit 2; }
peer_command=${CLIP_PEER:-copyq}
[ "$peer_command" = none ] || command -v "${peer_command%% *}" >/dev/null ||
  { echo "clipboard-scale: $peer_command is not installed; CLIP_PEER=none leaves it out"; exit 2; }

scratch=$(mktemp -d)
app=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; rm -rf "$scratch"' EXIT
export TMPDIR="$scratch" XDG_RUNTIME_DIR="$scratch/run" LC_ALL=C.UTF-8
unset APP_STORE CFFIXED_USER_HOME TOLVANE_VERIFY_DATA_DIR QT_QPA_PLATFORM QT_LOGGING_RULES
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
ticks=$(getconf CLK_TCK)

# cpu_ms PID: the CPU time the process has used, every thread, in ms.
cpu_ms() { awk -v t="$ticks" '{ sub(/^.*\) /, ""); print ($12 + $13) * 1000 / t }' "/proc/$1/stat"; }
rss_mib() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
stop() {
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=""
}
# search: types the search into the window that has the keyboard; prints "FIRST SLOWEST" in ms.
search() {
  : >"$scratch/keys"
  for key in n o t e s space 9 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace; do
    read -r _ _ _ settled _ < <("$watch" --settle 150 "$key" 3)
    echo "$settled" >>"$scratch/keys"
    sleep 0.3
  done
  awk 'NR == 1 { first = $1 } $1 != "never" && $1 > slow { slow = $1 }
    $1 == "never" { never = 1 }
    END { printf "%s %s\n", first, never && slow == "" ? "never" : slow }' "$scratch/keys"
}

row="%-8s %-10s %12s %12s %14s %14s\n"
results="$scratch/results"
: >"$results"
printf "$row" items program "start CPU ms" "resident MiB" "first key ms" "slowest key ms"
for count in ${counts//,/ }; do
  # This build.
  home="$scratch/home-$count"
  mkdir -p "$home/.config/Tolvane"
  printf '{"onboarding.welcome.status": "completed"}\n' >"$home/.config/Tolvane/com.varnoli.tolvane.json"
  "$root/bench/clipboard-seed.sh" "$home/.local/share/Tolvane/Clipboard.store" "$count"
  HOME="$home" QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true' TOLVANE_AUDIO=null \
    "$build/bin/tolvane" >/dev/null 2>"$scratch/out" &
  app=$!
  sleep 20
  kill -0 "$app" 2>/dev/null || { echo "clipboard-scale: the app ended"; tail -n 5 "$scratch/out"; exit 1; }
  cpu=$(cpu_ms "$app") rss=$(rss_mib "$app")
  read -r _ _ _ _ _ < <("$watch" --settle 300 super+alt+6 10)
  sleep 1
  read -r first slowest < <(search)
  stop
  printf "$row" "$count" tolvane "$cpu" "$rss" "$first" "$slowest"
  echo "$count $cpu $rss $first $slowest" >>"$results"

  [ "$peer_command" = none ] && continue
  peer_home="$scratch/peer-$count"
  mkdir -p "$peer_home"
  # shellcheck disable=SC2086 # the command line is split into its words on purpose
  HOME="$peer_home" $peer_command >/dev/null 2>&1 &
  app=$!
  sleep 3
  HOME="$peer_home" $peer_command config maxitems "$count" >/dev/null 2>&1
  HOME="$peer_home" $peer_command eval "
    for (var i = 0; i < $count; i += 500) {
      var batch = [];
      for (var j = i; j < Math.min(i + 500, $count); ++j)
        batch.push('Copied line ' + j + ': the quick brown fox jumps over the lazy dog');
      add.apply(this, batch);
    }" >/dev/null 2>&1
  held=$(HOME="$peer_home" $peer_command size 2>/dev/null)
  HOME="$peer_home" $peer_command exit >/dev/null 2>&1
  wait "$app" 2>/dev/null
  HOME="$peer_home" $peer_command >/dev/null 2>&1 &
  app=$!
  sleep 20
  cpu=$(cpu_ms "$app") rss=$(rss_mib "$app")
  HOME="$peer_home" $peer_command show >/dev/null 2>&1
  sleep 2
  read -r first slowest < <(search)
  stop
  printf "$row" "$count" "peer (${held:-?})" "$cpu" "$rss" "$first" "$slowest"
done
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"

awk 'NR == 1 { cpu0 = $2; rss0 = $3 }
  { if ($2 > 1.5 * cpu0) { printf "start CPU at %d items: %.0f ms, over 1.5 × %.0f MISSED\n", $1, $2, cpu0; missed = 1 }
    if ($3 > rss0 + 10) { printf "resident at %d items: %.1f MiB, over %.1f + 10 MISSED\n", $1, $3, rss0; missed = 1 }
    if ($5 == "never" || $5 > 16) { printf "slowest key at %d items: %s ms, over 16 MISSED\n", $1, $5; missed = 1 } }
  END { print missed ? "clipboard-scale: a target is missed" : "clipboard-scale: the targets are met"
        exit missed ? 1 : 0 }' "$results"
