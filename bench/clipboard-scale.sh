#!/usr/bin/env bash
# The clipboard at the size of years of copying: with a history of 1,000, 10,000 and 50,000
# items (bench/clipboard-seed.sh: pinned, mostly texts), the shipping app's CPU time over the
# first 20 s after its start (every thread, from /proc), its resident memory then, and the time
# from each key of a search typed into the clipboard window ("notes 9", then Backspace back to
# empty) until the screen's first change and until its last one (OpenWatch --settle 150,
# traced): the first key's, and the slowest key's. Then the app starts again in the same home
# and its CPU time over the first 20 s and its resident memory are taken once more ("later
# start"): the first start also publishes the whole history to the sync folder, an asset file
# for every picture and rich copy, which a later one finds there (or goes on writing); and a
# third time ("start again"), when all of it is in the folder as last published. Beside
# it, in the same run and measured the same way, a peer clipboard manager holding as many texts
# (its command line in CLIP_PEER, default "copyq"; "none" leaves it out): filled through its
# own scripting, restarted, timed from its start and searched in its main window; its row names
# how many it holds (the default peer keeps at most 10,000). Each size runs once for each
# program, one after the other, in scratch homes of their own, on one Xvfb + openbox and
# session bus started here.
# Usage: bench/clipboard-scale.sh [build folder, default build/Release]
#                                 [counts, comma separated; default 1000,10000,50000]
# Targets, for this build at every size: the later start's CPU within 1.5 × its figure at the
# smallest size, its resident memory within 10 MiB of it, every search key's first change
# within 16 ms (a frame). Exits non-zero when one is missed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
counts=${2:-1000,10000,50000}

source "$root/bench/own-session.sh"
own_session CLIP_SCALE_INNER "$build" "$counts"
watch="$build/bench/OpenLatency/OpenWatch"
[ -x "$watch" ] || { echo "clipboard-scale: $watch is missing (build the benchmarks)"; exit 2; }
peer_command=${CLIP_PEER:-copyq}
[ "$peer_command" = none ] || command -v "${peer_command%% *}" >/dev/null ||
  { echo "clipboard-scale: $peer_command is not installed; CLIP_PEER=none leaves it out"; exit 2; }

own_scratch
ticks=$(getconf CLK_TCK)

# cpu_ms PID: the CPU time the process has used, every thread, in ms.
cpu_ms() { awk -v t="$ticks" '{ sub(/^.*\) /, ""); print ($12 + $13) * 1000 / t }' "/proc/$1/stat"; }
ms() { awk -v v="$1" 'BEGIN { if (v == "never" || v == "") print v; else printf "%.1f", v }'; }
rss_mib() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
stop() {
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=""
}
# search: types the search into the window that has the keyboard; prints, in ms, the first
# key's first change and settling, then the slowest key's ("never" for a key that changed
# nothing).
search() {
  : >"$scratch/keys"
  for key in n o t e s space 9 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace; do
    read -r _ _ _ settled _ < <(OPEN_WATCH_TRACE=1 "$watch" --settle 150 "$key" 3 2>"$scratch/trace")
    changed=$(awk '/^damage/ { print $2; exit }' "$scratch/trace")
    echo "${changed:-never} $(ms "$settled")" >>"$scratch/keys"
    sleep 0.3
  done
  awk 'function worse(a, b) { return a == "never" || (b != "never" && a > b) ? a : b }
    NR == 1 { c1 = $1; s1 = $2; c = $1; s = $2 }
    NR > 1 { c = worse($1, c); s = worse($2, s) }
    END { printf "%s %s %s %s\n", c1, s1, c, s }' "$scratch/keys"
}

row="%-7s %-12s %11s %11s %11s %11s %11s %11s\n"
results="$scratch/results"
: >"$results"
printf "$row" items program "start CPU" resident "key 1 chg" "key 1 set" "worst chg" "worst set"
printf "$row" "" "" "ms, 20 s" MiB ms ms ms ms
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
  read -r c1 s1 c s < <(search)
  stop
  printf "$row" "$count" tolvane "$cpu" "$rss" "$c1" "$s1" "$c" "$s"
  HOME="$home" TOLVANE_AUDIO=null "$build/bin/tolvane" >/dev/null 2>"$scratch/out" &
  app=$!
  sleep 20
  later_cpu=$(cpu_ms "$app") later_rss=$(rss_mib "$app")
  stop
  printf "$row" "" "later start" "$later_cpu" "$later_rss" "" "" "" ""
  # Once more: by now the history is in the folder (a later start on a slow disk may still have
  # been writing what the first one left), so this start finds it as it last published it.
  HOME="$home" TOLVANE_AUDIO=null "$build/bin/tolvane" >/dev/null 2>"$scratch/out" &
  app=$!
  sleep 20
  again_cpu=$(cpu_ms "$app") again_rss=$(rss_mib "$app")
  stop
  printf "$row" "" "start again" "$again_cpu" "$again_rss" "" "" "" ""
  echo "$count $later_cpu $later_rss $c $s" >>"$results"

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
  read -r c1 s1 c s < <(search)
  stop
  printf "$row" "$count" "peer (${held:-?})" "$cpu" "$rss" "$c1" "$s1" "$c" "$s"
done
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"

awk 'NR == 1 { cpu0 = $2; rss0 = $3 }
  { if ($2 > 1.5 * cpu0) { printf "start CPU at %d items: %.0f ms, over 1.5 × %.0f MISSED\n", $1, $2, cpu0; missed = 1 }
    if ($3 > rss0 + 10) { printf "resident at %d items: %.1f MiB, over %.1f + 10 MISSED\n", $1, $3, rss0; missed = 1 }
    if ($4 == "never" || $4 > 16) { printf "slowest key at %d items: %s ms to its first change, over 16 MISSED\n", $1, $4; missed = 1 } }
  END { print missed ? "clipboard-scale: a target is missed" : "clipboard-scale: the targets are met"
        exit missed ? 1 : 0 }' "$results"
