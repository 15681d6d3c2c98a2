#!/usr/bin/env bash
# Runs a command on the current X display with openbox managing its windows.
set -u
openbox >/dev/null 2>&1 &
wm=$!
# A busy machine can take seconds to start it; scripts that assert stacking need it running.
managed=0
for _ in $(seq 1 600); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { managed=1; break; }
  sleep 0.05
done
[ "$managed" = 1 ] || echo "with-wm: openbox did not come up within 30 s" >&2
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status
