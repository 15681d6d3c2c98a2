#!/usr/bin/env bash
# The sample data and the screenshot mode of the real app in one scratch store: the seeded
# store holds 11 clips (5 pinned) and 4 snippets and a second seeding adds none; every page is
# pictured in both looks as a decodable, window-sized, non-blank PNG with its layout beside it,
# the settings sweep makes 36 pictures (the dark ones dark) and the run ends with its done line
# and status 0; a page list picks pages in the mode's own order; a real click on the
# clipboard's menu-bar icon shows the seeded clips.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export TZ=UTC
store="$scratch/store"
pics="$scratch/pictures"

APP_SEED=1 APP_STORE="$store" APP_SNAPSHOT="$pics" timeout 240 "$bin/tolvane-check" \
  >"$scratch/snap.out" 2>"$scratch/snap.err"; code=$?
check "the screenshot run quits by itself with status 0" test $code -eq 0
check "its last line is the done line" test "$(tail -n1 "$scratch/snap.out")" = "SNAPSHOT done $pics"
check "no capture failed" bash -c "! grep -q '^SNAPSHOT failed' '$scratch/snap.out'"

clips() { sqlite3 "file:$store/Clipboard.store?mode=ro" "$1"; }
check "the seeded store holds 11 clips" test "$(clips 'SELECT COUNT(*) FROM clip_items')" -eq 11
check "5 of them pinned" test "$(clips 'SELECT COUNT(*) FROM clip_items WHERE is_starred')" -eq 5
check "and 4 snippets" \
  test "$(sqlite3 "file:$store/KavoList.store?mode=ro" 'SELECT COUNT(*) FROM kavo_items')" -eq 4

# A picture counts when it decodes, has the size its layout file gives the window and shows
# more than one colour.
picture_ok() {
  local png=$1 layout=${1%.png}-layout.json w h colours
  [ -s "$png" ] && [ -s "$layout" ] || return 1
  read -r w h colours <<<"$(identify -format '%w %h %k' "$png" 2>/dev/null)" || return 1
  [ "${colours:-0}" -gt 1 ] || return 1
  python3 - "$layout" "$w" "$h" <<'PY' || return 1
import json, sys
window = json.load(open(sys.argv[1]))["window"]
sys.exit(0 if (window["width"], window["height"]) == (int(sys.argv[2]), int(sys.argv[3])) else 1)
PY
}
for page in clipboard-all clipboard-pinned clipboard-locked kavodock calendar timer currency \
  worldclock calculator calculator-convert hidden; do
  for look in light dark; do
    check "$page in $look is pictured" grep -qx "SNAPSHOT $pics/$page-$look.png" "$scratch/snap.out"
    check "$page-$look.png is a window-sized picture with its layout" picture_ok "$pics/$page-$look.png"
  done
done
check "the settings sweep makes 36 pictures" \
  test "$(grep -c "^SNAPSHOT $pics/settings-" "$scratch/snap.out")" -eq 36
check "each of them is a picture" \
  bash -c "for f in '$pics'/settings-*.png; do identify \"\$f\" >/dev/null 2>&1 || exit 1; done"
# The settings window is an ordinary window, not a floating panel: it must take the dark look
# from the mode too, not keep the toolkit's light one.
brightness() { identify -format '%[fx:mean]' "$1" 2>/dev/null; }
darker() { python3 -c "import sys; sys.exit(0 if float('$1') + 0.2 < float('$2') else 1)"; }
for tab in general appearance; do
  check "the settings $tab page is darker in the dark look" \
    darker "$(brightness "$pics/settings-$tab-dark.png")" "$(brightness "$pics/settings-$tab-light.png")"
done
check "the sweep goes light first, general first" \
  test "$(grep -m1 "^SNAPSHOT $pics/settings-" "$scratch/snap.out")" = "SNAPSHOT $pics/settings-general-light.png"

# A second seeded run on the same store: nothing new in the stores, and only the pages named,
# in the mode's own order.
APP_SEED=1 APP_STORE="$store" APP_SNAPSHOT="$pics/two" APP_SNAPSHOT_PAGES="timer,,calendar" \
  timeout 120 "$bin/tolvane-check" >"$scratch/snap2.out" 2>/dev/null; code=$?
check "the page-list run ends with status 0" test $code -eq 0
check "it pictures calendar, then timer, then ends" diff "$scratch/snap2.out" - <<EXPECTED
SNAPSHOT $pics/two/calendar-light.png
SNAPSHOT $pics/two/calendar-dark.png
SNAPSHOT $pics/two/timer-light.png
SNAPSHOT $pics/two/timer-dark.png
SNAPSHOT done $pics/two
EXPECTED
check "a second seeding adds no clip" test "$(clips 'SELECT COUNT(*) FROM clip_items')" -eq 11
check "and no snippet" \
  test "$(sqlite3 "file:$store/KavoList.store?mode=ro" 'SELECT COUNT(*) FROM kavo_items')" -eq 4

# Only the clipboard's icon beside the Shelf's item, so the click finds it at once.
python3 - "$store/Home/.config/Tolvane/com.varnoli.check.json" <<'PY'
import json, sys
path = sys.argv[1]
values = json.load(open(path))
for tool in ["kavoList", "calendar", "timer", "currency", "calculator", "worldClock", "weather"]:
    values[tool + ".enabled"] = False
json.dump(values, open(path, "w"))
PY
APP_STORE="$store" FLOATING_DIAG=1 \
  QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true' \
  "$bin/tolvane-check" >/dev/null 2>"$scratch/app.err" &
pids+=($!)
check "the seeded app finishes its launch" wait_for "$scratch/app.err" "Snapshot.runIfRequested" 30
icon_x=$(click_module_icon clipboard "$scratch/app.err")
check "a real click reaches the clipboard's icon" test -n "$icon_x"
reported() { [ -n "$(test_frame "$1" "$scratch/app.err")" ]; }
check "its panel shows the seeded clips" wait_until 10 reported clipboard.row.10

finish
