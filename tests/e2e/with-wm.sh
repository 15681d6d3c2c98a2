#!/usr/bin/env bash
# Runs a command on the current X display with openbox managing its windows.
set -u
wmlog=$(mktemp /tmp/tolvane-openbox.XXXXXX)
start_wm() { openbox >>"$wmlog" 2>&1 & wm=$!; }
# manages: openbox lists a probe window it was handed. It announces itself before its start-up
# is over, and a window mapped in that gap can stay unmanaged for most of a minute, so the
# command starts only once openbox has taken a window of its own.
manages() {
  local probe id w managed=1
  xev -name tolvane-wm-probe -geometry 8x8+0+0 >/dev/null 2>&1 &
  probe=$!
  for _ in $(seq 1 20); do
    id=$(xdotool search --name '^tolvane-wm-probe$' 2>/dev/null | head -n1)
    if [ -n "$id" ]; then
      for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -F '# ' | sed 's/.*# //; s/,//g'); do
        [ $((w)) -eq "$id" ] && managed=0
      done
      [ $managed = 0 ] && break
    fi
    sleep 0.1
  done
  kill "$probe" 2>/dev/null
  wait "$probe" 2>/dev/null
  return $managed
}
# A busy machine can take seconds to start it: wait up to 30 s, starting it again should it
# have quit.
start_wm
deadline=$((SECONDS + 30))
until manages; do
  if [ $SECONDS -ge $deadline ]; then
    echo "with-wm: openbox did not manage a window within 30 s; its output:" >&2
    cat "$wmlog" >&2
    break
  fi
  kill -0 "$wm" 2>/dev/null || { echo "with-wm: openbox quit; starting it again" >&2; start_wm; }
done
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
rm -f "$wmlog"
exit $status
