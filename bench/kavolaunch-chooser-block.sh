#!/usr/bin/env bash
# How long opening the Fave Apps chooser holds the app's main loop with 1,000, 10,000 and
# 50,000 installed desktop entries: the longest wait for an answer to a window manager's ping
# (sent every 10 ms to the app's status bar) from just before the Add card is clicked until the
# chooser has shown its list. Runs the shipping `tolvane` in a scratch home per count, whose
# applications folder holds the entries (and Tolvane's own, which the chooser leaves out);
# starts its own Xvfb + openbox. A picture of each chooser is left in the folder
# `CHOOSER_BENCH_SHOTS` names, when it is set. With `CHOOSER_BENCH_THEMES=N` the user's icon
# folder also holds a chain of N icon themes, each inheriting the next, whose index.theme files
# are 8 MB each, or `CHOOSER_BENCH_THEME_KB` (the desktop's theme first); the app's peak memory
# is then given too.
# Usage: bench/kavolaunch-chooser-block.sh [build folder, default build/Release] [counts...]
# Target: ≤ 100 ms at 10,000 entries; exits non-zero when it is missed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 10000 50000)

source "$root/bench/own-session.sh"
own_display CHOOSER_BENCH_INNER "$build" "${counts[@]}"

until_holds() {
  local deadline=$((SECONDS + $1))
  shift
  while [ $SECONDS -lt $deadline ]; do "$@" && return 0; sleep 0.02; done
  return 1
}
# frame_centre NAME LOG: the middle of the last frame LOG reports for a test identifier.
frame_centre() {
  local height
  height=$(xwininfo -root | awk '/Height:/ {print $2}')
  grep "FLOATDIAG testframe $1 {{" "$2" | tail -1 |
    sed 's/.*{{\([-0-9.]*\), \([-0-9.]*\)}, {\([0-9.]*\), \([0-9.]*\)}}.*/\1 \2 \3 \4/' |
    awk -v H="$height" '{ printf "%d %d\n", $1 + $3 / 2, H - $2 - $4 + $4 / 2 }'
}

open_chooser() {
  local count=$1 scratch app ping_pid bar longest x y
  scratch=$(mktemp -d)
  export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/run" TOLVANE_AUDIO=null
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
  mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME/Tolvane" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  python3 - "$XDG_DATA_HOME/applications" "$count" <<'PY'
import os, sys
folder, n = sys.argv[1], int(sys.argv[2])
for i in range(n):
    with open(os.path.join(folder, "org.bench.App%d.desktop" % i), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=App %05d\nIcon=bench-app%d\n"
                "Exec=/bin/true %%F\nCategories=Utility;\n" % ((i * 7919) % n, i))
with open(os.path.join(folder, "com.varnoli.tolvane.desktop"), "w") as f:
    f.write("[Desktop Entry]\nType=Application\nName=Tolvane\nExec=tolvane\n")
PY
  python3 - "$HOME/.icons" "${CHOOSER_BENCH_THEMES:-0}" "${CHOOSER_BENCH_THEME_KB:-8192}" <<'PY'
import os, sys
folder, n, kb = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
filler = ("# " + "x" * 98 + "\n") * ((kb * 1024 - 64) // 101)
for i in range(n):
    name = "Adwaita" if i == 0 else "Chain%d" % i
    os.makedirs(os.path.join(folder, name), exist_ok=True)
    with open(os.path.join(folder, name, "index.theme"), "w") as f:
        f.write("[Icon Theme]\nName=%s\n" % name + filler +
                ("Inherits=Chain%d\n" % (i + 1) if i + 1 < n else ""))
PY
  printf '{"onboarding.welcome.status": "completed", "kavoLaunch.seeded": true}' \
    >"$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"
  FLOATING_DIAG=1 "$build/bin/tolvane" >/dev/null 2>"$scratch/err" &
  app=$!
  until_holds 60 grep -qF "kavoLaunch active" "$scratch/err" ||
    { echo "kavolaunch-chooser-block: no launcher" >&2; kill $app; echo none; return; }
  bar=$(xwininfo -root -tree | grep -F '"Tolvane status bar"' | awk '{print $1}' | head -n1)
  xdotool key super+alt+8
  until_holds 20 grep -qF "FLOATDIAG testframe launch.capsule.apps {{" "$scratch/err"
  sleep 1
  read -r x y <<<"$(frame_centre launch.capsule.apps "$scratch/err")"
  xdotool mousemove "$x" "$y" click 1
  until_holds 20 grep -qF "FLOATDIAG testframe launch.add {{" "$scratch/err"
  sleep 1
  read -r x y <<<"$(frame_centre launch.add "$scratch/err")"
  "$build/tests/e2e/e2e-window-ping" "$bar" 30 >"$scratch/ping" &
  ping_pid=$!
  sleep 0.3
  xdotool mousemove "$x" "$y" click 1
  until_holds 20 bash -c "xwininfo -name 'Fave Apps' 2>/dev/null | grep -q IsViewable" ||
    echo "kavolaunch-chooser-block: $count: no chooser" >&2
  sleep 3 # the list comes in and the pings a held loop left waiting are answered
  if [ -n "${CHOOSER_BENCH_SHOTS:-}" ]; then
    mkdir -p "$CHOOSER_BENCH_SHOTS"
    import -window root "$CHOOSER_BENCH_SHOTS/chooser-$count.png" 2>/dev/null
  fi
  kill "$ping_pid" 2>/dev/null
  wait "$ping_pid" 2>/dev/null
  longest=$(grep -o "PONG ms=[0-9]*" "$scratch/ping" | cut -d= -f2 | sort -n | tail -n1)
  [ "${CHOOSER_BENCH_THEMES:-0}" -gt 0 ] &&
    echo "kavolaunch-chooser-block: $count entries: peak memory $(awk '/^VmHWM:/ {print int($2 / 1024)}' "/proc/$app/status") MB" >&2
  kill $app 2>/dev/null
  wait $app 2>/dev/null
  rm -rf "$scratch"
  echo "${longest:-none}"
}

status=0
for count in "${counts[@]}"; do
  longest=$(open_chooser "$count" | tail -n1)
  echo "kavolaunch-chooser-block: $count entries: longest main-loop wait ${longest} ms"
  if [ "$count" -eq 10000 ] && { [ "$longest" = none ] || [ "$longest" -gt 100 ]; }; then
    status=1
  fi
done
exit $status
