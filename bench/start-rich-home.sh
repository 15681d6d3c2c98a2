#!/usr/bin/env bash
# What a real user's home adds to the start: the shipping app and a bare Qt Widgets bar
# (bench/StartRest/BareBar) each started in an empty home and in a rich one, 2,000 font files in
# ~/.local/share/fonts, 5 icon themes and 10 cursor themes in ~/.icons. Measured per start: time
# from exec until the bar's window is viewable (ready), and the CPU time of the whole process by
# 5 s after the exec (the live threads' run time then). Starts its own Xvfb + openbox and session
# bus; each home is made by a first unmeasured start of each program (the font library's cache
# of the user's fonts is written then), then ROUNDS rounds start the four in turn, the order
# turned each round. Prints the median of each with its range, and what the rich home adds to
# each program's median beside the bare bar's. Exits non-zero when the app's addition is more than
# the bare bar's plus 15 ms, for either figure.
# Usage: bench/start-rich-home.sh [build folder, default build/Release] [rounds, default 5]
# Run it pinned to two cores, as the figures in the README are: taskset -c 2,3 bench/...
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
rounds=${2:-5}

source "$root/bench/own-session.sh"
own_session RICH_HOME_BENCH_INNER "$build" "$rounds"
watch="$build/bench/StartRest/ReadyWatch"
bare="$build/bench/StartRest/BareBar"
for program in "$watch" "$bare" "$build/bin/tolvane"; do
  [ -x "$program" ] || { echo "start-rich-home: $program is missing (build the benchmarks)"; exit 2; }
done

own_scratch
for home in empty rich; do
  mkdir -p "$scratch/$home/.config/Tolvane"
  printf '{"onboarding.welcome.status": "completed"}\n' \
    >"$scratch/$home/.config/Tolvane/com.varnoli.tolvane.json"
done

# The rich home. Fonts: the installed fonts, copied over and over to 2,000 files (the small ones,
# so that the home stays some 200 MB). Icon themes: copies of the installed Adwaita (about 5,700
# files each). Cursor themes: copies of its cursors, links included.
rich=$scratch/rich
mkdir -p "$rich/.local/share/fonts" "$rich/.icons"
mapfile -t fonts < <(fc-list --format '%{file}\n' | sort -u |
  while read -r f; do [ -f "$f" ] && [ "$(stat -c %s "$f")" -le 120000 ] && echo "$f"; done)
[ ${#fonts[@]} -gt 0 ] || { echo "start-rich-home: no installed font to copy"; exit 2; }
for i in $(seq 0 1999); do
  f=${fonts[$((i % ${#fonts[@]}))]}
  cp "$f" "$rich/.local/share/fonts/$i-${f##*/}"
done
adwaita=/usr/share/icons/Adwaita
[ -d "$adwaita" ] || { echo "start-rich-home: $adwaita is missing"; exit 2; }
for i in 1 2 3 4 5; do
  mkdir -p "$rich/.icons/Icons$i"
  (cd "$adwaita" && find . -mindepth 1 -maxdepth 1 ! -name cursors -exec cp -a {} "$rich/.icons/Icons$i/" \;)
  sed -i "s/^Name=.*/Name=Icons$i/" "$rich/.icons/Icons$i/index.theme"
done
for i in $(seq 1 10); do
  mkdir -p "$rich/.icons/Cursors$i"
  cp -a "$adwaita/cursors" "$rich/.icons/Cursors$i/"
  printf '[Icon Theme]\nName=Cursors%s\n' "$i" >"$rich/.icons/Cursors$i/index.theme"
done
echo "rich home: $(find "$rich/.local/share/fonts" -type f | wc -l) font files," \
  "$(find "$rich/.icons" -mindepth 1 -maxdepth 1 -name 'Icons*' | wc -l) icon themes" \
  "($(find "$rich/.icons"/Icons* | wc -l) files)," \
  "$(find "$rich/.icons" -mindepth 1 -maxdepth 1 -name 'Cursors*' | wc -l) cursor themes"

# start PROGRAM HOME: starts it through the watch and, 5 s after its exec, reads its CPU time;
# sets ready (ms, or "never") and cpu (ms), and ends it.
start() {
  local title=$1 home=$2 began left t c sum=0
  shift 2
  : >"$scratch/ready"
  began=$(date +%s%N)
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" "$watch" "$title" 20 "$@" >"$scratch/ready" 2>>"$scratch/err" &
  app=$!
  while ! grep -q '^ready' "$scratch/ready"; do sleep 0.02; done
  ready=$(awk '/^ready/ { print $2 }' "$scratch/ready")
  left=$(( (began + 5000000000 - $(date +%s%N)) / 1000000 ))
  [ "$left" -gt 0 ] && sleep "$(awk -v l="$left" 'BEGIN { printf "%.3f", l / 1000 }')"
  for t in /proc/"$app"/task/*; do
    read -r c _ 2>/dev/null <"$t/schedstat" && sum=$((sum + c))
  done
  cpu=$(awk -v s="$sum" 'BEGIN { printf "%.1f", s / 1e6 }')
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=""
}
tolvane() { start "Tolvane status bar" "$1" "$build/bin/tolvane"; }
barebar() { start "Bare Qt bar" "$1" "$bare"; }

for home in empty rich; do
  for program in tolvane barebar; do
    "$program" "$scratch/$home"
    [ "$ready" = never ] && { echo "start-rich-home: $program's bar did not show in the $home home"; cat "$scratch/err"; exit 1; }
  done
done

runs=(tolvane:empty barebar:empty tolvane:rich barebar:rich)
: >"$scratch/figures"
for round in $(seq 1 "$rounds"); do
  for k in 0 1 2 3; do
    run=${runs[$(( (k + round - 1) % 4 ))]}
    "${run%%:*}" "$scratch/${run#*:}"
    [ "$ready" = never ] && { echo "start-rich-home: round $round, $run: the bar did not show"; exit 1; }
    echo "$run $ready $cpu" >>"$scratch/figures"
    printf 'round %d  %-14s ready %6.1f ms   CPU by +5 s %6.1f ms\n' "$round" "$run" "$ready" "$cpu"
  done
done

awk '
  function median(list, n,   i, j, t, a) {
    n = split(list, a, " ")
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    lo[list] = a[1]; hi[list] = a[n]
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  { ready[$1] = ready[$1] " " $2; cpu[$1] = cpu[$1] " " $3 }
  END {
    split("tolvane:empty tolvane:rich barebar:empty barebar:rich", order, " ")
    print ""
    printf "%-14s %28s   %28s\n", "", "ready (median, range)", "CPU by +5 s (median, range)"
    for (k = 1; k <= 4; k++) {
      r = order[k]
      mr[r] = median(ready[r]); mc[r] = median(cpu[r])
      printf "%-14s %9.1f ms (%6.1f–%6.1f)   %9.1f ms (%6.1f–%6.1f)\n", r, mr[r], lo[ready[r]], hi[ready[r]], mc[r], lo[cpu[r]], hi[cpu[r]]
    }
    ar = mr["tolvane:rich"] - mr["tolvane:empty"]; br = mr["barebar:rich"] - mr["barebar:empty"]
    ac = mc["tolvane:rich"] - mc["tolvane:empty"]; bc = mc["barebar:rich"] - mc["barebar:empty"]
    printf "\nthe rich home adds: ready %+.1f ms to the app, %+.1f ms to the bare bar (app - bare %+.1f ms; target <= 15)\n", ar, br, ar - br
    printf "                    CPU   %+.1f ms to the app, %+.1f ms to the bare bar (app - bare %+.1f ms; target <= 15)\n", ac, bc, ac - bc
    exit (ar - br > 15 || ac - bc > 15) ? 1 : 0
  }' "$scratch/figures"
