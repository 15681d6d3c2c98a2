#!/usr/bin/env bash
# The guards remember the folders they found clean, and a pipe planted after that is still
# found. The shipping app under Xvfb + openbox, started once in a home with an icon theme and a
# cursor theme of the user's own (written an hour ago, so they are remembered), then again after
# a named pipe went among the theme's icons and another among its cursors: the second start
# shows the bar, says once for each folder that its themes are not used, and SIGTERM quits.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"

export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export TOLVANE_AUDIO=null
printf '{"onboarding.welcome.status": "completed", "currency.enabled": false, "weather.enabled": false}' \
  >"$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"
icons="$HOME/.icons"
mkdir -p "$icons/Mine/16x16/actions" "$icons/Pointers/cursors"
printf '[Icon Theme]\nName=Mine\n' >"$icons/Mine/index.theme"
cp /usr/share/icons/Adwaita/16x16/legacy/edit-copy.png "$icons/Mine/16x16/actions/" 2>/dev/null ||
  printf 'png' >"$icons/Mine/16x16/actions/edit-copy.png"
printf '[Icon Theme]\nName=Pointers\n' >"$icons/Pointers/index.theme"
printf 'Xcur' >"$icons/Pointers/cursors/left_ptr"
find "$icons" -type d -exec touch -d '1 hour ago' {} +

# start: the app with its log in $scratch/err; sets app and bar.
start() {
  "$bin/tolvane" >/dev/null 2>"$scratch/err" &
  pids+=($!)
  app=$!
  bar=$(status_bar) || bar=""
}
stop() {
  kill -TERM "$app"
  gone() { ! kill -0 "$app" 2>/dev/null; }
  check "$1: SIGTERM quits" wait_until 15 gone
  gone || kill -9 "$app" 2>/dev/null
}

start
check "first start: the bar shows" test -n "$bar"
check "first start: nothing is left out" bash -c "! grep -q 'are not used' '$scratch/err'"
stop "first start"
check "what the guards found is kept" test -s "$XDG_CACHE_HOME/Tolvane/checked-folders"
check "and for the owner alone" test "$(stat -c %a "$XDG_CACHE_HOME/Tolvane" "$XDG_CACHE_HOME/Tolvane/checked-folders" | tr '\n' ' ')" = "700 600 "

mkfifo "$icons/Mine/16x16/actions/edit-paste.png" "$icons/Pointers/cursors/hand2"
start
check "second start: the bar shows" test -n "$bar"
check "second start: the icon folder with the new pipe is left out, said once" \
  test "$(grep -c "Icon themes in $icons are not used: $icons/Mine/16x16/actions/edit-paste.png is not a regular file (it is a FIFO)" "$scratch/err")" -eq 1
check "second start: the cursor folder with the new pipe is left out, said once" \
  test "$(grep -c "Cursor themes in $icons are not used: $icons/Pointers/cursors/hand2 is not a regular file (it is a FIFO)" "$scratch/err")" -eq 1
stop "second start"
finish
