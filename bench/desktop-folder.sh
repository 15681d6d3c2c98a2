#!/usr/bin/env bash
# How long the Desktop tool's first opening takes over a Desktop of 1,000, 10,000 and 50,000
# files, beside a peer file manager (pcmanfm) showing the same folder, in the same run.
# Starts its own Xvfb + openbox and a session bus; a scratch home whose Desktop
# (TOLVANE_DESKTOP_DIR) holds the files, of ten kinds in turn (PDFs, pictures, movies, text,
# documents, archives...), each one byte long, with the welcome marked as seen.
# Each round, for each size: starts the shipping app afresh and, once its shortcuts are in force
# and its start-up work has settled, opens the Desktop tool by its shortcut (Super+Alt+7): its
# first opening, which reads the folder then; closes the app; then starts the peer on the same
# folder, timed the same way, and closes it.
# The app's figures are from the key press until the window was mapped, its first frame, and
# the screen's last change before three seconds without one ("settled": the capsules, their
# counts and the first category in; build/Release/bench/OpenLatency/OpenWatch --settle watches
# the root's damage). Three seconds, not one: a folder read on a busy machine may keep the
# screen still for over a second before its counts come in. The peer's are from its exec until
# its window was mapped and until its status bar first showed the item count ("shown":
# build/Release/bench/DesktopFolder/ShownWatch looks at the bar every 10 ms): over a big folder
# it maps its window blank and reads for seconds before it lays out a single icon, the count and
# the first screen of icons together, so neither its first frame nor a quiet spell tells when
# it showed the folder.
# Prints the medians of the rounds per size with the target and the load average seen, and
# exits non-zero when a figure misses its target.
# Usage: bench/desktop-folder.sh [build folder, default build/Release] [rounds, default 5]
#   [sizes, comma separated, default 1000,10000,50000]
# Target: the app settled no later than the peer showed the folder, at every size.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
rounds=${2:-5}
sizes=${3:-1000,10000,50000}
quiet=3000

source "$root/bench/own-session.sh"
own_session DESKTOP_BENCH_INNER "$build" "$rounds" "$sizes"
watch="$build/bench/OpenLatency/OpenWatch"
shown="$build/bench/DesktopFolder/ShownWatch"
for tool in "$watch" "$shown"; do
  [ -x "$tool" ] || { echo "desktop-folder: $tool is missing (build the benchmarks)"; exit 2; }
done
command -v pcmanfm >/dev/null || { echo "desktop-folder: pcmanfm is missing (scripts/setup)"; exit 2; }

own_scratch
peer=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  [ -n "$peer" ] && kill "$peer" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
export HOME="$scratch/home"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config"
export XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_CONFIG_HOME/Tolvane"
printf '{"onboarding.welcome.status": "completed"}\n' >"$scratch/settings.json"

# fill FOLDER COUNT: COUNT one-byte files of ten kinds in turn.
fill() {
  python3 - "$1" "$2" <<'EOF'
import os, sys
folder, count = sys.argv[1], int(sys.argv[2])
os.makedirs(folder, exist_ok=True)
suffixes = [".pdf", ".png", ".mp4", ".txt", ".docx", ".zip", ".md", ".jpg", ".csv", ".bin"]
for i in range(count):
    with open(os.path.join(folder, "File %d%s" % (i, suffixes[i % 10])), "wb") as f:
        f.write(b"x")
EOF
}

start_app() {
  cp "$scratch/settings.json" "$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"
  : >"$scratch/out"
  QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true' TOLVANE_AUDIO=null \
    TOLVANE_DESKTOP_DIR="$1" "$build/bin/tolvane" >/dev/null 2>"$scratch/out" &
  app=$!
  local deadline=$((SECONDS + 60))
  until grep -q "shortcuts: desktop active" "$scratch/out"; do
    [ $SECONDS -lt $deadline ] && kill -0 "$app" 2>/dev/null ||
      { echo "desktop-folder: the shortcuts did not come into force"; tail -n 5 "$scratch/out"; exit 1; }
    sleep 0.1
  done
  sleep 3 # start-up work settles
}
stop_app() {
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=""
}
settle() { "$watch" --settle "$quiet" "$@" | cut -d' ' -f2-; }

# Figures per round: size, app (mapped painted settled), peer (mapped shown).
: >"$scratch/figures"
for size in ${sizes//,/ }; do
  desk="$scratch/Desktop-$size"
  fill "$desk" "$size"
  for _ in $(seq 1 "$rounds"); do
    start_app "$desk"
    read -r am ap as _ < <(settle super+alt+7 20)
    stop_app
    # The peer starts afresh each round too, with no window of it open before.
    read -r _ pm ps peer < <("$shown" 60 pcmanfm --new-win "$desk" 2>>"$scratch/peer-err")
    # Still reading a big folder, the peer may not heed a polite kill for minutes.
    [ -n "$peer" ] && kill "$peer" 2>/dev/null
    for _ in $(seq 1 40); do [ -n "$peer" ] && kill -0 "$peer" 2>/dev/null || break; sleep 0.05; done
    [ -n "$peer" ] && kill -9 "$peer" 2>/dev/null
    while [ -n "$peer" ] && kill -0 "$peer" 2>/dev/null; do sleep 0.05; done
    peer=""
    echo "$size $am $ap $as $pm $ps" >>"$scratch/figures"
    sleep 1
  done
  rm -rf "$desk"
done

awk '
  function median(size, col,   a, i, j, x, k) {
    k = 0
    for (i = 1; i <= NR; i++) if (v[i, 1] == size && v[i, col] != "never") a[++k] = v[i, col]
    if (k == 0) return "never"
    for (i = 2; i <= k; i++) { x = a[i]; for (j = i - 1; j > 0 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
    return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2 }
  function shown(x) { return x == "never" ? "never" : sprintf("%.1f", x) }
  { for (c = 1; c <= NF; c++) v[NR, c] = $c; if (!(($1) in seen)) { seen[$1] = 1; order[++n] = $1 } }
  END {
    row = "%-8s %-10s %-10s %-10s   %-10s %-10s   %s\n"
    printf row, "files", "mapped", "painted", "settled", "peer map", "peer shown", "settled / shown"
    ok = 1
    for (s = 1; s <= n; s++) {
      size = order[s]
      as = median(size, 4); ps = median(size, 6)
      ratio = as != "never" && ps != "never" && ps > 0 ? sprintf("%.2f x", as / ps) : "-"
      printf row, size, shown(median(size, 2)), shown(median(size, 3)), shown(as),
        shown(median(size, 5)), shown(ps), ratio
      if (as == "never" || ps == "never" || as > ps) ok = 0
    }
    printf "medians of %d rounds a size; app: Desktop tool first opened by Super+Alt+7, peer: pcmanfm --new-win, timed from its exec to its item count\n", NR / n
    exit ok ? 0 : 1 }' "$scratch/figures"
status=$?
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
[ $status -eq 0 ] && echo "desktop-folder: every size meets its target" ||
  echo "desktop-folder: a size misses its target"
exit $status
