#!/usr/bin/env bash
# Named pipes where the font library and the toolkit's icons read single files cannot freeze
# the app. The shipping app under Xvfb + openbox, on a desktop that names an icon theme of the
# user's own, with a FIFO among the user's fonts, another as the user's font configuration and
# one in its folder of configuration files, and every icon of that theme a FIFO: the bar shows,
# the launcher's words are drawn, the files-and-folders dialog (the toolkit's own icons) opens,
# the log says once what each left out, and SIGTERM still quits.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"

export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export TOLVANE_AUDIO=null XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
mkdir -p "$HOME/.fonts" "$XDG_CONFIG_HOME/fontconfig/conf.d" "$XDG_CONFIG_HOME/Tolvane"
mkfifo "$HOME/.fonts/Broken.ttf" "$XDG_CONFIG_HOME/fontconfig/fonts.conf" \
  "$XDG_CONFIG_HOME/fontconfig/conf.d/10-broken.conf"
printf '{"onboarding.welcome.status": "completed", "kavoLaunch.seeded": true, "currency.enabled": false, "weather.enabled": false}' \
  >"$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"
# The desktop's icon theme lives in the user's folder, each of its icons a FIFO named as the
# system theme names its files (a cursor theme is not among them).
theme="$XDG_DATA_HOME/icons/Mine"
printf '[Icons]\nTheme=Mine\n' >"$XDG_CONFIG_HOME/kdeglobals"
mkdir -p "$theme"
sed 's/^Name=.*/Name=Mine/; s/^Inherits=.*/Inherits=hicolor/' /usr/share/icons/Adwaita/index.theme >"$theme/index.theme"
(cd /usr/share/icons/Adwaita && find . -mindepth 1 -type d ! -path './cursors*') |
  (cd "$theme" && xargs mkdir -p)
(cd /usr/share/icons/Adwaita && find . -type f \( -name '*.png' -o -name '*.svg' \) ! -path './cursors*') |
  (cd "$theme" && xargs mkfifo)

err="$scratch/err"
FLOATING_DIAG=1 LC_ALL=C.UTF-8 "$bin/tolvane" >/dev/null 2>"$err" &
pids+=($!)
app=$!
bar=$(status_bar) || bar=""
check "the bar shows" test -n "$bar"
said_once() { test "$(grep -c -- "$1" "$err")" -eq 1; }
check "the font folder with the pipe is left out, said once" \
  said_once "Fonts from $HOME/.fonts are not used: $HOME/.fonts/Broken.ttf is not a regular file (it is a FIFO)"
check "the user's font configuration is left out, said once" \
  said_once "$XDG_CONFIG_HOME/fontconfig/fonts.conf is not a regular file (it is a FIFO)"
check "the pipe among the configuration files is left out, said once" \
  said_once "$XDG_CONFIG_HOME/fontconfig/conf.d/10-broken.conf is not a regular file (it is a FIFO)"
check "the icon folder with the pipes is left out, said once" \
  said_once "Icon themes in $XDG_DATA_HOME/icons are not used: $theme/.* is not a regular file (it is a FIFO)"

lines() { wc -l <"$err"; }
press() { # press FRAME: a click on the middle of a test frame once it has settled
  local x y w h
  read -r x y w h <<<"$(settled_frame "$1" "$err")"
  [ -n "${h:-}" ] && xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
mark=$(lines)
xdotool key super+alt+8
check "the launcher opens" since_in "$err" "$mark" "FLOATDIAG testframe launch.capsule.files {{" 20
# The capsule's title is drawn in the system's fonts: its picture has the words' ink.
check "the launcher's words are drawn" frame_inked launch.capsule.files "$err" "$scratch/capsule.png"
mark=$(lines)
press launch.capsule.files
check "My Files & Folders shows its Add card" since_in "$err" "$mark" "FLOATDIAG testframe launch.add {{" 10
press launch.add
title="Choose files and folders for My Files & Folders"
dialog_shown() { viewable_window "$title" >/dev/null; }
check "the files-and-folders dialog opens" wait_until 15 dialog_shown
# The dialog's folder and arrow icons come from the system's theme, the main loop answers.
dialog_gone() { ! dialog_shown; }
answers() { dialog_shown && xdotool key --window "$(viewable_window "$title")" Escape && wait_until 10 dialog_gone; }
check "the dialog answers its keys" answers
kill -TERM "$app"
gone() { ! kill -0 "$app" 2>/dev/null; }
check "SIGTERM quits" wait_until 15 gone
gone || kill -9 "$app" 2>/dev/null
finish
