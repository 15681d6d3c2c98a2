#!/usr/bin/env bash
# The floating calculator's notices as a user sees them, first without a compositor (the panel
# then shows only the shape of its regions) and then under picom: a click on the display shows
# "Copied", the tape's copy button "Tape Copied" and a paste of "hello" "Not a number". Each one
# is read by a screen reader while it shows, is drawn over the composition's top edge (its
# pixels differ from what is there once it has gone), and goes again.
set -u
bin=$1
owner=$2
source "$(dirname "$0")/lib.sh"

eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
a11y_connect

# grab_notice FILE: the screen's pixels in the notice's last frame.
grab_notice() {
  local x y w h
  read -r x y w h <<<"$(test_frame calculator.notice "$scratch/err")"
  [ -n "${h:-}" ] && import -window root -crop "${w}x${h}+${x}+${y}" +repage "$1" 2>/dev/null
}
# differ A B: more than 40 pixels of the two pictures differ.
differ() {
  local n
  n=$(compare -metric AE -fuzz 15% "$1" "$2" null: 2>&1 | cut -d' ' -f1)
  [ "${n%.*}" -gt 40 ] 2>/dev/null
}
# notice_seen TEXT PHASE: after the action, the notice TEXT shows and goes again.
notice_seen() {
  local text=$1 phase=$2 shot="$scratch/$phase-${1// /_}"
  check "$phase: \"$text\" is there for a screen reader" wait_until 3 accessible_shown "$text"
  check "$phase: \"$text\" is drawn over the composition's top edge" \
    wait_until 3 frame_inked calculator.notice "$scratch/err" "$shot-shown.png"
  check "$phase: \"$text\" goes again" \
    wait_until 5 logged_since "$scratch/err" "$mark" "FLOATDIAG testframe calculator.notice gone"
  grab_notice "$shot-gone.png"
  check "$phase: what showed differs from what is there once it has gone" \
    differ "$shot-shown.png" "$shot-gone.png"
}

run_phase() {
  local phase=$1 line cx cy cw ch top app x y
  : >"$scratch/err"
  FLOATING_DIAG=1 APP_STORE="$scratch/store-$phase" \
    "$bin/tolvane-check" --floating-calculator >"$scratch/out" 2>"$scratch/err" &
  app=$!
  pids+=($app)
  check "$phase: the calculator opens" wait_for "$scratch/err" "FLOATDIAG frame calculator " 30
  line=$(grep '^FLOATDIAG frame calculator ' "$scratch/err" | tail -1)
  read -r cx cy cw ch <<<"$(sed -n "s/.*objects={{\([-0-9.]*\), \([-0-9.]*\)}, {\([-0-9.]*\), \([-0-9.]*\)}}.*/\1 \2 \3 \4/p" <<<"$line")"
  top=$((900 - ${cy:-0} - ${ch:-0}))
  # The display card sits under the controls row of the calculator column, the right-hand 296
  # points of the composition.
  xdotool mousemove $((${cx:-0} + ${cw:-0} - 148)) $((top + 70))
  wait_for "$scratch/err" "FLOATDIAG Calculator capture=true" 10
  mark=$(lines_of "$scratch/err")
  xdotool click 1
  notice_seen "Copied" "$phase"

  xdotool type --delay 40 "12+30="
  read -r x y <<<"$(test_frame_centre calculator.tape.copy "$scratch/err")"
  mark=$(lines_of "$scratch/err")
  xdotool mousemove "${x:-0}" "${y:-0}" click 1
  notice_seen "Tape Copied" "$phase"
  check "$phase: the tape is on the clipboard" clipboard_is "$(printf '12 + 30\n--------\n42')"

  printf hello | xclip -selection clipboard
  mark=$(lines_of "$scratch/err")
  xdotool key ctrl+v
  notice_seen "Not a number" "$phase"

  kill "$app"
  wait "$app" 2>/dev/null
}

mkdir -p "$scratch/store-bare" "$scratch/store-picom"
check "no compositor runs" "$owner" --gone
run_phase bare
picom --config /dev/null --backend xrender >/dev/null 2>&1 &
pids+=($!)
check "a compositor runs" "$owner"
run_phase picom
finish
