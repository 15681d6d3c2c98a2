#!/usr/bin/env bash
# Recent Documents under Xvfb + openbox with a hostile file name: a recently used PDF named
# "x;touch PWNED;.pdf" whose default program's entry wraps it in shell text
# (Exec=sh -c "cd DIR && ./viewer %f"). A real click on its card starts the viewer with the whole
# name as one argument and creates no PWNED anywhere. A FIFO and a link to /etc/shadow in the
# same record are not listed.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"

export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" TOLVANE_AUDIO=null
apps="$XDG_DATA_HOME/applications"
docs="$HOME/Documents"
mkdir -p "$apps" "$XDG_CONFIG_HOME/Tolvane" "$scratch/bin" "$docs"

# The user database of this run names the scratch home as the user's home.
printf '%s:x:%s:%s:tester:%s:/bin/sh\n' "$(id -un)" "$(id -u)" "$(id -g)" "$HOME" >"$scratch/passwd"
printf '%s:x:%s:\n' "$(id -gn)" "$(id -g)" >"$scratch/group"
nss=(env LD_PRELOAD=libnss_wrapper.so NSS_WRAPPER_PASSWD="$scratch/passwd" NSS_WRAPPER_GROUP="$scratch/group")

# The viewer writes down every argument it was given, one per line.
printf '#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a"; done >>"%s/viewer.marker"\n' "$scratch" \
  >"$scratch/bin/viewer"
chmod +x "$scratch/bin/viewer"
cat >"$apps/org.test.Wrapped.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Wrapped Viewer
NoDisplay=true
MimeType=application/pdf;
Exec=sh -c "cd $scratch/bin && ./viewer %f"
ENTRY
printf '[Default Applications]\napplication/pdf=org.test.Wrapped.desktop;\n' >"$XDG_CONFIG_HOME/mimeapps.list"

name='x;touch PWNED;.pdf'
printf '%%PDF-1.4\n%%%%EOF\n' >"$docs/$name"
mkfifo "$docs/pipe.pdf"
ln -s /etc/shadow "$docs/shadow.pdf"
stamp() { date -u -d "$1" +%Y-%m-%dT%H:%M:%SZ; }
href() { printf 'file://%s' "$1"; } # ";" is allowed as it is in a URL's path
bookmark() { # bookmark PATH MIME WHEN
  printf '<bookmark href="%s" added="%s" modified="%s" visited="%s"><info><metadata owner="http://freedesktop.org"><mime:mime-type type="%s"/></metadata></info></bookmark>\n' \
    "$(href "$1")" "$(stamp "$3")" "$(stamp "$3")" "$(stamp "$3")" "$2"
}
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<xbel version="1.0" xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">'
  bookmark "$docs/$name" application/pdf "10 minutes ago"
  bookmark "$docs/pipe.pdf" application/pdf "5 minutes ago"
  bookmark "$docs/shadow.pdf" application/pdf "4 minutes ago"
  echo '</xbel>'
} >"$XDG_DATA_HOME/recently-used.xbel"

printf '{"kavoLaunch.seeded":true,"onboarding.welcome.status":"completed","currency.enabled":false,"weather.enabled":false}' \
  >"$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"

export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'
(cd "$scratch" && FLOATING_DIAG=1 exec "${nss[@]}" "$bin/tolvane" >/dev/null 2>"$scratch/err") &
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
check "Super+Alt+8 shows the launcher's capsules" since "$mark" "FLOATDIAG testframe launch.capsule.recents {{" 20
mark=$(lines)
press launch.capsule.recents
check "Recent Documents opens with its bar" since "$mark" "FLOATDIAG testframe launch.recentsbar {{" 10
check "its card shows" since "$mark" "FLOATDIAG testframe launch.card.0 {{" 10
settled_frame launch.card.0 "$scratch/err" >/dev/null
check "the FIFO and the link are not listed" \
  bash -c "! tail -n +$((mark + 1)) '$scratch/err' | grep -qF 'FLOATDIAG testframe launch.card.1 {{'"
press launch.card.0 30
check "a click starts the wrapped viewer" wait_for "$scratch/viewer.marker" "PWNED" 10
check "the viewer got the whole name as one argument" \
  test "$(cat "$scratch/viewer.marker")" = "$docs/$name"
sleep 1 # the time is what is tested: a command split from the name would have run by now
check "no PWNED was made anywhere" test -z "$(find "$scratch" "$PWD" -maxdepth 6 -name PWNED 2>/dev/null | head -1)"

finish
