#!/usr/bin/env bash
# An application icon that is a named pipe cannot freeze the app. The shipping app under Xvfb +
# openbox with three Fave Apps: one whose entry names a FIFO by path as its icon, one whose
# theme icon in the user's icon folder is a FIFO, and one with a real icon. Fave Apps shows
# all three cards, says once per pipe that it was not read, and the app goes on answering:
# Escape closes the panel and the shortcut opens it again.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"

export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" TOLVANE_AUDIO=null
apps="$XDG_DATA_HOME/applications"
themed="$XDG_DATA_HOME/icons/hicolor/48x48/apps"
mkdir -p "$apps" "$themed" "$XDG_CONFIG_HOME/Tolvane" "$scratch/icons"

mkfifo "$scratch/icons/pipe.png" "$themed/org.test.piped.png"
# A real icon: a 48-pixel PNG.
convert -size 48x48 xc:'#3070d0' "$themed/org.test.plain.png" 2>/dev/null ||
  printf 'not a picture' >"$themed/org.test.plain.png"

entry() { # entry ID NAME ICON
  printf '[Desktop Entry]\nType=Application\nName=%s\nExec=/bin/true\nIcon=%s\n' "$2" "$3" \
    >"$apps/$1.desktop"
}
entry org.test.Pipe "Pipe Path" "$scratch/icons/pipe.png"
entry org.test.Piped "Piped Theme" org.test.piped
entry org.test.Plain "Plain" org.test.plain
fave() { printf '{"path":"%s","bundleID":"%s.desktop"}' "$apps/$1.desktop" "$1"; }
printf '{"kavoLaunch.seeded":true,"kavoLaunch.faveApps":[%s,%s,%s],"currency.enabled":false,"weather.enabled":false}' \
  "$(fave org.test.Pipe)" "$(fave org.test.Piped)" "$(fave org.test.Plain)" \
  >"$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"

export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'
FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the Kavo Launch shortcut registers" wait_for "$scratch/err" "kavoLaunch active" 30

since() { since_in "$scratch/err" "$@"; }
lines() { wc -l <"$scratch/err"; }
press() { # press FRAME: a real click on the middle of a test frame, once it holds still
  local x y
  settled_frame "$1" "$scratch/err" >/dev/null || return 1
  read -r x y <<<"$(test_frame_centre "$1" "$scratch/err")"
  [ -n "${x:-}" ] && xdotool mousemove "$x" "$y" click 1
}

mark=$(lines)
xdotool key super+alt+8
check "Super+Alt+8 shows the launcher" since "$mark" "FLOATDIAG testframe launch.capsule.apps {{" 20
press launch.capsule.recents
mark=$(lines)
xdotool key Right
check "Fave Apps shows the three cards" since "$mark" "FLOATDIAG testframe launch.card.2 {{" 20
check "the icon named by path is refused as a pipe" \
  wait_until 10 grep -q "an icon was not read: $scratch/icons/pipe.png: .*FIFO" "$scratch/err"
check "the theme's icon file is refused as a pipe" \
  wait_until 10 grep -q "an icon was not read: $themed/org.test.piped.png: .*FIFO" "$scratch/err"

mark=$(lines)
xdotool key Escape
check "the app still answers: Escape closes the panel" \
  since "$mark" "FLOATDIAG testframe launch.card.0 gone" 10
mark=$(lines)
xdotool key super+alt+8
check "and the shortcut shows Fave Apps again" since "$mark" "FLOATDIAG testframe launch.card.2 {{" 20
check "each pipe is said once" test "$(grep -c 'an icon was not read' "$scratch/err")" -eq 2
finish
