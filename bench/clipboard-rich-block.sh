#!/usr/bin/env bash
# How long a rich copy of 10,000 colour runs holds the app's main loop while the clipboard
# window is open: the longest wait for an answer to a window manager's ping (sent every 10 ms to
# the app's status bar) from just before the copy until its card and row have been shown, for
# the copy as RTF and as HTML, then for an ordinary small HTML copy (a paragraph of a few
# styled words, whose card is read at once). Runs the shipping `tolvane` in a scratch home;
# starts its own Xvfb + openbox.
# Usage: bench/clipboard-rich-block.sh [build folder, default build/Release] [runs, default 10000]
# Target: ≤ 16 ms (a frame) for each copy; exits non-zero when it is missed.
#
# Ten rounds each, before and after the cards read a large copy's preview on a worker (load
# 3–18 on the 13 cores the runs had; the first copy of a round, the RTF one, is also the
# window's first card, placed in 4–8 ms):
#
# | copy | before: median (range) | after: median (range) |
# |---|---|---|
# | 10,000 runs as RTF | 20.5 ms (11–26) | 10 ms (1–13) |
# | 10,000 runs as HTML | 31.5 ms (25–37) | 4 ms (3–9) |
# | 50,000 runs as RTF | 32 ms (20–260) | 13 ms (4–19) |
# | 50,000 runs as HTML | 32 ms (27–51) | 5.5 ms (1–12) |
# | a small HTML copy | 4 ms (2–10) | 3 ms (1–6) |
#
# The card's own work on the main thread went from reading the copy's start (2 ms as RTF,
# 12.5 ms as HTML) and building and laying out 8,000 characters of it (6–7 ms) to building
# the 2,000 characters it shows once a worker has read them (2.4–2.8 ms, placing the cards
# below 0.2 ms; timed in the app around each step); the rest of each wait is the list's own
# placing, the X server's and the machine's.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
runs=${2:-10000}

source "$root/bench/own-session.sh"
own_display RICH_BENCH_INNER "$build" "$runs"
own_scratch

until_holds() {
  local deadline=$((SECONDS + $1))
  shift
  while [ $SECONDS -lt $deadline ]; do "$@" && return 0; sleep 0.02; done
  return 1
}

# The copy in `kind` (rtf or html: every word a colour run of its own; small: a paragraph).
rich_copy() {
  python3 - "$1" "$runs" <<'PY'
import sys
kind, n = sys.argv[1], int(sys.argv[2])
if kind == "small":
    out = ["<html><body><p><b>Meeting notes</b>: the <span style=\"color:#c03020\">red</span> "
           "items are <i>late</i>, the <span style=\"color:#2050c0\">blue</span> ones on time."
           "</p></body></html>"]
elif kind == "rtf":
    out = ["{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}{\\colortbl;"]
    out += ["\\red%d\\green%d\\blue%d;" % (i % 256, (i // 256) % 256, i % 97) for i in range(n)]
    out.append("}\\f0\\fs24 ")
    out += ["\\cf%d word%d " % (i + 1, i) for i in range(n)]
    out.append("}")
else:
    out = ["<html><body><p>"]
    out += ["<span style=\"color:#%02x%02x%02x\">word%d</span> " % (i % 256, (i // 256) % 256, i % 97, i)
            for i in range(n)]
    out.append("</p></body></html>")
sys.stdout.write("".join(out))
PY
}

status=0
export HOME="$scratch/home" TOLVANE_AUDIO=null
mkdir -p "$HOME/.config/Tolvane"
printf '{"onboarding.welcome.status": "completed"}' >"$HOME/.config/Tolvane/com.varnoli.tolvane.json"
FLOATING_DIAG=1 QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true' "$build/bin/tolvane" \
  >/dev/null 2>"$scratch/err" &
app=$!
until_holds 60 grep -qF "shortcuts: clipboard active" "$scratch/err" ||
  { echo "clipboard-rich-block: no clipboard" >&2; exit 1; }
bar=$(xwininfo -root -tree | grep -F '"Tolvane status bar"' | awk '{print $1}' | head -n1)
xdotool key super+alt+6
until_holds 20 grep -qF "FLOATDIAG testframe clipboard." "$scratch/err"
sleep 1
for kind in rtf html small; do
  rich_copy "$kind" >"$scratch/copy.$kind"
  "$build/tests/e2e/e2e-window-ping" "$bar" 30 >"$scratch/ping.$kind" &
  ping_pid=$!
  sleep 0.3
  mime=text/rtf
  [ "$kind" = rtf ] || mime=text/html
  xclip -selection clipboard -t "$mime" -i "$scratch/copy.$kind"
  sleep 4 # the copy is read, recorded and shown; the pings a held loop left waiting come in
  kill "$ping_pid" 2>/dev/null
  wait "$ping_pid" 2>/dev/null
  longest=$(grep -o "PONG ms=[0-9]*" "$scratch/ping.$kind" | cut -d= -f2 | sort -n | tail -n1)
  what="$runs colour runs as $kind"
  [ "$kind" = small ] && what="a small HTML copy"
  echo "clipboard-rich-block: $what: longest main-loop wait ${longest:-none} ms"
  if [ "${longest:-none}" = none ] || [ "$longest" -gt 16 ]; then status=1; fi
done
exit $status
