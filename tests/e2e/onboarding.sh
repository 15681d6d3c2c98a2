#!/usr/bin/env bash
# A new user's first launch of the shipping app under Xvfb + openbox, in fresh scratch homes:
# the welcome opens by itself and real clicks, aimed by the window's test frames, go through
# every step, into the guided tour, Try It on the Calculator chapter (its panel opens at the first
# click, beside the window, which stays where it was; a click on the window's background moves
# nothing) and on to Finish. Afterwards the welcome never opens again; a data folder left
# by an earlier install counts as an existing user; quitting halfway brings the welcome back;
# damaged pictures leave placeholders and one log line each, and every page still works.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export FLOATING_DIAG=1 QT_LOGGING_RULES='com.tolvane.app.launch.debug=true'

run=0
# launch HOME: starts the shipping app in its own home; its standard error goes to $err.
launch() {
  export HOME="$1"
  mkdir -p "$HOME"
  run=$((run + 1))
  err="$scratch/err.$run"
  "$bin/tolvane" >/dev/null 2>"$err" &
  pids+=($!)
  app=${pids[-1]}
}
quit() {
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
}
window_up() { viewable_window "$1" >/dev/null; }
# tour_origin: "x y" of the onboarding window on the screen.
tour_origin() {
  xwininfo -id "$(viewable_window "Tolvane Onboarding")" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}
# stays_at "X Y": the onboarding window is there, and still there half a second later.
stays_at() {
  [ "$(tour_origin)" = "$1" ] && sleep 0.5 && [ "$(tour_origin)" = "$1" ]
}
# quits: a termination request ends the app (nothing on screen holds the quit up).
quits() {
  kill "$app" 2>/dev/null
  wait_until 10 bash -c "! kill -0 $app 2>/dev/null"
}
# click_frame NAME: a real click in the middle of the last frame reported for NAME.
click_frame() {
  local at
  wait_for "$err" "FLOATDIAG testframe $1 {{" 10 || return 1
  at=$(test_frame_centre "$1" "$err")
  [ -n "$at" ] || return 1
  # shellcheck disable=SC2086
  xdotool mousemove $at click 1
}
# step NAME AFTER: clicks NAME, then waits for AFTER in the log.
step() {
  local mark
  mark=$(wc -c <"$err")
  click_frame "$1" || return 1
  wait_until 10 bash -c "tail -c +$((mark + 1)) '$err' | grep -qF -- '$2'"
}

# The first launch of a fresh install.
launch "$scratch/new"
check "a fresh install is a new user" wait_for "$err" "ONBOARDING launch: welcome notSeen" 30
check "the welcome opens by itself" wait_for "$err" "ONBOARDING shown: Welcome Setup" 30
check "its window is on screen" wait_until 10 window_up "Tolvane Onboarding"
check "Get Started shows the two icons" step onboarding.next "FLOATDIAG testframe onboarding.step.1 {{"
check "Continue shows the permissions" step onboarding.next "FLOATDIAG testframe onboarding.permissions {{"
check "the walk starts at what this desktop asks for, Location" wait_for "$err" "FLOATDIAG testframe onboarding.permission.location."
check "what the desktop grants by itself is not walked through" \
  bash -c "! grep -qE 'FLOATDIAG testframe onboarding.permission.(accessibility|fullDiskAccess|screenRecording|calendars|inputMonitoring)\.' '$err'"
check "Next Permission moves on" step onboarding.permission.next "FLOATDIAG testframe onboarding.permission.notifications."
check "Continue shows syncing" step onboarding.next "FLOATDIAG testframe onboarding.step.3 {{"
check "Back returns to the permissions, from the first" step onboarding.back "FLOATDIAG testframe onboarding.permission.location."
check "Continue again" step onboarding.next "FLOATDIAG testframe onboarding.step.3 {{"
check "Continue shows the last step" step onboarding.next "FLOATDIAG testframe onboarding.takeTour {{"
check "Take the Guided Tour opens the tour" step onboarding.takeTour "ONBOARDING shown: Guided Tour"
check "the tour lists its chapters" wait_for "$err" "FLOATDIAG testframe onboarding.list.6 {{"
check "the Calculator chapter" step onboarding.list.6 "FLOATDIAG testframe onboarding.chapter.6 {{"
tour_at=$(tour_origin)
check "Try It opens the calculator at the first click" click_frame onboarding.tryIt
check "its panel shows" wait_until 10 window_up "Calculator"
check "the onboarding window stays" window_up "Tolvane Onboarding"
xdotool mousemove_relative -- 45 -30
check "and stays where it was" stays_at "$tour_at"
# A click on the window's background is no drag: the window stays where it is as the pointer
# moves on, instead of following it until the next click.
read -r tx ty tw _ < <(test_frame onboarding.tryIt "$err")
read -r kx _ < <(test_frame onboarding.back "$err")
xdotool mousemove $(((tx + tw + kx) / 2)) $((ty + 16)) click 1
xdotool mousemove_relative -- 45 -30
sleep 0.3
xdotool mousemove_relative -- 45 -30
check "a click on the tour's background does not move it" stays_at "$tour_at"
# beside_tour TOOL: the tool's drawn part (its window less the 28 px margin) stands clear of the
# middle of the tour's window, where its page's text is, and of its Try It button.
beside_tour() {
  local t o
  t=$(viewable_window "$1") && o=$(viewable_window "Tolvane Onboarding") || return 1
  read -r tx ty tw th < <(xwininfo -id "$t" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x+28, y+28, w-56, h-56}')
  read -r ox oy ow oh < <(xwininfo -id "$o" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
  read -r bx by < <(test_frame_centre onboarding.tryIt "$err")
  outside() { [ "$1" -lt "$tx" ] || [ "$1" -ge $((tx + tw)) ] || [ "$2" -lt "$ty" ] || [ "$2" -ge $((ty + th)) ]; }
  outside $((ox + ow / 2)) $((oy + oh / 2)) && outside "$bx" "$by"
}
check "the calculator stands beside the tour, not over its text" wait_until 10 beside_tour Calculator
for chapter in 7 8 9 10 11 12; do
  step onboarding.next "FLOATDIAG testframe onboarding.chapter.$chapter {{" || break
done
check "Next walks to the last chapter" grep -qF "FLOATDIAG testframe onboarding.chapter.12 {{" "$err"
check "Finish closes the window" step onboarding.next "FLOATDIAG testframe onboarding.root gone"
quit

# A finished welcome stays finished.
launch "$scratch/new"
check "the second launch remembers" wait_for "$err" "ONBOARDING launch: welcome completed" 30
check "the launch gets past the welcome check" wait_for "$err" "OnboardingController.showWelcomeIfNeeded" 30
check "and nothing opens" bash -c "! grep -qF 'ONBOARDING shown' '$err'"
quit

# Data of an earlier install: an existing user, left alone.
mkdir -p "$scratch/old/.local/share/Tolvane"
printf '{}\n' >"$scratch/old/.local/share/Tolvane/Timer.json"
launch "$scratch/old"
check "a Timer.json makes an existing user" wait_for "$err" "ONBOARDING launch: welcome existingUser" 30
quit

# Quitting on the permissions step keeps the welcome for the next launch.
launch "$scratch/half"
check "another new user" wait_for "$err" "ONBOARDING shown: Welcome Setup" 30
step onboarding.next "FLOATDIAG testframe onboarding.step.1 {{"
check "reaches the permissions" step onboarding.next "FLOATDIAG testframe onboarding.permissions {{"
check "a quit with the window up ends the app" quits
launch "$scratch/half"
check "quitting halfway leaves the welcome unseen" wait_for "$err" "ONBOARDING launch: welcome notSeen" 30
check "so it opens again" wait_for "$err" "ONBOARDING shown: Welcome Setup" 30
quit

# An installed copy whose pictures are damaged: a truncated manifest and a missing picture
# give placeholders and one log line each, and every step and chapter still works.
inst="$scratch/inst"
mkdir -p "$inst/bin" "$inst/share/tolvane"
cp "$bin/tolvane" "$inst/bin/tolvane"
cp -r "$(dirname "$0")/../../share/Onboarding" "$inst/share/tolvane/Onboarding"
frames="$inst/share/tolvane/Onboarding"
head -c $(($(wc -c <"$frames/manifest.json") / 2)) "$frames/manifest.json" >"$frames/manifest.cut"
mv "$frames/manifest.cut" "$frames/manifest.json"
rm "$frames/calc-tape-light.png"
real_bin=$bin
bin="$inst/bin"
launch "$scratch/damaged"
check "the damaged copy opens the welcome" wait_for "$err" "ONBOARDING shown: Welcome Setup" 30
for shown in 1 2 3 4; do
  step onboarding.next "FLOATDIAG testframe onboarding.step.$shown {{" || break
done
check "every welcome step shows" grep -qF "FLOATDIAG testframe onboarding.step.4 {{" "$err"
check "the tour opens from it" step onboarding.takeTour "ONBOARDING shown: Guided Tour"
for chapter in 1 2 3 4 5 6 7 8 9 10 11 12; do
  step onboarding.next "FLOATDIAG testframe onboarding.chapter.$chapter {{" || break
done
check "every chapter shows" grep -qF "FLOATDIAG testframe onboarding.chapter.12 {{" "$err"
check "Finish still closes it" step onboarding.next "FLOATDIAG testframe onboarding.root gone"
check "the app still runs" kill -0 "$app"
check "the manifest is reported once" test "$(grep -c 'manifest is not a JSON object' "$err")" -eq 1
check "the missing picture is reported once" test "$(grep -c 'picture missing: calc-tape-light' "$err")" -eq 1
quit
bin=$real_bin

finish
