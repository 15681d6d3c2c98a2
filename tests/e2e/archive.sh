# The cases that drag a member out of an archive open in xarchiver, which offers nothing but X11's
# direct save for it. Sourced after lib.sh and drag.sh; the app's log is "$scratch/err" and the
# archive "$scratch/box.tar.gz".
command -v xarchiver >/dev/null || { echo "FAIL xarchiver is installed (scripts/setup)"; exit 1; }
archive_title="box.tar.gz - xarchiver"
archive_window() { xdotool search --onlyvisible --name "^$archive_title" 2>/dev/null | head -n1; }
archive_shown() { [ -n "$(archive_window)" ] && xwininfo -id "$(archive_window)" | grep -q IsViewable; }

# open_archive NAME: starts xarchiver on the archive ($archiver is its pid) and checks NAME, its
# window shown. Every later step drags out of that window, so when it is not shown the case ends
# here, with what xarchiver said, rather than spending its time limit on drags into nothing.
open_archive() {
  xarchiver "$scratch/box.tar.gz" >"$scratch/xarchiver.log" 2>&1 &
  archiver=$!
  pids+=($archiver)
  local failed_before=$failed
  check "$1" wait_until 30 archive_shown
  if [ "$failed" -ne "$failed_before" ]; then
    echo "--- xarchiver's output ($(kill -0 "$archiver" 2>/dev/null && echo running || echo ended))"
    cat "$scratch/xarchiver.log"
    finish
    exit 1
  fi
}

# archive_still: waits for the archive's window to stop moving (the window manager places it).
archive_still() {
  still_last=
  wait_until 10 holds_still "$(xdotool getwindowname "$(archive_window)")" >/dev/null
}

# drag_member: presses on the member's row and moves until the dock comes up for the drag; a
# press the toolkit took for a click (under load) is tried again.
drag_member() {
  local x y i try
  read -r x y <<<"$(xdotool getwindowgeometry --shell "$(archive_window)" |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x + 255, y + 132}')"
  for try in 1 2 3; do
    xdotool mousemove "$x" "$y" click 1
    sleep 0.5
    xdotool mousemove "$x" "$y" mousedown 1
    sleep 0.3
    for i in $(seq 1 12); do
      xdotool mousemove $((x + i * 5)) $((y + i * 5))
      sleep 0.08
    done
    wait_for "$scratch/err" "drag started: showing Kavo Dock" 5 && return 0
    xdotool mouseup 1
    sleep 0.5
  done
  return 1
}
