#!/usr/bin/env bash
# Try It in the guided tour, in the shipping app under Xvfb + openbox on a first launch: the
# Calculator chapter's Try It and then the Currency chapter's open their tools clear of the
# tour's chapter list (every chapter row stays uncovered, so the next chapter is one click
# away), each holding the keyboard as it opens.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export FLOATING_DIAG=1 QT_LOGGING_RULES='com.tolvane.app.launch.debug=true'
export HOME="$scratch/new"
mkdir -p "$HOME"
err="$scratch/err"
"$bin/tolvane" >/dev/null 2>"$err" &
pids+=($!)

click_frame() {
  local at
  wait_for "$err" "FLOATDIAG testframe $1 {{" 10 || return 1
  at=$(test_frame_centre "$1" "$err")
  [ -n "$at" ] || return 1
  # shellcheck disable=SC2086
  xdotool mousemove $at click 1
}
step() {
  local mark
  mark=$(wc -c <"$err")
  click_frame "$1" || return 1
  wait_until 10 bash -c "tail -c +$((mark + 1)) '$err' | grep -qF -- '$2'"
}
focus_in() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [ $((focus)) -eq $(($1)) ] && return 0
  xwininfo -id "$1" -tree 2>/dev/null | grep -q "^ *$(printf '0x%x' "$focus") "
}
# drawn TITLE: "x y w h" of the tool's drawn part (its window less the 28 px margin).
drawn() {
  xwininfo -id "$(viewable_window "$1")" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x+28, y+28, w-56, h-56}'
}
meets() { # meets "x y w h" "x y w h"
  local ax ay aw ah bx by bw bh
  read -r ax ay aw ah <<<"$1"; read -r bx by bw bh <<<"$2"
  [ "$ax" -lt $((bx + bw)) ] && [ "$bx" -lt $((ax + aw)) ] && [ "$ay" -lt $((by + bh)) ] && [ "$by" -lt $((ay + ah)) ]
}
# clear_of_chapters TITLE: no chapter row's last frame meets the tool's drawn part.
clear_of_chapters() {
  local tool chapter row
  tool=$(drawn "$1") || return 1
  for chapter in $(seq 0 12); do
    row=$(test_frame "onboarding.list.$chapter" "$err")
    [ -n "$row" ] || return 1
    meets "$tool" "$row" && return 1
  done
  return 0
}
settled() { # settled TITLE: the window holds still for half a second
  local a b
  a=$(drawn "$1") && sleep 0.5 && b=$(drawn "$1") && [ "$a" = "$b" ]
}

check "the welcome opens by itself" wait_for "$err" "ONBOARDING shown: Welcome Setup" 30
check "on to the tour" step onboarding.next "FLOATDIAG testframe onboarding.step.1 {{"
step onboarding.next "FLOATDIAG testframe onboarding.permissions {{"
for _ in 1 2 3 4 5 6; do
  grep -qF "FLOATDIAG testframe onboarding.takeTour {{" "$err" && break
  if grep -qF "FLOATDIAG testframe onboarding.permission.next {{" "$err" &&
    ! grep -qF "FLOATDIAG testframe onboarding.step.3 {{" "$err"; then
    step onboarding.permission.next "testframe" || step onboarding.next "testframe"
  else
    step onboarding.next "testframe"
  fi
  sleep 0.3
done
check "Take the Guided Tour opens the tour" step onboarding.takeTour "ONBOARDING shown: Guided Tour"
check "the tour lists its chapters" wait_for "$err" "FLOATDIAG testframe onboarding.list.12 {{" 10

check "the Calculator chapter" step onboarding.list.6 "FLOATDIAG testframe onboarding.chapter.6 {{"
check "Try It opens the calculator" click_frame onboarding.tryIt
check "its panel shows" wait_until 10 viewable_window Calculator
wait_until 5 settled Calculator
check "the calculator holds the keyboard" wait_until 10 focus_in "$(viewable_window Calculator)"
check "the calculator leaves every chapter in sight" clear_of_chapters Calculator

check "the Currency chapter" step onboarding.list.7 "FLOATDIAG testframe onboarding.chapter.7 {{"
check "Try It opens the currency" click_frame onboarding.tryIt
check "its panel shows" wait_until 10 viewable_window Currency
wait_until 5 settled Currency
check "the currency holds the keyboard" wait_until 10 focus_in "$(viewable_window Currency)"
check "the currency leaves every chapter in sight" clear_of_chapters Currency
check "the calculator still does" clear_of_chapters Calculator
[ -n "${TRYIT_SHOT:-}" ] && import -window root "$TRYIT_SHOT"

finish
