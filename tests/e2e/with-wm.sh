#!/usr/bin/env bash
# Runs a command on the current X display with openbox managing its windows.
set -u
wmlog=$(mktemp /tmp/tolvane-openbox.XXXXXX)
start_wm() { openbox >>"$wmlog" 2>&1 & wm=$!; }
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# A busy machine can take seconds to start it, and scripts that assert stacking need it
# running: wait up to 30 s, starting it again should it have quit.
start_wm
deadline=$((SECONDS + 30))
until managed; do
  if [ $SECONDS -ge $deadline ]; then
    echo "with-wm: openbox did not come up within 30 s; its output:" >&2
    cat "$wmlog" >&2
    break
  fi
  kill -0 "$wm" 2>/dev/null || { echo "with-wm: openbox quit; starting it again" >&2; start_wm; }
  sleep 0.05
done
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
rm -f "$wmlog"
exit $status
