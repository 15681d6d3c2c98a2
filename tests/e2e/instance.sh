#!/usr/bin/env bash
# One shipping instance: two launches started together leave one process and one bar, round
# after round; a later launch hands its --show-floating= to the running one; quitting after a
# list panel was shown ends cleanly; a runtime folder too long for a socket path still finds the
# running instance.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true'

alive() { kill -0 "$1" 2>/dev/null; }
bars() { xwininfo -root -tree 2>/dev/null | grep -cF '"Tolvane status bar"'; }
# quits PID LOG: a termination request ends the app with status 0 and no abort on the way.
quits_cleanly() {
  kill -TERM "$1"
  wait "$1"; local code=$?
  [ "$code" -eq 0 ] && ! grep -qiE 'abort|double free|corrupted|invalid pointer' "$2"
}

# Twenty rounds of two launches at the same moment; every round must end with one instance.
rounds=20 good=0
for round in $(seq 1 "$rounds"); do
  "$bin/tolvane" >/dev/null 2>"$scratch/a$round" & a=$!
  "$bin/tolvane" >/dev/null 2>"$scratch/b$round" & b=$!
  wait -n -p first "$a" "$b"; code=$?
  if [ "$first" = "$a" ]; then survivor=$b log="$scratch/b$round" gone="$scratch/a$round"
  else survivor=$a log="$scratch/a$round" gone="$scratch/b$round"; fi
  if [ "$code" -eq 0 ] && alive "$survivor" && wait_for "$log" "Snapshot.runIfRequested" 60 &&
     ! grep -q 'StatusItems.installCore' "$gone" && status_bar >/dev/null && [ "$(bars)" -eq 1 ] &&
     wait_for "$log" "navigation: show fromMenuBar=false" 10; then
    good=$((good + 1))
  else
    echo "round $round: first out $first with $code; survivor $survivor alive: $(alive "$survivor" && echo yes || echo no); bars: $(bars)"
  fi
  kill -TERM "$survivor" 2>/dev/null; wait "$survivor" 2>/dev/null
done
check "two launches at once leave one instance with one bar ($good of $rounds rounds)" \
  test "$good" -eq "$rounds"

# A crashed instance leaves its socket behind; the next launch is the instance all the same.
"$bin/tolvane" >/dev/null 2>"$scratch/crashed" & crashed=$!
check "an instance launches" wait_for "$scratch/crashed" "Snapshot.runIfRequested" 60
kill -KILL "$crashed"; wait "$crashed" 2>/dev/null
check "its socket is left behind" bash -c "ls '$XDG_RUNTIME_DIR'/tolvane-*.socket >/dev/null 2>&1"

FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$scratch/ship" & ship=$!
pids+=("$ship")
check "the next launch after a crash becomes the instance" \
  wait_for "$scratch/ship" "Snapshot.runIfRequested" 60

# A later launch naming a floating tool opens that tool in the running instance.
"$bin/tolvane" --show-floating=calculator >/dev/null 2>"$scratch/show"; code=$?
check "a launch with --show-floating= hands over and exits 0" test "$code" -eq 0
check "it started no app of its own" bash -c "! grep -q 'StatusItems.installCore' '$scratch/show'"
check "the running instance opens the calculator" wait_until 20 viewable Calculator
check "and not the navigation" bash -c "! grep -qF 'navigation: show fromMenuBar=false' '$scratch/ship'"
check "the instance quits cleanly" quits_cleanly "$ship" "$scratch/ship"

# A runtime folder whose path is too long for a local socket: the instance listens in a private
# folder of the user's in /tmp instead and says why, and a later launch still reaches it.
long_run="$scratch/run-$(printf 'r%.0s' $(seq 1 120))"
mkdir -p "$long_run"; chmod 700 "$long_run"
XDG_RUNTIME_DIR="$long_run" "$bin/tolvane" >/dev/null 2>"$scratch/longrun" & longrun=$!
pids+=("$longrun")
check "an instance launches with a runtime folder past the socket path's length" \
  wait_for "$scratch/longrun" "Snapshot.runIfRequested" 60
check "it says why it listens in /tmp/tolvane-$(id -u)" grep -qE \
  "runtime folder's path is too long for a socket \([0-9]+ bytes, at most 107\): listening for later launches at /tmp/tolvane-$(id -u)/" \
  "$scratch/longrun"
# Bounded: a launch that cannot find the instance becomes one of its own and never ends.
XDG_RUNTIME_DIR="$long_run" timeout 30 "$bin/tolvane" --show-floating=calculator >/dev/null \
  2>"$scratch/longshow"; code=$?
check "a later launch with the same runtime folder hands over and exits 0" test "$code" -eq 0
check "it started no app of its own" bash -c "! grep -q 'StatusItems.installCore' '$scratch/longshow'"
check "the running instance opens the calculator for it" wait_until 20 viewable Calculator
check "the instance with the long runtime folder quits cleanly" \
  quits_cleanly "$longrun" "$scratch/longrun"

# Quitting after the calendar's list panel was shown tears the panel down before the app.
store="$scratch/store"
mkdir -p "$store/Home/.config/Tolvane"
echo '{"clipboard.enabled": false, "kavoList.enabled": false, "timer.enabled": false, "currency.enabled": false, "calculator.enabled": false, "worldClock.enabled": false, "weather.enabled": false}' \
  >"$store/Home/.config/Tolvane/com.varnoli.check.json"
FLOATING_DIAG=1 APP_STORE="$store" "$bin/tolvane-check" >/dev/null 2>"$scratch/check" & app=$!
pids+=("$app")
check "the test identity finishes its launch" wait_for "$scratch/check" "Snapshot.runIfRequested" 60
icon_x=$(click_module_icon calendar "$scratch/check")
check "a click opens the calendar's list panel" wait_until 20 viewable CalendarPanelController
check "quitting after the panel was shown is clean" quits_cleanly "$app" "$scratch/check"

finish
