#!/usr/bin/env bash
# A 10 GB sparse file named .pdf on the Desktop, with the Desktop tool's PDFs capsule open: the
# app keeps answering while the card asks for its thumbnail (a copy is recorded and a new file
# counted within 2 s each), the card keeps its type's icon, and SIGTERM ends the app within a
# second.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'
store="$HOME/.local/share/Tolvane/Clipboard.store"

desk="$scratch/Desktop"
mkdir -p "$desk"
truncate -s 10G "$desk/sparse.pdf"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# within MS COMMAND...: true once COMMAND succeeds within MS milliseconds from now.
within() {
  local deadline=$(($(now_ms) + $1)); shift
  while [ "$(now_ms)" -le $deadline ]; do "$@" && return 0; sleep 0.05; done
  return 1
}
rows() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }
# The capsules glide in as the panel opens: under load a click on the first frame reported
# lands where the capsule no longer is, so it waits for the capsule to settle.
press_capsule() {
  local x y w h
  read -r x y w h <<<"$(settled_frame "desktop.capsule.$1" "$scratch/err")"
  [ -n "${h:-}" ] && xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
card_shown() { grep -q "FLOATDIAG testframe desktop.card.0 {{" "$scratch/err"; }

FLOATING_DIAG=1 TOLVANE_DESKTOP_DIR="$desk" "$bin/tolvane" >/dev/null 2>"$scratch/err" &
app=$!
pids+=($app)
check "the Desktop shortcut registers" wait_for "$scratch/err" "desktop active" 30
check "the clipboard is watched" wait_for "$scratch/err" "shortcuts: clipboard active" 30
printf 'before' | xclip -selection clipboard
check "a first copy is recorded" wait_until 20 has_rows 1

xdotool key super+alt+7
check "the sparse file counts as a PDF" wait_for "$scratch/err" \
  "FLOATDIAG desktop.counts pdfs=1 images=0" 20
check "the PDFs capsule takes a click" press_capsule pdfs
check "the PDF's card shows" wait_until 10 card_shown

printf 'while the card waits' | xclip -selection clipboard
check "a copy is recorded within 2 s" within 2000 has_rows 2
convert -size 120x80 xc:orange "$desk/new.png"
check "a new file is counted within 2 s" within 2000 grep -q \
  "FLOATDIAG desktop.counts pdfs=1 images=1" "$scratch/err"
check "no thumbnail is written for the sparse file" \
  bash -c "! grep -rl 'sparse.pdf' '$HOME/.cache/thumbnails' 2>/dev/null | grep -q ."

kill -TERM "$app"
gone() { ! kill -0 "$app" 2>/dev/null; }
check "SIGTERM ends the app within a second" within 1000 gone
wait "$app"
code=$?
check "the app ends with status 0" test "$code" -eq 0

finish
