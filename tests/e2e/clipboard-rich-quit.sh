#!/usr/bin/env bash
# A rich copy of a million colours while the clipboard window is open: its card shows the
# coloured words, and a quit by SIGTERM just as the next such copy's card comes, while its
# preview may still be read on a worker, ends with status 0 and both copies in the store.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'
log="$scratch/err"
store="$HOME/.local/share/Tolvane/Clipboard.store"
rows() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }

# Words in red and blue by turns, after a colour table of a million entries (what a card's
# preview must read through before the first word: a reading that takes a while).
rich_copy() {
  python3 - "$1" <<'PY'
import sys
word = sys.argv[1]
out = ["{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}{\\colortbl;\\red220\\green40\\blue40;\\red40\\green40\\blue220;"]
out.append("\\red9;" * 1000000)
out.append("}\\f0\\fs28 ")
out += ["\\cf%d %s%d " % (1 + i % 2, word, i) for i in range(5000)]
out.append("}")
sys.stdout.write("".join(out))
PY
}

in_scratch env FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$log" &
app=$!
pids+=($app)
check "the clipboard's shortcut is in force" wait_for "$log" "shortcuts: clipboard active" 30
xdotool key super+alt+6
check "the clipboard window opens" wait_for "$log" "FLOATDIAG testframe clipboard.composition {{" 20

rich_copy first >"$scratch/first.rtf"
xclip -selection clipboard -t text/rtf -i "$scratch/first.rtf"
check "the copy is recorded" wait_until 30 has_rows 1
check "its card shows" wait_for "$log" "FLOATDIAG testframe clipboard.card.0 {{" 20
# Red and blue ink in the card once its preview is read (a plain card shows only the label's).
coloured() {
  local x y w h red blue
  read -r x y w h <<<"$(test_frame clipboard.card.0 "$log")"
  [ -n "${h:-}" ] || return 1
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$scratch/card.png" 2>/dev/null || return 1
  red=$(convert "$scratch/card.png" -fx 'r>0.6 && g<0.35 && b<0.35' -format '%[fx:int(w*h*mean)]' info:)
  blue=$(convert "$scratch/card.png" -fx 'b>0.6 && r<0.35 && g<0.35' -format '%[fx:int(w*h*mean)]' info:)
  [ "${red:-0}" -ge 20 ] && [ "${blue:-0}" -ge 20 ]
}
check "the card shows the words in their colours" wait_until 20 coloured

rich_copy second >"$scratch/second.rtf"
seen=$(grep -c "FLOATDIAG testframe clipboard.card.1 {{" "$log")
xclip -selection clipboard -t text/rtf -i "$scratch/second.rtf"
moved() { [ "$(grep -c "FLOATDIAG testframe clipboard.card.1 {{" "$log")" -gt "$seen" ]; }
# Looked for every 10 ms, not at the usual pace: the quit is meant to come while the card's
# preview is read, a tenth of a second or so from the card's coming.
card_comes() {
  local deadline=$((SECONDS + 30))
  while [ $SECONDS -lt $deadline ]; do moved && return 0; sleep 0.01; done
  return 1
}
check "the second copy's card comes" card_comes
kill -TERM "$app"
wait "$app"
code=$?
explain_end "$log" "$code" "$bin/tolvane"
check "SIGTERM ends the app with status 0" test "$code" -eq 0
check "both copies are in the store" has_rows 2
finish
