#!/usr/bin/env bash
# KavoLaunch in the shipping app under Xvfb + openbox, in a scratch home that nss_wrapper makes
# the user's real home: a Fave App from a fixture desktop entry starts its test program with
# the entry's arguments exactly (a quoted "a; rm -rf ~" stays one argument) and the panel
# closes; Recent Documents lists exactly the two present documents of a fixture record (not
# the gone one, the one in a dot folder or the one outside the home), and a click hands the
# PDF to the program mimeapps.list names for PDFs.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"

export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" TOLVANE_AUDIO=null
apps="$XDG_DATA_HOME/applications"
mkdir -p "$apps" "$XDG_CONFIG_HOME/Tolvane" "$scratch/bin" "$HOME/Documents" "$HOME/.cache/old"

# The user database of this run names the scratch home as the user's home.
printf '%s:x:%s:%s:tester:%s:/bin/sh\n' "$(id -un)" "$(id -u)" "$(id -g)" "$HOME" >"$scratch/passwd"
printf '%s:x:%s:\n' "$(id -gn)" "$(id -g)" >"$scratch/group"
nss=(env LD_PRELOAD=libnss_wrapper.so NSS_WRAPPER_PASSWD="$scratch/passwd" NSS_WRAPPER_GROUP="$scratch/group")

# The test programs write down every argument they were given, one per line.
for tool in favetool viewer; do
  printf '#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a"; done >>"%s/%s.marker"\n' "$scratch" "$tool" \
    >"$scratch/bin/$tool"
  chmod +x "$scratch/bin/$tool"
done
cat >"$apps/org.test.Fave.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Fave Tool
Exec=$scratch/bin/favetool --launched "a; rm -rf ~"
ENTRY
cat >"$apps/org.test.Viewer.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Test Viewer
NoDisplay=true
Exec=$scratch/bin/viewer %f
ENTRY
printf '[Default Applications]\napplication/pdf=org.test.Viewer.desktop;\n' >"$XDG_CONFIG_HOME/mimeapps.list"

printf '%%PDF-1.4\n%%%%EOF\n' >"$HOME/Documents/Plan.pdf"
printf 'Notes\n' >"$HOME/Documents/Notes.txt"
printf '%%PDF-1.4\n%%%%EOF\n' >"$HOME/.cache/old/Hidden.pdf"
printf '%%PDF-1.4\n%%%%EOF\n' >"$scratch/Outside.pdf"
stamp() { date -u -d "$1" +%Y-%m-%dT%H:%M:%SZ; }
bookmark() { # bookmark PATH MIME WHEN
  printf '<bookmark href="file://%s" added="%s" modified="%s" visited="%s"><info><metadata owner="http://freedesktop.org"><mime:mime-type type="%s"/></metadata></info></bookmark>\n' \
    "$1" "$(stamp "$3")" "$(stamp "$3")" "$(stamp "$3")" "$2"
}
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<xbel version="1.0" xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">'
  bookmark "$HOME/Documents/Notes.txt" text/plain "2 hours ago"
  bookmark "$HOME/Documents/Plan.pdf" application/pdf "10 minutes ago"
  bookmark "$HOME/Documents/Gone.pdf" application/pdf "5 minutes ago"
  bookmark "$HOME/.cache/old/Hidden.pdf" application/pdf "4 minutes ago"
  bookmark "$scratch/Outside.pdf" application/pdf "3 minutes ago"
  echo '</xbel>'
} >"$XDG_DATA_HOME/recently-used.xbel"

printf '{"kavoLaunch.seeded":true,"kavoLaunch.faveApps":[{"path":"%s","bundleID":"org.test.Fave.desktop"}],"currency.enabled":false,"weather.enabled":false}' \
  "$apps/org.test.Fave.desktop" >"$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"

export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'
FLOATING_DIAG=1 "${nss[@]}" "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the KavoLaunch shortcut registers" wait_for "$scratch/err" "kavoLaunch active" 30

since() { since_in "$scratch/err" "$@"; }
lines() { wc -l <"$scratch/err"; }
press() { # press FRAME [DY]: a real click on the middle of a test frame, DY lower, once it holds still
  local x y
  settled_frame "$1" "$scratch/err" >/dev/null || return 1
  read -r x y <<<"$(test_frame_centre "$1" "$scratch/err")"
  [ -n "${x:-}" ] && xdotool mousemove "$x" $((y + ${2:-0})) click 1
}

mark=$(lines)
xdotool key super+alt+8
check "Super+Alt+8 shows the launcher's capsules" since "$mark" "FLOATDIAG testframe launch.capsule.apps {{" 20
# A click on a capsule gives the panel the keyboard: Recent Documents, then Right wraps to Fave Apps.
press launch.capsule.recents
mark=$(lines)
xdotool key Right
check "Right opens Fave Apps with its card" since "$mark" "FLOATDIAG testframe launch.card.0 {{" 10
mark=$(lines)
press launch.card.0 20
check "a real click on the Fave App starts its program" wait_for "$scratch/favetool.marker" "--launched" 10
check "with the quoted argument as one argument" grep -qxF "a; rm -rf ~" "$scratch/favetool.marker"
check "and nothing split from it" test "$(wc -l <"$scratch/favetool.marker")" -eq 2
check "and the panel closes" since "$mark" "FLOATDIAG testframe launch.card.0 gone" 10

mark=$(lines)
xdotool key super+alt+8
check "Super+Alt+8 shows it again" since "$mark" "FLOATDIAG testframe launch.capsule.apps {{" 20
mark=$(lines)
press launch.capsule.apps # closes Fave Apps and takes the keyboard
since "$mark" "FLOATDIAG testframe launch.card.0 gone" 10
mark=$(lines)
xdotool key Left
check "Left opens Recent Documents" since "$mark" "FLOATDIAG testframe launch.recentsbar {{" 10
check "its second card shows" since "$mark" "FLOATDIAG testframe launch.card.1 {{" 10
settled_frame launch.card.1 "$scratch/err" >/dev/null
check "exactly two recent cards" bash -c "! tail -n +$((mark + 1)) '$scratch/err' | grep -qF 'FLOATDIAG testframe launch.card.2 {{'"
press launch.card.0 30
check "a click hands the PDF to the mimeapps.list program" \
  wait_for "$scratch/viewer.marker" "$HOME/Documents/Plan.pdf" 10
check "the program got the one file and nothing else" test "$(wc -l <"$scratch/viewer.marker")" -eq 1

import -window root "$scratch/launcher.png" 2>/dev/null
finish
