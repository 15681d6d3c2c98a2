#!/usr/bin/env bash
# Capture in the shipping app with nothing to capture with: none of the screenshot programs
# on the PATH and no screenshot portal on the (private) session bus. A real click on Capture
# beeps, shows under the button what to install, and leaves the Desktop tool and the other
# open tools where they are.
set -u
bin=$1
bell_watch=$2
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'

desk="$scratch/Desktop"
mkdir -p "$desk" "$scratch/bin"
convert -size 300x200 xc:indigo "$desk/Screenshot 2026-01-02 at 10.00.00.png"
# A PATH that holds only what the fixture itself may run: no screenshot program.
for tool in gnome-screenshot spectacle xfce4-screenshooter; do
  PATH="$scratch/bin" command -v "$tool" >/dev/null && { echo "FAIL $tool is on the bare PATH"; exit 1; }
done

"$bell_watch" >"$scratch/bells" &
pids+=($!)
check "the bell watcher listens" wait_for "$scratch/bells" READY 10

PATH="$scratch/bin" FLOATING_DIAG=1 TOLVANE_DESKTOP_DIR="$desk" \
  "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the shortcuts register" wait_for "$scratch/err" "desktop active" 30

lines() { wc -l <"$scratch/err"; }
# since N TEXT [SECONDS]: true once the log holds TEXT after its first N lines.
since() { since_in "$scratch/err" "$@"; }
click_frame() {
  local x y w h
  read -r x y w h <<<"$(settled_frame "$1" "$scratch/err" 10)"
  [ -n "${h:-}" ] && xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

# The calculator is open too: Capture must not put it away for nothing.
xdotool key super+alt+1
calculator_shown() { [ -n "$(xdotool search --onlyvisible --name '^Calculator$' 2>/dev/null)" ]; }
check "the calculator shows" wait_until 20 calculator_shown
xdotool key super+alt+7
check "the Desktop tool counts the screenshot" wait_for "$scratch/err" \
  "FLOATDIAG desktop.counts pdfs=0 images=0 movies=0 screenshots=1" 20
check "the Screenshots capsule takes a click" click_frame desktop.capsule.screenshots
check "the Capture button shows" wait_until 10 settled_frame desktop.capture "$scratch/err" 10

check "no bell before" bash -c "! grep -q BELL '$scratch/bells'"
mark=$(lines)
check "Capture takes a click" click_frame desktop.capture
message="No screenshot program found. Install gnome-screenshot, spectacle or xfce4-screenshooter."
check "the X server's bell rings" wait_for "$scratch/bells" BELL 10
check "the log says why" since "$mark" "Capture: $message" 10
check "the message shows in the Desktop tool" \
  since "$mark" "FLOATDIAG testframe desktop.capture.problem {{" 10
sleep 1 # the time is what is tested: a tool that went away would be gone by now
check "the Desktop tool stays" bash -c "! tail -n +$((mark + 1)) '$scratch/err' | grep -qF 'FLOATDIAG testframe desktop.capture gone'"
check "the calculator stays" calculator_shown
check "the app still runs" kill -0 "${pids[-1]}"

finish
