#!/usr/bin/env bash
# A search typed into the clipboard window over a history of 1,000, 10,000 and 50,000 items
# (bench/clipboard-seed.sh), timed from each key to the screen's last change after it
# (OpenWatch --settle 150): the first change a key makes is the search field's own echo of the
# letter, the cards come after it, so a key counts until its picture is still. The keys are
# "notes 9" and Backspace back to empty, twice, in the same window: the second time over the
# cards the first one made. Each build given runs the same rounds, alternating with the others
# round by round, each round in a fresh home on one Xvfb + openbox started here; the rows are
# medians over the rounds of each round's first key, its median key and its slowest key.
# Usage: bench/clipboard-search.sh [build folders, colon separated; default build/Release]
#                                  [counts, comma separated; default 1000,10000,50000]
#                                  [rounds, default 5]
# Target, for the last build given (the one to judge; any before it are for comparison):
# every size's median slowest key within 16 ms (a frame). Exits non-zero when it is missed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
builds=${1:-$root/build/Release}
counts=${2:-1000,10000,50000}
rounds=${3:-5}

source "$root/bench/own-session.sh"
own_session CLIP_SEARCH_INNER "$builds" "$counts" "$rounds"
IFS=: read -r -a build_list <<<"$builds"
for build in "${build_list[@]}"; do
  [ -x "$build/bin/tolvane" ] || { echo "clipboard-search: $build/bin/tolvane is missing"; exit 2; }
done
watch="${build_list[0]}/bench/OpenLatency/OpenWatch"
[ -x "$watch" ] || { echo "clipboard-search: $watch is missing (build the benchmarks)"; exit 2; }

own_scratch

# round BUILD COUNT: prints the first key's, the median key's and the slowest key's time to
# the last change, in ms ("never" for a key that changed nothing counts as 0: it showed no
# other cards).
round() {
  local home="$scratch/home" key settled
  rm -rf "$home"
  mkdir -p "$home/.config/Tolvane"
  printf '{"onboarding.welcome.status": "completed"}\n' >"$home/.config/Tolvane/com.varnoli.tolvane.json"
  "$root/bench/clipboard-seed.sh" "$home/.local/share/Tolvane/Clipboard.store" "$2"
  HOME="$home" TOLVANE_AUDIO=null "$1/bin/tolvane" >/dev/null 2>"$scratch/out" &
  app=$!
  sleep 10
  kill -0 "$app" 2>/dev/null || { echo "clipboard-search: the app ended" >&2; tail -n 5 "$scratch/out" >&2; exit 1; }
  "$watch" --settle 300 super+alt+6 10 >/dev/null
  sleep 1
  : >"$scratch/keys"
  for _ in 1 2; do
    for key in n o t e s space 9 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace; do
      read -r _ _ _ settled _ < <("$watch" --settle 150 "$key" 3)
      [ "$settled" = never ] && settled=0
      echo "$settled" >>"$scratch/keys"
      sleep 0.3
    done
  done
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=""
  first=$(head -n 1 "$scratch/keys")
  read -r median slowest < <(sort -n "$scratch/keys" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[NR] }')
  echo "$first $median $slowest"
}

results="$scratch/results"
: >"$results"
for count in ${counts//,/ }; do
  for r in $(seq 1 "$rounds"); do
    for b in "${!build_list[@]}"; do
      echo "$b $count $(round "${build_list[$b]}" "$count")" >>"$results"
    done
  done
done

row="%-6s %-7s %12s %12s %12s\n"
printf "$row" build items "first key" "median key" "slowest key"
printf "$row" "" "" "ms" "ms" "ms"
missed=0
for b in "${!build_list[@]}"; do
  for count in ${counts//,/ }; do
    read -r first median slowest < <(awk -v b="$b" -v c="$count" '$1 == b && $2 == c' "$results" |
      awk 'function med(col,   n, i, j, t, v) {
             n = 0; for (i = 1; i <= NR; ++i) v[++n] = row[i, col]
             for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
             return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }
           { for (i = 3; i <= 5; ++i) row[NR, i] = $i }
           END { printf "%.1f %.1f %.1f\n", med(3), med(4), med(5) }')
    printf "$row" "$b" "$count" "$first" "$median" "$slowest"
    if [ "$b" = $((${#build_list[@]} - 1)) ] && awk -v s="$slowest" 'BEGIN { exit !(s > 16) }'; then
      echo "slowest key at $count items: $slowest ms, over 16 MISSED"
      missed=1
    fi
  done
done
for b in "${!build_list[@]}"; do echo "build $b: ${build_list[$b]}"; done
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
[ "$missed" = 0 ] && echo "clipboard-search: the target is met" || echo "clipboard-search: the target is missed"
exit "$missed"
