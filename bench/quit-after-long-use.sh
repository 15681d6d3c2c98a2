#!/usr/bin/env bash
# How long the shipping app takes to quit after a long stretch of use, repeated: each round
# starts the app afresh on one Xvfb + openbox (started here, with a session bus) in a scratch
# home, beside other programs (a text window, a program with a tray icon, a drag source), and
# sweeps every tool for MINUTES: each tool opened and hidden by its shortcut, the navigation
# opened and closed, copies made in another program, the clipboard searched, a quick paste into
# the text window, a file dragged onto the Kavo Dock. Then SIGTERM, and the time until the
# process is gone. While it quits, the state and the kernel wait channel of each of its
# threads are read every 20 ms, so a quit that waits shows on what (a join is a futex, a
# D-Bus or socket call a poll, a disk write its file system); the app's own quit line (its
# debug log) says how long the signal took to reach the event loop and how long the quit steps
# and the stores took.
# Usage: bench/quit-after-long-use.sh [build folder, default build/Release] [minutes, default 10]
#                                [rounds, default 2]
# Target: every round quits within QUIT_TARGET_MS (default 1000); exits non-zero when one
# does not, or when a round left through the quit watch ("leaving without waiting").
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
minutes=${2:-10}
rounds=${3:-2}
target_ms=${QUIT_TARGET_MS:-1000}

source "$root/bench/own-session.sh"
own_session QUIT_BENCH_INNER "$build" "$minutes" "$rounds"
e2e="$build/tests/e2e"
for program in e2e-paste-target e2e-shelf-tray-item E2EDragSource; do
  [ -x "$e2e/$program" ] || { echo "quit-after-long-use: $e2e/$program is missing (build it)"; exit 2; }
done

own_scratch
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$scratch"' EXIT
export TOLVANE_AUDIO=null

"$e2e/e2e-paste-target" >"$scratch/target" 2>/dev/null &
pids+=($!)
"$e2e/e2e-shelf-tray-item" chat.app Chat "$scratch/chat.log" --pixmap &
pids+=($!)
printf 'Quarterly numbers\n' >"$scratch/Report.txt"
"$e2e/E2EDragSource" "$scratch/Report.txt" >"$scratch/source" 2>/dev/null &
pids+=($!)

# quit PID: ms from SIGTERM until the process is gone, its threads' states sampled meanwhile
# into $scratch/threads ("<ms> <thread> <state> <wait channel>"), with the shell's own reads
# only, so that the sampling costs the quit nothing.
quit() {
  local t0=${EPOCHREALTIME/./} now next=0 task comm stat wchan
  : >"$scratch/threads"
  kill -TERM "$1"
  while [ -d /proc/"$1" ]; do
    { read -r stat </proc/"$1"/stat; } 2>/dev/null || break
    stat=${stat##*) }
    [ "${stat%% *}" = Z ] && break
    now=$(((${EPOCHREALTIME/./} - t0) / 1000))
    if [ "$now" -ge "$next" ]; then
      for task in /proc/"$1"/task/*; do
        { read -r comm <"$task/comm"; } 2>/dev/null || continue
        { read -r stat <"$task/stat"; } 2>/dev/null || continue
        stat=${stat##*) }
        wchan=
        { read -r wchan <"$task/wchan"; } 2>/dev/null  # no line end: read fails, yet reads
        echo "$now ms $comm ${stat%% *} ${wchan:--}"
      done >>"$scratch/threads"
      next=$((now + 20))
    fi
  done
  now=${EPOCHREALTIME/./}
  printf '%d.%d' $(((now - t0) / 1000)) $((((now - t0) % 1000) / 100))
}

tools="super+alt+1 super+alt+2 super+alt+3 super+alt+4 super+alt+5 super+alt+7 super+alt+8 super+shift+space"
words=(harbour lantern meadow copper violet quarry saddle timber)
results=()
status=0
for round in $(seq 1 "$rounds"); do
  home="$scratch/home$round"
  mkdir -p "$home/.config/Tolvane"
  printf '{"onboarding.welcome.status": "completed"}\n' >"$home/.config/Tolvane/com.varnoli.tolvane.json"
  log="$scratch/out$round"
  : >"$log"
  HOME="$home" QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.launch.debug=true' \
    "$build/bin/tolvane" >/dev/null 2>"$log" &
  app=$!
  pids+=("$app")
  deadline=$((SECONDS + 90))
  until grep -q "shortcuts: kavoLaunch active" "$log" && grep -q READY "$scratch/target" &&
    grep -q READY "$scratch/source"; do
    [ $SECONDS -lt $deadline ] && kill -0 "$app" 2>/dev/null ||
      { echo "quit-after-long-use: the app did not come up"; tail -n 5 "$log"; exit 1; }
    sleep 0.1
  done
  sleep 3
  cycles=0 copies=0 drags=0
  start=$SECONDS
  while [ $((SECONDS - start)) -lt $((minutes * 60)) ]; do
    cycles=$((cycles + 1))
    for keys in $tools; do
      xdotool key "$keys"
      sleep 0.6
      xdotool key "$keys"
      sleep 0.3
    done
    for i in 1 2 3; do
      copies=$((copies + 1))
      printf 'copy %d of the round: %s %s\n' "$copies" "${words[$((copies % 8))]}" \
        "${words[$(((copies / 8) % 8))]}" | xclip -selection clipboard
      sleep 0.4
    done
    xdotool key super+alt+6
    sleep 0.5
    xdotool type --delay 40 "${words[$((cycles % 8))]}"
    sleep 0.4
    xdotool key Escape
    sleep 0.4
    if timeout 3 xdotool search --name '^paste target$' windowactivate --sync >/dev/null 2>&1; then
      xdotool key super+alt+shift+1
      sleep 0.6
      xdotool key ctrl+a BackSpace
    fi
    # A file dragged from the other program onto the dock, which pops up for it.
    read -r sx sy < <(xdotool search --name '^Drag Source$' getwindowgeometry --shell 2>/dev/null |
      awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x + 40, y + 40}')
    if [ -n "${sy:-}" ]; then
      xdotool mousemove "$sx" "$sy" mousedown 1
      for step in $(seq 1 10); do xdotool mousemove $((sx + step * 4)) $((sy + step * 2)); sleep 0.03; done
      sleep 0.4
      read -r dx dy < <(xdotool search --name '^Kavo Dock$' getwindowgeometry --shell 2>/dev/null |
        awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} END{print x + w - 28 - 100, y + 28 + 25}')
      [ -n "${dy:-}" ] && for step in $(seq 1 12); do
        xdotool mousemove $((sx + (dx - sx) * step / 12)) $((sy + (dy - sy) * step / 12))
        sleep 0.03
      done
      xdotool mouseup 1
      drags=$((drags + 1))
      sleep 1.5
    fi
    xdotool mousemove 700 700
  done
  used=$((SECONDS - start))
  threads_before=$(ls /proc/"$app"/task | wc -l)
  rss=$(awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' /proc/"$app"/status)
  ms=$(quit "$app")
  wait "$app" 2>/dev/null
  code=$?
  watched=$(grep -c 'leaving without waiting' "$log")
  steps=$(grep -o 'quit: .*' "$log" | sed 's/^quit: //' | paste -sd ';' - | sed 's/;/, /g')
  printf 'round %d: %d cycles in %d s (%d copies, %d drags), %s MiB, %d threads; quit %s ms, status %d%s\n' \
    "$round" "$cycles" "$used" "$copies" "$drags" "$rss" "$threads_before" "$ms" "$code" \
    "$([ "$watched" -gt 0 ] && echo ', left through the quit watch')"
  [ -n "$steps" ] && echo "  in the app: $steps"
  # What the threads waited on at the last look past a tenth of the target, while they were still
  # there.
  last=$(awk -v t=$((target_ms / 10)) '$1 >= t { m = $1 } END { print m }' "$scratch/threads")
  [ -n "$last" ] && awk -v m="$last" '$1 == m { print "  " $0 }' "$scratch/threads"
  results+=("$ms")
  awk -v m="$ms" -v t="$target_ms" 'BEGIN { exit m <= t ? 0 : 1 }' && [ "$watched" -eq 0 ] || status=1
done
echo "quit ms: ${results[*]} (target ${target_ms} ms); load average $(cut -d' ' -f1-3 /proc/loadavg)"
[ $status -eq 0 ] && echo "quit-after-long-use: meets the target" || echo "quit-after-long-use: misses the target"
exit $status
