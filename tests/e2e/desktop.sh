#!/usr/bin/env bash
# The Desktop tool of the shipping app under Xvfb + openbox, over a fixture Desktop named by
# TOLVANE_DESKTOP_DIR in a scratch home: Super+Alt+7 shows the five categories with their
# counts, a picture written there joins at once, and a real click on the PDF card opens it and
# closes the tool. A pipe, a 10 GB sparse file and a broken picture get cards; nothing hangs. A
# card dragged by XTest onto another program's drop window gives it the file's URI and the tool
# closes.
set -u
bin=$1
drop_window=$2
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'

desk="$scratch/Desktop"
mkdir -p "$desk/Projects" "$scratch/bin"
convert -size 300x200 xc:steelblue "$desk/photo.png"
convert -size 300x200 xc:indigo "$desk/Screenshot 2026-01-02 at 10.00.00.png"
printf 'Notes\n' >"$desk/notes.txt"
# A one-page PDF, written by hand so the fixture needs no PDF tool.
pdf() {
  local body="BT /F1 24 Tf 40 700 Td (Report) Tj ET"
  printf '%%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n'
  printf '2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n'
  printf '3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 420 594]/Contents 4 0 R/Resources<</Font<</F1 5 0 R>>>>>>endobj\n'
  printf '4 0 obj<</Length %d>>stream\n%s\nendstream endobj\n' "${#body}" "$body"
  printf '5 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>endobj\ntrailer<</Root 1 0 R>>\n%%%%EOF\n'
}
pdf >"$desk/Report.pdf"

# Opening goes to the desktop's handler; this one only writes down what it was given.
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened"\n' "$scratch" >"$scratch/bin/xdg-open"
chmod +x "$scratch/bin/xdg-open"

PATH="$scratch/bin:$PATH" FLOATING_DIAG=1 TOLVANE_DESKTOP_DIR="$desk" \
  "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
app=${pids[-1]}
check "the Desktop shortcut registers" wait_for "$scratch/err" "desktop active" 30

xdotool key super+alt+7
check "Super+Alt+7 shows the counts 1 1 0 1 1" wait_for "$scratch/err" \
  "FLOATDIAG desktop.counts pdfs=1 images=1 movies=0 screenshots=1 documents=1 status=ready" 20

convert -size 120x80 xc:orange "$desk/new.png"
check "a picture written there makes images 2" wait_for "$scratch/err" \
  "FLOATDIAG desktop.counts pdfs=1 images=2 movies=0 screenshots=1 documents=1" 5

# since N TEXT [SECONDS]: true once the log holds TEXT after its first N lines.
since() { since_in "$scratch/err" "$@"; }
lines() { wc -l <"$scratch/err"; }
# press_capsule CATEGORY: a real click on the capsule of a category.
# The capsules glide in as the panel opens: under load a click on the first frame reported
# lands where the capsule no longer is, so it waits for the capsule to settle.
press_capsule() {
  local x y w h
  read -r x y w h <<<"$(settled_frame "desktop.capsule.$1" "$scratch/err")"
  [ -n "${h:-}" ] && xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
# card_point: a spot on the first card below its action row.
card_point() {
  local x y
  read -r x y <<<"$(test_frame_centre desktop.card.0 "$scratch/err")"
  echo "${x:-0} $((${y:-0} + 30))"
}
# placed N NAME: true once the last frame reported for NAME after the log's first N lines lies
# wholly on the screen. A panel lays out its content before the window is placed, so the first
# frames can lie off the screen; the frame on the screen is the one a pointer meets.
placed() {
  local x y w h
  read -r x y w h <<<"$(tail -n +"$(($1 + 1))" "$scratch/err" | test_frame "$2" /dev/stdin)"
  [ -n "${h:-}" ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1440 ] && [ $((y + h)) -le 900 ]
}

# The PDF capsule opens its gallery; a click on its card opens the file and closes the tool.
mark=$(lines)
check "the PDF capsule takes a click" press_capsule pdfs
check "the PDF card shows" wait_until 10 placed "$mark" desktop.card.0
read -r cx cy <<<"$(card_point)"
mark=$(lines)
xdotool mousemove "$cx" "$cy" click 1
check "a real click opens the PDF" wait_for "$scratch/opened" "$desk/Report.pdf" 10
check "and closes the tool" since "$mark" "FLOATDIAG testframe desktop.card.0 gone" 10

# Files no picture can be made of still get cards, and the app keeps answering.
mkfifo "$desk/pipe.png"
truncate -s 10G "$desk/huge.png"
printf 'not a picture' >"$desk/broken.png"
mark=$(lines)
check "the odd files are counted" wait_until 10 grep -qE "desktop.counts pdfs=1 images=[3-9]" "$scratch/err"
xdotool key super+alt+7
check "the tool shows again" wait_until 10 placed "$mark" desktop.capsule.images
mark=$(lines)
check "the Images capsule takes a click" press_capsule images
check "the images get cards" since "$mark" "FLOATDIAG testframe desktop.card.3 {{" 10
check "the app still runs" kill -0 "$app"

# Another program's drop window, below and left of the tool.
"$drop_window" "$scratch/dropped" >"$scratch/drop.out" 2>"$scratch/drop.err" &
pids+=($!)
check "the drop window maps" wait_for "$scratch/drop.out" READY 20
drop_id=$(xdotool search --name '^Drop Window$' | head -n1)
xdotool windowmove "$drop_id" 100 450
at_drop_place() { xwininfo -id "$drop_id" | grep -q 'Absolute upper-left X: *100$'; }
check "the drop window moves aside" wait_until 10 at_drop_place
check "the first image card lies still" wait_until 10 placed "$mark" desktop.card.0

# drag_card: presses on the first card, moves past the drag threshold, waits for the drag to
# start, moves on into the drop window motion by motion, as a hand does, waits for the drop
# window to say it takes a copy, and lets go there.
drag_card() {
  local x y i
  read -r x y <<<"$(card_point)"
  drag_mark=$(lines)
  xdotool mousemove "$x" "$y" mousedown 1
  for i in 1 2 3 4 5; do xdotool mousemove_relative -- 0 2; done
  since "$drag_mark" "FLOATDIAG desktop.drag started" 10 || { xdotool mouseup 1; return 1; }
  for i in $(seq 1 12); do
    xdotool mousemove $((x + (300 - x) * i / 12)) $((y + 10 + (600 - y - 10) * i / 12))
  done
  since "$drag_mark" "FLOATDIAG desktop.drag action=copy" 10 || { xdotool mouseup 1; return 1; }
  xdotool mouseup 1
}
check "a card dragged by XTest starts a drag the drop window takes" drag_card
check "the drop ends as a copy" since "$drag_mark" "FLOATDIAG desktop.drag ended action=copy" 10
# dropped_uri: true once the drop window wrote one URI of a file on the fixture Desktop.
dropped_uri() {
  local uri
  uri=$(head -n1 "$scratch/dropped" 2>/dev/null)
  [ "${uri%/*}" = "file://$desk" ] && [ -e "$desk/${uri##*/}" ]
}
check "the drop window gets the file's URI" wait_until 10 dropped_uri
check "and the tool closes" since "$drag_mark" "FLOATDIAG testframe desktop.card.0 gone" 10

finish
