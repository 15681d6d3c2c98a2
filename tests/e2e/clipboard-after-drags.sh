#!/usr/bin/env bash
# The clipboard after drags out of the shipping app, under Xvfb + openbox in a scratch home: a
# Desktop card dragged into a file manager's window (pcmanfm, which asks for a drop stamped with
# its own clock, weeks ahead of the server's); a Kavo Dock card (a file another program dropped
# on the dock) dragged there too, and one whose drag is cancelled with Escape. Then copies made
# in another program are all
# recorded and quick paste 1 pastes the second newest of them into a text window each time,
# which it can only do while the app can still own the clipboard, and the log never says that
# the toolkit could not set the selection's owner.
set -u
bin=$1
target=$2
source_app=$3
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
source "$(dirname "$0")/drag.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.kavodock.info=true'
store="$HOME/.local/share/Tolvane/Clipboard.store"
command -v pcmanfm >/dev/null || { echo "FAIL pcmanfm is installed (scripts/setup)"; exit 1; }

rows() { sqlite3 "file:$store?mode=ro" "SELECT count(*) FROM clip_items" 2>/dev/null || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }
desk="$scratch/Desktop"
mkdir -p "$desk" "$HOME/Documents"
convert -size 300x200 xc:steelblue "$desk/photo.png"

start_paste_target "$target"
LC_ALL=C.UTF-8 FLOATING_DIAG=1 TOLVANE_DESKTOP_DIR="$desk" "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
check "the Desktop shortcut registers" wait_for "$scratch/err" "desktop active" 30
check "the quick-paste shortcut registers" wait_for "$scratch/err" "shortcuts: quickPaste1 active" 10

# The file manager on a folder of its own, left of the tool.
pcmanfm --no-desktop "$HOME/Documents" >"$scratch/pcmanfm" 2>&1 &
pids+=($!)
manager() { xdotool search --class pcmanfm 2>/dev/null | tail -n1; }
manager_shown() { [ -n "$(manager)" ] && viewable_window "$(xdotool getwindowname "$(manager)")"; }
check "the file manager shows its window" wait_until 20 manager_shown
xdotool windowmove "$(manager)" 40 380 windowsize "$(manager)" 560 460

since() { since_in "$scratch/err" "$@"; }
lines() { wc -l <"$scratch/err"; }
# settled_since MARK NAME: "x y" of the middle of NAME once its last frame reported after the
# log's first MARK lines lies on the screen and stayed put for half a second (the panel glides
# in); fails when it is gone or never settles.
settled_since() {
  local frame
  tail -n +"$(($1 + 1))" "$scratch/err" >"$scratch/slice"
  frame=$(settled_frame "$2" "$scratch/slice" 1) || return 1
  tail -n +"$(($1 + 1))" "$scratch/err" | grep -F "testframe $2 " | tail -n1 | grep -q '{{' || return 1
  echo "$frame" | awk '{ printf "%d %d\n", $1 + $3 / 2, $2 + $4 / 2 }'
}
# open_images: opens the Desktop tool on its Images capsule; prints the first card's spot below
# its action row.
open_images() {
  local mark spot x y
  mark=$(lines)
  xdotool key super+alt+7
  # A run on two busy cores, beside the other cases, missed this opening within ten seconds.
  spot=$(wait_until 20 settled_since "$mark" desktop.capsule.images | tail -n1)
  [ -n "$spot" ] || return 1
  read -r x y <<<"$spot"
  mark=$(lines)
  xdotool mousemove "$x" "$y" click 1
  spot=$(wait_until 20 settled_since "$mark" desktop.card.0 | tail -n1)
  [ -n "$spot" ] || return 1
  read -r x y <<<"$spot"
  echo "$x $((y + 30))"
}
# drag_card_to X Y [END]: drags the first image card (at $spot), motion by motion as a hand
# does, to X Y; END is "drop" (let go there, the default) or "escape" (press Escape there, then
# let go).
drag_card_to() {
  local x y i mark
  read -r x y <<<"$spot"
  mark=$(lines)
  xdotool mousemove "$x" "$y" mousedown 1
  for i in 1 2 3 4 5; do xdotool mousemove_relative -- 0 2; done
  since "$mark" "FLOATDIAG desktop.drag started" 10 || { xdotool mouseup 1; return 1; }
  for i in $(seq 1 12); do
    xdotool mousemove $((x + ($1 - x) * i / 12)) $((y + 10 + ($2 - y - 10) * i / 12))
    sleep 0.05
  done
  sleep 0.5
  [ "${3:-drop}" = escape ] && xdotool key Escape
  xdotool mouseup 1
  since "$mark" "FLOATDIAG desktop.drag ended" 10
}

spot=$(open_images)
check "the Desktop tool shows its image card" [ -n "$spot" ]
check "a card dragged into the file manager's window" drag_card_to 300 650
check "the file manager copies the file" wait_until 10 test -s "$HOME/Documents/photo.png"
# Another program's file dropped on the dock becomes a card, which is dragged on.
fixture="$scratch/dock note.txt"
printf 'Kept on the dock\n' >"$fixture"
"$source_app" "$fixture" >"$scratch/source" 2>/dev/null &
pids+=($!)
check "the drag source is mapped" wait_for "$scratch/source" READY 20
wait_until 10 viewable_window "Drag Source"
xdotool search --name '^Drag Source$' windowmove 700 300 >/dev/null
sleep 0.5
read -r sx sy <<<"$(window_point "Drag Source" 120 80)"
mark=$(lines)
xdotool mousemove "$sx" "$sy" mousedown 1
glide $((sx + 40)) $((sy + 10))
check "another program's drag pops the dock up" since "$mark" "drag started: showing Kavo Dock" 10
wait_until 10 holds_still "Kavo Dock"
read -r cx cy <<<"$(dock_zone)"
glide "$cx" "$cy"
since "$mark" "drop area: drag entered" 10
mark=$(lines)
xdotool mouseup 1
check "its drop on the dock gives a card" since "$mark" "FLOATDIAG testframe dock.card.0 {{" 10
sleep 1
# drag_dock_card X Y [END]: the dock card dragged to X Y; END as for drag_card_to.
drag_dock_card() {
  local kx ky mark
  read -r kx ky <<<"$(test_frame_centre dock.card.0 "$scratch/err")"
  mark=$(lines)
  xdotool mousemove "$kx" "$ky" mousedown 1
  glide $((kx - 20)) $((ky + 20))
  since "$mark" "FLOATDIAG dock.drag started" 10 || { xdotool mouseup 1; return 1; }
  glide "$1" "$2"
  sleep 0.5
  [ "${3:-drop}" = escape ] && xdotool key Escape
  xdotool mouseup 1
  since "$mark" "FLOATDIAG dock.drag ended" 10
}
check "a dock card's drag cancelled with Escape ends" drag_dock_card 300 650 escape
check "and takes nothing" wait_for "$scratch/err" "FLOATDIAG dock.drag ended action=none" 5
check "the dock card dragged into the file manager's window" drag_dock_card 300 650
check "the file manager copies the dock's file" wait_until 10 test -s "$HOME/Documents/dock note.txt"

# Copies in another program, each recorded; quick paste 1 pastes the one before it.
newest_pasted() { [ "$(tail -n1 "$scratch/target")" = "TEXT $1" ]; }
activate_target
printf 'after the drags 0' | xclip -selection clipboard
check "the first copy after the drags is recorded" wait_until 10 has_rows 1
recorded=0
pasted=0
for i in $(seq 1 10); do
  printf 'after the drags %s' "$i" | xclip -selection clipboard
  wait_until 10 has_rows $((i + 1)) && recorded=$((recorded + 1))
  activate_target
  # The text window starts empty each time: select all, then the paste replaces it.
  xdotool key ctrl+a
  xdotool key super+alt+shift+1
  wait_until 10 newest_pasted "after the drags $((i - 1))" && pasted=$((pasted + 1))
  wait_until 5 clipboard_holds "after the drags $i"
done
echo "copies recorded: $recorded of 10; quick pastes right: $pasted of 10"
check "every copy after the drags is recorded" [ "$recorded" = 10 ]
check "every quick paste after the drags pastes the second newest copy" [ "$pasted" = 10 ]
check "the app never fails to own the clipboard" bash -c "! grep -q 'Cannot set X11 selection owner' '$scratch/err'"
finish
