#!/usr/bin/env bash
# The shipping app under Xvfb + openbox with its data folder, then its settings folder, shut to
# the user (mode 000, as a folder another account took over is). The scripts run as root, whom
# modes do not stop, so the app runs without the two capabilities that pass over them. It
# launches as usual: the bar shows, the shortcuts register, a tool opens; one notice on screen
# names the folder it cannot use; a copy is kept in memory; SIGTERM ends it with status 0, and
# with the folder given back just before, the copy reaches the store at the quit.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.launch.debug=true;com.tolvane.app.clipboard.store.info=true'
data="$HOME/.local/share/Tolvane"
settings="$HOME/.config/Tolvane"
store="$data/Clipboard.store"
notice="Tolvane can't use its folders"
has_text() { [ "$(sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items WHERE text = '$1'" 2>/dev/null)" = 1 ]; }
notices() { xdotool search --onlyvisible --name "^$notice\$" 2>/dev/null | wc -l; }
notice_shown() { [ "$(notices)" -ge 1 ]; }
notice_gone() { [ "$(notices)" -eq 0 ]; }

check "modes stop the app as it runs here" bash -c "
  mkdir -p '$scratch/probe' && chmod 000 '$scratch/probe' &&
  ! setpriv --inh-caps=-all --bounding-set=-dac_override,-dac_read_search ls '$scratch/probe' 2>/dev/null"

for which in data settings; do
  folder=$data
  [ $which = settings ] && folder=$settings
  mkdir -p "$data" "$settings"
  # Files a store would set aside if it could: the folder shuts them in.
  printf '{' >"$data/Privacy.json"
  chmod 000 "$folder"
  log="$scratch/$which.err"
  in_scratch setpriv --inh-caps=-all --bounding-set=-dac_override,-dac_read_search \
    env FLOATING_DIAG=1 TOLVANE_AUDIO=null "$bin/tolvane" >/dev/null 2>"$log" &
  app=$!
  pids+=($app)
  check "$which folder shut: the bar shows" eval "status_bar >/dev/null"
  check "$which folder shut: the shortcuts register" wait_for "$log" "shortcuts: clipboard active" 30
  check "$which folder shut: the notice shows" wait_until 20 notice_shown
  check "$which folder shut: once" test "$(notices)" -eq 1
  check "$which folder shut: naming the folder" grep -qF "the $which folder $folder cannot be used (Permission denied)" "$log"
  import -window root "$scratch/$which-notice.png" 2>/dev/null
  [ -n "${TOLVANE_E2E_SHOTS:-}" ] && mkdir -p "$TOLVANE_E2E_SHOTS" &&
    cp "$scratch/$which-notice.png" "$TOLVANE_E2E_SHOTS/folders-locked-$which.png"
  xdotool key Return
  check "$which folder shut: the notice goes with its button" wait_until 10 notice_gone
  xdotool key super+alt+1
  check "$which folder shut: a tool opens" wait_for_window Calculator 20
  xdotool key super+alt+1
  printf 'copied with the %s folder shut' "$which" | xclip -selection clipboard
  # Read as root, past the mode: nothing of the copy is on disk while the folder is shut.
  sleep 1
  check "$which folder shut: the copy is not written meanwhile" bash -c "! test -s '$store' || [ $which = settings ]"
  chmod 700 "$folder"
  kill -TERM "$app"
  check "$which folder shut: SIGTERM ends it" wait_until 20 bash -c "! kill -0 $app 2>/dev/null"
  wait "$app"
  code=$?
  explain_end "$log" "$code" "$bin/tolvane"
  check "$which folder shut: with status 0" test "$code" -eq 0
  check "$which folder shut: after its quit steps" grep -qF "quit: steps" "$log"
  check "$which folder given back before the quit: the copy is in the store" \
    has_text "copied with the $which folder shut"
done
finish
