#!/usr/bin/env bash
# How long each tool takes to open from its global shortcut in the shipping app on a real X
# server: from just before the shortcut's keys are pressed (through XTEST) until the panel's
# window is mapped, and until its first frame is painted (the first damage of the app's own
# window or of one inside it; what the window manager's frame around it paints is not the
# panel's picture and is left out). Starts its own Xvfb + openbox and a session bus, the app in
# a scratch home with the welcome marked as seen and a Desktop of 200 files; each tool is
# opened ROUNDS times, closed by its shortcut between, and the close timed until the panel's
# window is unmapped. Prints one row per tool: the first opening; the later ones' median with
# their range, how many were within a frame (16 ms) and their median against the floor's; the
# median hiding with its range. Beside them, measured in the same run: the floor, a bare Qt
# panel (build/Release/bench/OpenLatency/BarePanel) shown and hidden by a shortcut of its own
# the same ROUNDS times, and a peer launcher's first frame from its exec (rofi, when
# installed). Prints the load average seen, and exits non-zero when a figure misses its target.
# Usage: bench/open-tools.sh [build folder, default build/Release] [rounds, default 5]
# Targets: the first opening's first frame ≤ 50 ms after the shortcut; later openings' median
# ≤ 16 ms (one frame) and within 1.3× the bare panel's, and at least 9 in 10 of them within
# 16 ms; hiding ≤ 16 ms. Run it on the cores the user's session would have
# (`taskset -c 2,3 bench/open-tools.sh`): the app, the X server and the watch share them.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
rounds=${2:-5}

if [ -z "${OPEN_BENCH_INNER:-}" ]; then
  OPEN_BENCH_INNER=1 exec xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp" \
    dbus-run-session -- "$root/tests/e2e/with-wm.sh" "$0" "$build" "$rounds"
fi
watch="$build/bench/OpenLatency/OpenWatch"
bare="$build/bench/OpenLatency/BarePanel"
[ -x "$watch" ] && [ -x "$bare" ] ||
  { echo "open-tools: $watch or $bare is missing (build the benchmarks)"; exit 2; }

scratch=$(mktemp -d)
app=""
bare_pid=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; [ -n "$bare_pid" ] && kill "$bare_pid" 2>/dev/null
  rm -rf "$scratch"' EXIT
export HOME="$scratch/home" TMPDIR="$scratch" XDG_RUNTIME_DIR="$scratch/run" LC_ALL=C.UTF-8
unset APP_STORE CFFIXED_USER_HOME TOLVANE_VERIFY_DATA_DIR QT_QPA_PLATFORM
mkdir -p "$HOME/.config/Tolvane" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '{"onboarding.welcome.status": "completed"}\n' >"$HOME/.config/Tolvane/com.varnoli.tolvane.json"
# The Desktop tool opens a Desktop a user has: 200 files of the kinds its capsules sort.
python3 - "$HOME/Desktop" <<'EOF'
import os, sys
os.makedirs(sys.argv[1])
suffixes = [".pdf", ".png", ".mp4", ".txt", ".docx", ".zip", ".md", ".jpg", ".csv", ".bin"]
for i in range(200):
    with open(os.path.join(sys.argv[1], "File %d%s" % (i, suffixes[i % 10])), "wb") as f:
        f.write(b"x")
EOF

QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true' TOLVANE_AUDIO=null \
  "$build/bin/tolvane" >/dev/null 2>"$scratch/out" &
app=$!
deadline=$((SECONDS + 60))
until grep -q "shortcuts: kavoLaunch active" "$scratch/out"; do
  [ $SECONDS -lt $deadline ] && kill -0 "$app" 2>/dev/null ||
    { echo "open-tools: the shortcuts did not come into force"; tail -n 5 "$scratch/out"; exit 1; }
  sleep 0.1
done
sleep 3 # start-up work settles


tools="calculator:super+alt+1 worldClock:super+alt+2 currency:super+alt+3 timer:super+alt+4
weatherCalendar:super+alt+5 clipboard:super+alt+6 desktop:super+alt+7 kavoLaunch:super+alt+8
navigation:super+shift+space"
# First opening: the first round, when the tool builds its panel; later openings: the rest.
# Hiding: from the close key until the panel's window is unmapped, which without a compositor
# is the first changed pixel.
first_target=50 later_target=16 hide_target=16 floor_ratio=1.3

# rounds KEYS: opens and closes by KEYS ROUNDS times; "mapped painted hidden" per round.
rounds_of() {
  : >"$scratch/figures"
  for _ in $(seq 1 "$rounds"); do
    read -r _ mapped painted < <("$watch" "$1" 10)
    sleep 1
    # The same shortcut closes it; give the close its time before the next round.
    read -r _ hidden < <("$watch" --close "$1" 10)
    echo "$mapped $painted $hidden" >>"$scratch/figures"
    sleep 1
  done
}
# The statistics of a column of figures: "median low high count" ("never" left out).
stats='
  function sorted(a, n,   i, j, x) {
    for (i = 2; i <= n; i++) { x = a[i]; for (j = i - 1; j > 0 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x } }
  function median(a, n) { return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
  function spread(a, n) {
    if (n == 0) return "never"
    sorted(a, n)
    return sprintf("%.1f (%.1f-%.1f)", median(a, n), a[1], a[n]) }'

# The floor: a bare Qt panel, its later openings the same way.
"$bare" super+alt+0 >"$scratch/bare" 2>&1 &
bare_pid=$!
until grep -q ready "$scratch/bare"; do
  kill -0 "$bare_pid" 2>/dev/null || { echo "open-tools: the bare panel did not start"; cat "$scratch/bare"; exit 1; }
  sleep 0.1
done
rounds_of super+alt+0
read -r floor floor_cell < <(awk "$stats"'
  NR > 1 && $2 != "never" { p[++n] = $2 }
  END { if (!n) { print "- never"; exit } sorted(p, n); printf "%.2f %s\n", median(p, n), spread(p, n) }' "$scratch/figures")
kill "$bare_pid" 2>/dev/null
wait "$bare_pid" 2>/dev/null
bare_pid=""

# The peer: a launcher from Debian's packages (rofi's drun mode), timed the same way from its
# exec to its first frame (it is no resident program: each opening is a first one), and
# closed by its id between rounds.
peer="-"
if command -v rofi >/dev/null; then
  : >"$scratch/peer"
  for _ in $(seq 1 "$rounds"); do
    read -r _ _ painted _ _ pid < <("$watch" --settle 300 --exec 10 rofi -show drun)
    echo "$painted" >>"$scratch/peer"
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    while [ -n "${pid:-}" ] && kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    sleep 0.5
  done
  peer=$(awk "$stats"'$1 != "never" { a[++n] = $1 } END { print spread(a, n) }' "$scratch/peer")
fi
echo "medians (lowest–highest) in ms over $rounds rounds; later openings are rounds 2 to $rounds"
row='%-16s %-15s %-22s %-8s %-10s %-10s %-20s %s\n'
printf "$row" tool "first (mapped)" "later painted" "in 16ms" "mapped" "÷ floor" "hiding"
printf "$row" target "<= $first_target" "<= $later_target" ">= 9/10" "" "<= $floor_ratio" "<= $hide_target"
printf "$row" "floor" "" "$floor_cell" "" "" "" "" "a bare Qt panel"
status=0
for entry in $tools; do
  tool=${entry%%:*} keys=${entry#*:}
  rounds_of "$keys"
  awk -v t="$tool" -v ft=$first_target -v lt=$later_target -v ht=$hide_target -v fl="$floor" \
    -v fr=$floor_ratio -v row="$row" "$stats"'
    NR == 1 { fm = $1; fp = $2 }
    NR > 1 && $1 != "never" { m[++nm] = $1 }
    NR > 1 && $2 != "never" { p[++np] = $2; if ($2 <= lt) within++ }
    NR > 1 { n++ }
    $3 != "never" { h[++nh] = $3 }
    { rows++ }
    END {
      sorted(p, np); sorted(m, nm); sorted(h, nh)
      later_median = np ? median(p, np) : -1
      ratio = (np && fl > 0) ? later_median / fl : -1
      ok = fp != "never" && fp <= ft && np == n && (n == 0 || later_median <= lt) && \
        within + 0 >= n - int(n / 10) && (ratio < 0 || ratio <= fr) && nh == rows && median(h, nh) <= ht
      first = fp == "never" ? "never" : sprintf("%.1f (%.1f)", fp, fm)
      later = np ? spread(p, np) : (n ? "never" : "-")
      mapped = nm ? sprintf("%.1f", median(m, nm)) : "-"
      printf row, t, first, later, sprintf("%d/%d", within, n), mapped, \
        ratio < 0 ? "-" : sprintf("%.2fx", ratio), spread(h, nh), ok ? "ok" : "MISSED"
      exit ok ? 0 : 1 }' "$scratch/figures" || status=1
done
printf "$row" "peer" "$peer" "" "" "" "" "" "rofi -show drun, each a first showing"
# What the app holds after the run's openings: the same use for every build measured.
echo "resident after these openings: $(awk '/^VmRSS/ { printf "%.1f MiB", $2 / 1024 }' /proc/"$app"/status)"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
[ $status -eq 0 ] && echo "open-tools: every tool meets the target" ||
  echo "open-tools: a tool misses the target"
exit $status
