#!/usr/bin/env bash
# A named pipe where a theme's index file belongs cannot freeze the app. The shipping app under
# Xvfb + openbox with a FIFO as the user's own Adwaita icon index and another as the index of
# the user's default cursor theme: the bar shows with its symbols drawn, the log says once for
# each folder that its themes are not used, and SIGTERM still quits.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"

export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" TOLVANE_AUDIO=null
mkdir -p "$XDG_DATA_HOME/icons/Adwaita" "$HOME/.icons/default"
mkfifo "$XDG_DATA_HOME/icons/Adwaita/index.theme" "$HOME/.icons/default/index.theme"
printf '{"currency.enabled":false,"weather.enabled":false}' \
  >"$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"

"$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
app=$!
bar=$(status_bar) || bar=""
check "the bar shows" test -n "$bar"
check "the icon folder with the pipe is left out, said once" \
  test "$(grep -c "Icon themes in $XDG_DATA_HOME/icons are not used: .*index.theme is not a regular file (it is a FIFO)" "$scratch/err")" -eq 1
check "the cursor folder with the pipe is left out, said once" \
  test "$(grep -c "Cursor themes in $HOME/.icons are not used: .*index.theme is not a regular file (it is a FIFO)" "$scratch/err")" -eq 1
# The bar's symbols still come from the system's theme: its image has ink, not only its plate.
if [ -n "$bar" ]; then
  import -window "$bar" "$scratch/bar.png" 2>/dev/null
  colours=$(convert "$scratch/bar.png" -format '%k' info: 2>/dev/null || echo 0)
  check "the bar draws its symbols" test "${colours:-0}" -gt 4
fi
kill -TERM "$app"
gone() { ! kill -0 "$app" 2>/dev/null; }
check "SIGTERM quits" wait_until 15 gone
gone || kill -9 "$app" 2>/dev/null
finish
