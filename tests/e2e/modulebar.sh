#!/usr/bin/env bash
# The per-tool icons of a build other than the shipping app: with only one tool switched on,
# its icon stands in the bar beside the Shelf's item, and a click on it opens
# that tool's list panel under the icon; a second click closes it.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true'

# seed STORE TOOL: every tool with an icon switched off but TOOL.
seed() {
  local json="" t
  for t in clipboard kavoList calendar timer currency calculator worldClock weather; do
    [ "$t" = "$2" ] && continue
    json="$json\"$t.enabled\": false, "
  done
  mkdir -p "$1/Home/.config/Tolvane"
  echo "{${json%, }}" >"$1/Home/.config/Tolvane/com.varnoli.check.json"
}

for entry in clipboard:Clipboard timer:Timer calendar:Calendar worldClock:WorldClock \
  calculator:Calculator currency:Currency weather:Weather; do
  tool=${entry%%:*}
  panel="${entry#*:}PanelController"
  store="$scratch/$tool"
  seed "$store" "$tool"
  APP_STORE="$store" "$bin/tolvane-check" >/dev/null 2>"$store.err" &
  app=$!
  pids+=("$app")
  check "$tool: the app finishes its launch" wait_for "$store.err" "Snapshot.runIfRequested"

  bar=$(status_bar)
  bw=$(xwininfo -id "${bar:-0}" | awk '/Width:/ {print $2}')
  check "$tool: the bar shows icons beside the Shelf's item" test "${bw:-0}" -gt 28

  # Besides the tool's icon the bar holds the Kavo Dock's (its stand-in is always on).
  icon_x=$(click_module_icon "$tool" "$store.err")
  check "$tool: a click reaches the tool's icon" test -n "$icon_x"
  check "$tool: it opens the list panel" wait_until 10 viewable "$panel"
  if viewable "$panel"; then
    py=$(xwininfo -name "$panel" | awk '/Absolute upper-left Y/ {print $4}')
    px=$(xwininfo -name "$panel" | awk '/Absolute upper-left X/ {print $4}')
    pw=$(xwininfo -name "$panel" | awk '/Width:/ {print $2}')
    echo "$panel at $px,$py width $pw; icon at x=$icon_x"
    check "$tool: the panel hangs just below the bar" bash -c "[ $py -ge 24 ] && [ $py -le 40 ]"
    check "$tool: its right edge lies under the icon" bash -c "[ $((px + pw)) -ge $((${icon_x:-0} - 30)) ] && [ $((px + pw)) -le $((${icon_x:-0} + 30)) ]"
  fi
  xdotool mousemove "${icon_x:-0}" 12 click 1
  check "$tool: a second click closes it" wait_until 10 bash -c "! xwininfo -name '$panel' 2>/dev/null | grep -q IsViewable"
  check "$tool: the app still runs" kill -0 "$app"
  kill "$app"; wait "$app" 2>/dev/null
done

finish
