#!/usr/bin/env bash
# How long Kavo Launch takes to show 200 Fave Apps with their icons, beside a peer launcher
# (rofi's drun mode, with icons) over the same 200 desktop entries, in the same run.
# Starts its own Xvfb + openbox and a session bus; a scratch home whose XDG_DATA_HOME holds 200
# desktop entries, each naming its own 128-pixel PNG icon in the hicolor theme, and whose
# settings list the 200 as Fave Apps (the welcome marked as seen).
# Each round starts the shipping app afresh and, once its shortcuts are in force:
#   - opens Kavo Launch by its shortcut (Super+Alt+8), no section chosen, and chooses Fave Apps
#     (Right): the first showing, whose icons are read then ("first", timed from the Right);
#   - closes it and opens it again by the shortcut, Fave Apps shown at once ("later");
#   - starts the peer, timed the same way, and closes it.
# Every figure is from the key press (the peer: from its exec) until the window was mapped, its
# first frame, and the screen's last change before a second without one ("settled": every card
# and icon in; build/Release/bench/OpenLatency/OpenWatch --settle watches the root's damage).
# After choosing Fave Apps the screen moves on with the section's dissolve; the cards are in
# when the app's debug line says the last icon asked was handed to its card ("cards in").
# Prints the medians of the rounds with the targets and the load average seen, and exits
# non-zero when a figure misses its target.
# Usage: bench/kavolaunch-faves.sh [build folder, default build/Release] [rounds, default 5]
# Targets: the cards are in within 1.2 × the peer's settled time (the first showing: their last
# icon; a later opening: the screen still), the first showing's screen still within the peer's
# settled time, dissolve and all; an opening's first frame ≤ 50 ms (later ones ≤ 16 ms, as
# bench/open-tools.sh has them).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
rounds=${2:-5}
apps=200 quiet=1000
# Choosing a section dissolves the old look into the new with a spring (response 0.3 s, damping
# 0.85) whose slow tail is taken off: the old look is gone after 124 ms, where the spring has
# first come within a fifth of nothing, and the screen is still only after that.
dissolve=124

source "$root/bench/own-session.sh"
own_session FAVES_BENCH_INNER "$build" "$rounds"
watch="$build/bench/OpenLatency/OpenWatch"
[ -x "$watch" ] || { echo "kavolaunch-faves: $watch is missing (build the benchmarks)"; exit 2; }
command -v rofi >/dev/null || { echo "kavolaunch-faves: rofi is missing (scripts/setup)"; exit 2; }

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
entries="$XDG_DATA_HOME/applications" icons="$XDG_DATA_HOME/icons/hicolor"
mkdir -p "$XDG_CONFIG_HOME/Tolvane" "$entries" "$icons/128x128/apps" "$scratch/peer-share"
# Nor are the peer's pictures read without the MIME database, which its data folders must hold.
ln -s /usr/share/mime "$scratch/peer-share/mime"
# The theme's index names its folders for the peer, which looks in the folders it lists.
printf '[Icon Theme]\nName=Hicolor\nDirectories=128x128/apps\n\n[128x128/apps]\nSize=128\nContext=Applications\nType=Threshold\n' \
  >"$icons/index.theme"

python3 - "$entries" "$icons/128x128/apps" "$apps" <<'EOF'
# 200 entries, each with an icon of its own: a disc on a plate, in colours of its own.
import struct, sys, zlib
entries, icons, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
def png(path, side, plate, disc):
    rows = bytearray()
    r = side / 2 - 8
    for y in range(side):
        rows.append(0)
        for x in range(side):
            inside = (x - side / 2 + 0.5) ** 2 + (y - side / 2 + 0.5) ** 2 <= r * r
            edge = 6 <= x < side - 6 and 6 <= y < side - 6
            rows += bytes(disc if inside else plate if edge else (0, 0, 0, 0))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))
for i in range(count):
    name = "org.bench.App%03d" % i
    plate = ((i * 53) % 256, (i * 97) % 256, (i * 181) % 256, 255)
    disc = (255 - plate[0], 255 - plate[1], 255 - plate[2], 255)
    png("%s/%s.png" % (icons, name.lower()), 128, plate, disc)
    with open("%s/%s.desktop" % (entries, name), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Bench App %03d\nExec=/bin/true\nIcon=%s\n"
                % (i, name.lower()))
EOF
{
  printf '{"onboarding.welcome.status": "completed", "kavoLaunch.seeded": true, "kavoLaunch.faveApps": ['
  for i in $(seq 0 $((apps - 1))); do
    id=$(printf 'org.bench.App%03d' "$i")
    [ "$i" -gt 0 ] && printf ','
    printf '{"path":"%s/%s.desktop","bundleID":"%s.desktop"}' "$entries" "$id" "$id"
  done
  printf ']}\n'
} >"$scratch/settings.json"

start_app() {
  cp "$scratch/settings.json" "$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"
  QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.kavoLaunch.debug=true' \
    TOLVANE_AUDIO=null \
    "$build/bin/tolvane" >/dev/null 2>"$scratch/out" &
  app=$!
  local deadline=$((SECONDS + 60))
  until grep -q "shortcuts: kavoLaunch active" "$scratch/out"; do
    [ $SECONDS -lt $deadline ] && kill -0 "$app" 2>/dev/null ||
      { echo "kavolaunch-faves: the shortcuts did not come into force"; tail -n 5 "$scratch/out"; exit 1; }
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
# icons_in START: ms from START (monotonic) until the app said the last icon asked was handed
# to its card, or "never".
icons_in() {
  local at
  at=$(sed -n 's/.*icons handed over in order, the last at \([0-9]*\) ms.*/\1/p' "$scratch/out" | tail -n 1)
  awk -v at="${at:-0}" -v start="$1" 'BEGIN { if (at > start) printf "%.1f\n", at - start; else print "never" }'
}

# Figures per round: opened (mapped painted settled), chosen (settled, icons in), later (mapped
# painted settled), peer (mapped painted settled).
: >"$scratch/figures"
for _ in $(seq 1 "$rounds"); do
  start_app
  read -r om op os _ < <(settle super+alt+8 10)
  read -r _ _ cs cstart < <(settle Right 10)
  ci=$(icons_in "$cstart")
  "$watch" --close super+alt+8 10 >/dev/null
  sleep 1
  read -r lm lp ls _ < <(settle super+alt+8 10)
  "$watch" --close super+alt+8 10 >/dev/null
  stop_app
  # The peer over the same entries only: its data folders are the scratch home's.
  read -r pm pp psettled _ peer < <(XDG_DATA_DIRS="$scratch/peer-share" settle --exec 10 \
    rofi -show drun -show-icons -icon-theme hicolor)
  [ -n "$peer" ] && kill "$peer" 2>/dev/null
  while [ -n "$peer" ] && kill -0 "$peer" 2>/dev/null; do sleep 0.05; done
  peer=""
  echo "$om $op $os $cs $lm $lp $ls $pm $pp $psettled $ci" >>"$scratch/figures"
  sleep 1
done

awk -v ratio=1.2 -v ft=50 -v lt=16 -v n="$apps" -v dissolve="$dissolve" '
  function median(col,   a, i, j, x, k) {
    k = 0
    for (i = 1; i <= NR; i++) if (v[i, col] != "never") a[++k] = v[i, col]
    if (k == 0) return "never"
    for (i = 2; i <= k; i++) { x = a[i]; for (j = i - 1; j > 0 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
    return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2 }
  function shown(x) { return x == "never" ? "never" : sprintf("%.1f", x) }
  function within(x, limit) { return x != "never" && limit != "never" && x <= limit }
  { for (c = 1; c <= NF; c++) v[NR, c] = $c }
  END {
    peer = median(10)
    bound = peer == "never" ? "never" : ratio * peer
    target = peer == "never" ? "-" : sprintf("<= %.1f (%.1f x peer)", bound, ratio)
    row = "%-38s %-10s %-11s %-11s %-24s %s\n"
    printf row, "Kavo Launch, " n " Fave Apps, ms", "mapped", "painted", "settled", "target", "peer (settled)"
    printf row, "opened, no section chosen", shown(median(1)), shown(median(2)), shown(median(3)), "", shown(peer)
    printf row, "first: Fave Apps chosen, cards in", "-", "-", shown(median(11)), target, shown(peer)
    still = peer == "never" ? "-" : sprintf("<= %.1f (peer; dissolve %d)", peer, dissolve)
    printf row, "first: Fave Apps chosen, screen still", "-", "-", shown(median(4)), still, shown(peer)
    printf row, "later opening, Fave Apps shown", shown(median(5)), shown(median(6)), shown(median(7)), target, shown(peer)
    printf row, "peer: rofi -show drun -show-icons", shown(median(8)), shown(median(9)), shown(peer), "(timed from its exec)", ""
    printf "cards in / peer: first %s, later %s; first frame: opening %s ms (<= %d), later %s ms (<= %d)\n",
      peer != "never" && median(11) != "never" ? sprintf("%.2f x", median(11) / peer) : "-",
      peer != "never" && median(7) != "never" ? sprintf("%.2f x", median(7) / peer) : "-",
      shown(median(2)), ft, shown(median(6)), lt
    printf "medians of %d rounds\n", NR
    ok = within(median(11), bound) && within(median(7), bound) && within(median(4), peer) &&
      within(median(2), ft) && within(median(6), lt)
    exit ok ? 0 : 1 }' "$scratch/figures"
status=$?
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
[ $status -eq 0 ] && echo "kavolaunch-faves: every figure meets its target" ||
  echo "kavolaunch-faves: a figure misses its target"
exit $status
