#!/usr/bin/env bash
# How long each tool takes to open from its global shortcut in the shipping app on a real X
# server: from just before the shortcut's keys are pressed (through XTEST) until the panel's
# window is mapped, and until its first frame is painted (the first damage of the app's own
# window or of one inside it; what the window manager's frame around it paints is not the
# panel's picture and is left out). Starts its own Xvfb + openbox and a session bus, the app in
# a scratch home with the welcome marked as seen and a Desktop of 200 files; each tool is
# opened ROUNDS times, closed by its shortcut between, and the close timed until the panel's
# window is unmapped. Prints one row per tool (the first opening; the lowest and median of the
# later ones; the median hiding) and the load average seen, and exits non-zero when a figure is
# above its target.
# Usage: bench/open-tools.sh [build folder, default build/Release] [rounds, default 5]
# Targets on a quiet machine: the first opening's first frame ≤ 50 ms after the shortcut, later
# openings' ≤ 16 ms (one frame), hiding ≤ 16 ms. Beside them, the median first frame of a peer
# launcher (rofi, when installed) from its exec, measured in the same run.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
rounds=${2:-5}

if [ -z "${OPEN_BENCH_INNER:-}" ]; then
  OPEN_BENCH_INNER=1 exec xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp" \
    dbus-run-session -- "$root/tests/e2e/with-wm.sh" "$0" "$build" "$rounds"
fi
watch="$build/bench/OpenLatency/OpenWatch"
[ -x "$watch" ] || { echo "open-tools: $watch is missing (build the benchmarks)"; exit 2; }

scratch=$(mktemp -d)
app=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; rm -rf "$scratch"' EXIT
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
first_target=50 later_target=16 hide_target=16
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
  peer=$(sort -n "$scratch/peer" | awk '$1 != "never" { a[++n] = $1 } END {
    if (!n) print "-"; else printf "%.1f", n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }')
fi
row='%-16s %-18s %-24s %-20s %-18s %-16s\n'
printf "$row" tool "first ms (mapped)" "later painted ms (low/med)" "later mapped (med)" "hiding ms (med)" "peer painted (med)"
printf "$row" target "<= $first_target" "<= $later_target" "" "<= $hide_target" "rofi -show drun"
status=0
for entry in $tools; do
  tool=${entry%%:*} keys=${entry#*:}
  : >"$scratch/figures"
  for _ in $(seq 1 "$rounds"); do
    read -r _ mapped painted < <("$watch" "$keys" 10)
    sleep 1
    # The same shortcut closes it; give the close its time before the next round.
    read -r _ hidden < <("$watch" --close "$keys" 10)
    echo "$mapped $painted $hidden" >>"$scratch/figures"
    sleep 1
  done
  awk -v t="$tool" -v ft=$first_target -v lt=$later_target -v ht=$hide_target -v peer="$peer" '
    function median(a, n,   i, j, x) {
      if (n == 0) return -1
      for (i = 2; i <= n; i++) { x = a[i]; for (j = i - 1; j > 0 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
    function low(a, n,   i, m) { m = a[1]; for (i = 2; i <= n; i++) if (a[i] < m) m = a[i]; return m }
    NR == 1 { fm = $1; fp = $2 }
    NR > 1 && $1 != "never" { m[++nm] = $1 }
    NR > 1 && $2 != "never" { p[++np] = $2 }
    NR > 1 { n++ }
    $3 != "never" { h[++nh] = $3 }
    { rows++ }
    END {
      ok = fp != "never" && fp <= ft && np == n && (n == 0 || median(p, np) <= lt) && nh == rows && median(h, nh) <= ht
      first = fp == "never" ? "never" : sprintf("%.1f (%.1f)", fp, fm)
      later = np ? sprintf("%.1f / %.1f", low(p, np), median(p, np)) : (n ? "never" : "-")
      mapped = nm ? sprintf("%.1f", median(m, nm)) : "-"
      hide = nh ? sprintf("%.1f", median(h, nh)) : "never"
      printf "%-16s %-18s %-24s %-20s %-18s %-16s %s\n", t, first, later, mapped, hide, peer, ok ? "ok" : "MISSED"
      exit ok ? 0 : 1 }' "$scratch/figures" || status=1
done
# What the app holds after the run's openings: the same use for every build measured.
echo "resident after these openings: $(awk '/^VmRSS/ { printf "%.1f MiB", $2 / 1024 }' /proc/"$app"/status)"
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
[ $status -eq 0 ] && echo "open-tools: every tool meets the target" ||
  echo "open-tools: a tool misses the target"
exit $status
