#!/usr/bin/env bash
# The keyboard is in the tool on top, whichever tool the user brought forward and however. The
# shipping app under Xvfb + openbox (and picom when a compositor owner probe is given), with
# another program's text window active. First the currency converter: its active card takes
# what is typed right after its shortcut and after a click on its flag, its name or its number.
# Then, for every pair of the tools that show what is typed (calculator, currency, clipboard), A
# opens, B opens over it, then A is brought forward by its shortcut, B by a click on it and A
# again by a click. Each time the one brought forward is at the top of the X server's stacking,
# holds the X input focus, and the keys typed next change the screen's pixels in its window and
# reach no other window. Screenshots of each step are left in $COVERED_SHOTS if set.
set -u
bin=$1
target=$2
owner=${3:-} # given: the same under a compositor
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
source "$(dirname "$0")/tools-over-text.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'

start_tools_over_text "$bin" "$target" "$owner"
# server_top WINDOW: of our tools' windows (and the text window), WINDOW's frame is the highest
# in the X server's own stacking.
server_top() {
  local top w other frames=()
  top=$(frame_of "$1") || return 1
  for other in "${shown[@]}" "$target_id"; do
    [ $((other)) -eq $(($1)) ] || frames+=($(($(frame_of "$other" 2>/dev/null || echo 0))))
  done
  # xwininfo lists the root's children top first.
  for w in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
    [ $((w)) -eq $((top)) ] && return 0
    for other in "${frames[@]}"; do
      [ $((w)) -eq "$other" ] && return 1
    done
  done
  return 1
}
# geometry WINDOW: "x y w h" of the window on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
# grab WINDOW FILE: the screen's pixels where the window is.
grab() {
  local x y w h
  read -r x y w h <<<"$(geometry "$1")"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$2" 2>/dev/null
}
# changed_from WINDOW FILE: the screen's pixels where the window is differ from FILE in more
# than 40 places.
changed_from() {
  grab "$1" "$scratch/now.png" || return 1
  local n
  n=$(compare -metric AE "$2" "$scratch/now.png" null: 2>&1 | awk '{print int($1)}')
  [ "${n:-0}" -gt 40 ]
}
# pointer_in FRAME: the pointer is in that child of the root (a press there reaches it).
pointer_in() {
  [ "$(($(xdotool getmouselocation --shell 2>/dev/null | awk -F= '/^WINDOW=/ {print $2}')))" -eq $(($1)) ]
}
# plate_spots WINDOW: offsets "dx,dy" inside the window where a press reaches it (its plates),
# looked for on a grid while it lies on top, nearest to its middle first: a click there meets
# the tool's body, not the header's close and settings buttons.
plate_spots() {
  local x y w h dx dy frame
  frame=$(frame_of "$1") || return 1
  read -r x y w h <<<"$(geometry "$1")"
  for dy in $(seq 40 24 $((h - 40))); do
    for dx in $(seq 40 24 $((w - 40))); do
      xdotool mousemove $((x + dx)) $((y + dy))
      pointer_in "$frame" && echo "$(((dx - w / 2) ** 2 + (dy - h / 2) ** 2)) $dx,$dy"
    done
  done | sort -n | awk '{print $2}'
}
# click_on WINDOW SPOTS...: clicks the first spot of the window that the pointer finds in it now
# (not under another window's plate).
click_on() {
  local id=$1 x y w h spot frame
  shift
  frame=$(frame_of "$id") || return 1
  read -r x y w h <<<"$(geometry "$id")"
  for spot in "$@"; do
    xdotool mousemove $((x + ${spot%,*})) $((y + ${spot#*,}))
    if pointer_in "$frame"; then
      sleep 0.3
      xdotool click 1
      return 0
    fi
  done
  return 1
}

declare -A key=([Calculator]=super+alt+1 [Currency]=super+alt+3 [Clipboard]=super+alt+6)
declare -A spots=()
shown=()
step=0
# forward_and_type TITLE HOW: TITLE, just brought forward, is on top with the keyboard, and
# what is typed shows in its window and goes nowhere else.
forward_and_type() {
  local id=$1 title=$2 how=$3 others logged before
  step=$((step + 1))
  check "$title ($how): it is at the top of the server's stacking" wait_until 10 server_top "$id"
  check "$title ($how): it holds the keyboard" wait_until 10 focus_in "$id"
  sleep 0.3
  grab "$id" "$scratch/before.png"
  logged=$(lines_of "$scratch/err")
  before=$(lines_of "$scratch/target")
  xdotool type --delay 40 "$((step % 10))$(((step + 3) % 10))"
  check "$title ($how): the keys reach it" since_in "$scratch/err" "$logged" "FLOATDIAG $title key at" 10
  others=$(tail -n +$((logged + 1)) "$scratch/err" | grep "FLOATDIAG .* key at" | grep -v "FLOATDIAG $title key at")
  check "$title ($how): they reach no other tool" test -z "$others"
  check "$title ($how): none reaches the text window" \
    bash -c "! tail -n +$((before + 1)) '$scratch/target' | grep -q '^TEXT '"
  check "$title ($how): the screen shows what was typed in its window" \
    wait_until 5 changed_from "$id" "$scratch/before.png"
  [ -n "${COVERED_SHOTS:-}" ] && import -window root "$COVERED_SHOTS/covered-$step-${title}-${how// /-}.png"
  return 0
}
open_tool() {
  xdotool key "${key[$1]}"
  check "$1: its shortcut opens it" wait_for_window "$1" 20
  opened=$(viewable_window "$1")
  still_last=""
  wait_until 10 holds_still "$1"
  if [ -z "${spots[$1]:-}" ]; then
    spots[$1]=$(plate_spots "$opened" | tr '\n' ' ')
    check "$1: its plates take presses" test -n "${spots[$1]}"
  fi
}
# close_tool TITLE: its shortcut hides it (a second press when the first only brought it forward).
close_tool() {
  viewable "$1" || return 0
  xdotool key "${key[$1]}"
  wait_gone "$1" 5 || { xdotool key "${key[$1]}"; wait_gone "$1" 10; }
}

# Currency on a fresh launch: the active card takes what is typed right after the shortcut, and
# after a click anywhere on it (its flag, its name, its number) with the keyboard elsewhere
# before; Ctrl+C copies the active amount exactly as typed.
# amount_typed WHAT TEXT: the keys reach the converter, none the text window, and the active
# amount is TEXT.
amount_typed() {
  local before
  before=$(lines_of "$scratch/target")
  xdotool type --delay 40 "$2"
  xdotool key ctrl+c
  check "Currency ($1): the active card takes the typed amount" clipboard_is "$2"
  check "Currency ($1): none of it reaches the text window" \
    bash -c "! tail -n +$((before + 1)) '$scratch/target' | grep -q '^TEXT '"
}
# click_card_at DX: with the keyboard back in the text window, a click on the active card (the
# first, below the 30 pt header and a 12 pt gap, inside the 28 pt margin) DX from its left.
click_card_at() {
  local x y w h
  xdotool mousemove 200 720 click 1
  check "the text window has the keyboard" wait_until 10 focus_in "$target_id"
  read -r x y w h <<<"$(geometry "$currency")"
  xdotool mousemove $((x + 28 + $1)) $((y + 28 + 30 + 12 + 31))
  sleep 0.3
  xdotool click 1
  check "Currency: the click gives it the keyboard" wait_until 10 focus_in "$currency"
}
check "Currency: the text window is active first" wait_until 30 activate_target
xdotool key super+alt+3
check "Currency: its shortcut opens it" wait_for_window Currency 20
currency=$(viewable_window Currency)
check "Currency: it takes the keyboard" wait_until 10 focus_in "$currency"
amount_typed "after its shortcut" 25
still_last=""
wait_until 10 holds_still Currency
click_card_at 28 # the flag
amount_typed "after a click on the flag" 8
click_card_at 100 # the name
amount_typed "after a click on the name" 1234.5
read -r _ _ cw _ <<<"$(geometry "$currency")"
click_card_at $((cw - 56 - 40)) # the number
amount_typed "after a click on the number" 77
xdotool key super+alt+3
check "Currency: its shortcut hides it" wait_gone Currency 20

tools=(Calculator Currency Clipboard)
for a in "${tools[@]}"; do
  for b in "${tools[@]}"; do
    [ "$a" = "$b" ] && continue
    check "$a under $b: the text window is active first" wait_until 30 activate_target
    shown=()
    open_tool "$a"
    ida=$opened
    shown+=("$ida")
    open_tool "$b"
    idb=$opened
    shown+=("$idb")
    check "$a under $b: $b opens on top with the keyboard" wait_until 10 focus_in "$idb"
    xdotool key "${key[$a]}"
    forward_and_type "$ida" "$a" "shortcut over $b"
    # shellcheck disable=SC2086
    check "$b: a click reaches it" click_on "$idb" ${spots[$b]}
    forward_and_type "$idb" "$b" "click over $a"
    # shellcheck disable=SC2086
    check "$a: a click reaches it" click_on "$ida" ${spots[$a]}
    forward_and_type "$ida" "$a" "click over $b"
    xdotool mousemove 700 880
    close_tool "$a"
    close_tool "$b"
    check "$a under $b: both are gone" bash -c "! xwininfo -name '$a' 2>/dev/null | grep -q IsViewable && ! xwininfo -name '$b' 2>/dev/null | grep -q IsViewable"
  done
done

finish
