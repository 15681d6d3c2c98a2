#!/usr/bin/env bash
# The tool built only for tests, in the app built with it (tolvane-testtool) under Xvfb +
# openbox: its shortcut, Super+Ctrl+0, registers and pressed on the X server opens its panel,
# drawn, and hides it again; its entry among the navigation's Utilities opens it too; and the
# screenshot mode pictures its settings page in both looks (TOLVANE_KEEP_PICTURES names a folder
# to keep the pictures in). The page's parts are checked in tests/TestTool.
set -u
bin=$1
app=$2
pixels=$3
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true'

mkdir -p "$scratch/store"
welcome_seen "$scratch/store/Home"
FLOATING_DIAG=1 TOLVANE_AUDIO=null APP_STORE="$scratch/store" \
  "$app" --floating-tools >"$scratch/out" 2>"$scratch/err" &
pids+=($!)
check "its shortcut registers" wait_for "$scratch/err" "testTool active" 30
check "the navigation's registers" wait_for "$scratch/err" "navigation active" 10

xdotool key super+ctrl+0
check "Super+Ctrl+0 opens the Test Tool" wait_for_window "Test Tool" 10
check "its content lays out" wait_for "$scratch/err" "FLOATDIAG testframe testTool.content {{" 10
# Without a compositor the panel takes the shape of its plate: the plate draws, title and all.
window=$(viewable_window "Test Tool")
inked=$("$pixels" "${window:-0}" "$scratch/panel.png" | awk '/^INKED/ {print $2}')
check "its panel draws (pixels off its plate's colour: ${inked:-none})" test "${inked:-0}" -gt 50
xdotool key super+ctrl+0
check "pressed again, it hides" wait_gone "Test Tool" 10

xdotool key super+shift+space
check "the navigation opens" wait_for "$scratch/err" "FLOATDIAG testframe nav.utilities {{" 10
read -r ux uy <<<"$(test_frame_centre nav.utilities "$scratch/err")"
xdotool mousemove "${ux:-0}" "${uy:-0}" click 1
check "the Utilities hold the Test Tool's entry" \
  wait_for "$scratch/err" "FLOATDIAG testframe nav.item.testTool {{" 10
read -r ex ey <<<"$(test_frame_centre nav.item.testTool "$scratch/err")"
xdotool mousemove "${ex:-0}" "${ey:-0}" click 1
check "which opens it" wait_for_window "Test Tool" 10
kill "${pids[-1]}" 2>/dev/null
wait "${pids[-1]}" 2>/dev/null

# The settings pages as the screenshot mode pictures them, the test tool's among them.
APP_STORE="$scratch/snapstore" APP_SNAPSHOT="$scratch/pictures" APP_SNAPSHOT_PAGES=settings \
  timeout 240 "$app" >"$scratch/snap.out" 2>"$scratch/snap.err"
brightness() { identify -format '%[fx:mean]' "$1" 2>/dev/null; }
for look in light dark; do
  check "its page is pictured ($look)" identify "$scratch/pictures/settings-testTool-$look.png"
done
check "the dark look's page is the darker" python3 -c "import sys; sys.exit(0 if float('$(brightness "$scratch/pictures/settings-testTool-dark.png")') + 0.2 < float('$(brightness "$scratch/pictures/settings-testTool-light.png")') else 1)"
[ -n "${TOLVANE_KEEP_PICTURES:-}" ] && cp "$scratch"/pictures/settings-testTool-*.png "$scratch/panel.png" "$TOLVANE_KEEP_PICTURES"/

finish
