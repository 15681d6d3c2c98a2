#!/usr/bin/env bash
# The Debian package as a user gets it: made from the build folder (`--target package`),
# checked by lintian, desktop-file-validate and appstreamcli, unpacked with dpkg-deb into an
# empty root and run from there in a scratch home, with nothing in its environment pointing at
# the build: the bar appears, the PDF module, a recorded keyboard sound set and the onboarding
# pictures come from the unpacked root, a PDF on the Desktop gets its thumbnail, and "Launch at
# login" writes an entry that names the unpacked program.
set -u
build=$(cd "$1" && pwd)
source "$(dirname "$0")/lib.sh"
sources=$(cd "$(dirname "$0")/../.." && pwd)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="$build/tolvane_${version}_$(dpkg --print-architecture).deb"
rm -f "$deb"
started=$SECONDS
made() { cmake --build "$build" --target package >"$scratch/package.log" 2>&1; }
check "the package target makes $(basename "$deb")" made
echo "package made in $((SECONDS - started)) s"
[ -f "$deb" ] || { tail -n 20 "$scratch/package.log"; finish; exit; }

field() { dpkg-deb -f "$deb" "$1"; }
check "the package has the project's version" test "$(field Version)" = "$version"
check "its libraries' packages are named by dpkg-shlibdeps" \
  bash -c "grep -q 'libpoppler-qt6' <<<'$(field Depends)' && grep -q 'libqt6widgets6' <<<'$(field Depends)'"
check "and what it loads by plugin besides" grep -q 'libqt6svg6' <<<"$(field Depends)"
check "a screenshot program is only recommended" grep -q 'gnome-screenshot' <<<"$(field Recommends)"
lintian --fail-on error,warning "$deb" >"$scratch/lintian" 2>&1
status=$?
sed 's/^/lintian: /' "$scratch/lintian"
check "lintian reports no error and no warning" test "$status" -eq 0

root="$scratch/root"
mkdir "$root"
check "dpkg-deb unpacks it into an empty root" dpkg-deb -x "$deb" "$root"
app_id=com.varnoli.tolvane
check "desktop-file-validate passes" desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
check "appstreamcli validate passes" \
  appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"
check "the metadata names this release" \
  grep -qF "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml"
for size in 16x16 32x32 48x48 64x64 128x128 256x256 scalable; do
  check "an icon at $size" bash -c "ls '$root/usr/share/icons/hicolor/$size/apps/$app_id.'* >/dev/null"
done
check "the manual page is there" test -s "$root/usr/share/man/man1/tolvane.1.gz"
check "the copyright file is machine-readable" \
  grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$root/usr/share/doc/tolvane/copyright"
check "the changelog is there" test -s "$root/usr/share/doc/tolvane/changelog.gz"
program="$root/usr/bin/tolvane"
check "tolvane --version tells the version" \
  test "$("$program" --version)" = "Tolvane $version ($app_id)"
check "no path of the build or the sources is in the package" \
  bash -c "! grep -rlF -e '$build' -e '$sources' '$root'"

# The run: a Desktop with a PDF, keyboard sounds on in a recorded style, a first launch (so the
# welcome opens with its pictures), and every open of a file in the root written down.
desk="$scratch/Desktop"
mkdir -p "$desk"
pdf() {
  local body="BT /F1 24 Tf 40 700 Td (Report) Tj ET"
  printf '%%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n'
  printf '2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n'
  printf '3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 420 594]/Contents 4 0 R/Resources<</Font<</F1 5 0 R>>>>>>endobj\n'
  printf '4 0 obj<</Length %d>>stream\n%s\nendstream endobj\n' "${#body}" "$body"
  printf '5 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>endobj\ntrailer<</Root 1 0 R>>\n%%%%EOF\n'
}
pdf >"$desk/Report.pdf"
printf '{"inputSounds.keyboardMode": "systemwide", "inputSounds.keyboardStyle": "laptop"}\n' \
  >"$HOME/.config/Tolvane/$app_id.json"
inotifywait -m -r -e open --format '%w%f' "$root/usr" >"$scratch/opens" 2>"$scratch/inotify" &
pids+=($!)
check "the opens in the root are watched" wait_for "$scratch/inotify" "Watches established" 20

env -u LD_LIBRARY_PATH XDG_DATA_DIRS=/usr/local/share:/usr/share FLOATING_DIAG=1 \
  TOLVANE_AUDIO=null TOLVANE_DESKTOP_DIR="$desk" \
  QT_LOGGING_RULES='com.tolvane.app.audio.info=true;com.tolvane.app.inputtap.info=true;com.tolvane.app.launch.debug=true;com.tolvane.app.shortcuts.info=true' \
  "$program" --onboarding-simulate-new-install >/dev/null 2>"$scratch/err" &
pids+=($!)
app=${pids[-1]}
err="$scratch/err"

check "the unpacked app finishes its launch" wait_for "$err" "Snapshot.runIfRequested" 60
bar=$(status_bar)
check "its bar appears" test -n "$bar"

opened() { grep -qF -- "$1" "$scratch/opens"; }
check "the welcome opens by itself" wait_for "$err" "ONBOARDING shown: Welcome Setup" 30
check "with the onboarding pictures of the root" \
  wait_until 20 opened "$root/usr/share/tolvane/Onboarding/"
check "none of them is missing" bash -c "! grep -q 'picture missing' '$err'"
# click_frame NAME: a real click in the middle of the last frame reported for NAME.
click_frame() {
  local x y
  read -r x y <<<"$(test_frame_centre "$1" "$err")"
  [ -n "${y:-}" ] && xdotool mousemove "$x" "$y" click 1
}
wait_for "$err" "FLOATDIAG testframe onboarding.skip {{" 10
click_frame onboarding.skip
check "Skip Setup closes the welcome" wait_for "$err" "FLOATDIAG testframe onboarding.root gone" 10

check "the app listens to key presses" wait_for "$err" "listening for key" 30
xdotool key a
check "a key plays the recorded laptop set" wait_for "$err" "played keyboard.laptop key" 20
check "whose clips come from the root" opened "$root/usr/share/tolvane/Sounds/laptop-"
check "no set fell back to the Original sounds" bash -c "! grep -q 'has no sounds' '$err'"

uri="file://$desk/Report.pdf"
digest=$(printf '%s' "$uri" | md5sum | cut -d' ' -f1)
thumbnail() { ls "$HOME/.cache/thumbnails/"*/"$digest.png" >/dev/null 2>&1; }
check "the Desktop shortcut registers" wait_for "$err" "desktop active" 30
xdotool key super+alt+7
check "the Desktop tool counts the PDF" wait_for "$err" "FLOATDIAG desktop.counts pdfs=1" 20
settled_frame desktop.capsule.pdfs "$err" 10 >/dev/null
click_frame desktop.capsule.pdfs
check "its PDF capsule shows the card" wait_for "$err" "FLOATDIAG testframe desktop.card.0 {{" 10
check "the PDF card gets its thumbnail" wait_until 30 thumbnail
check "drawn by the PDF module of the root" grep -qF "$root/usr/lib/tolvane/libtolvane-pdf.so" "/proc/$app/maps"
check "nothing of the build is mapped" bash -c "! grep -qF '$build' /proc/$app/maps"
# Escape closes the gallery, then the tool.
closed() { grep -qF "FLOATDIAG testframe desktop.capsules gone" "$err"; }
for _ in 1 2 3; do
  xdotool key Escape
  wait_until 3 closed && break
done
check "Escape closes the Desktop tool" closed

# "Launch at login" in the settings window (the app menu's "Settings…").
entry="$HOME/.config/autostart/tolvane.desktop"
bx=$(xwininfo -id "$bar" | awk '/Absolute upper-left X/ {print $4}')
bw=$(xwininfo -id "$bar" | awk '/Width:/ {print $2}')
# open_settings: a right click on the navigation item opens the app menu, whose first entry is
# "Settings…".
open_settings() {
  xdotool mousemove $((bx + bw - 14)) 12 click 3
  wait_until 10 viewable_window "Tolvane menu" || return 1
  xdotool key Down Return
  wait_for "$err" "FLOATDIAG testframe general.launchAtLogin {{" 10
}
shown=1
for _ in 1 2 3; do
  open_settings && { shown=0; break; }
  xdotool key Escape
done
check "the settings window shows the switch" test "$shown" -eq 0
# The General pane stands below the tool grid: scrolled to the end, the switch is in view.
settings=$(viewable_window Tolvane)
if [ -n "$settings" ]; then
  read -r wx wy ww wh <<<"$(xwininfo -id "$settings" | awk '/Absolute upper-left X/ {x = $4}
    /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')"
  xdotool mousemove $((wx + ww / 2)) $((wy + wh / 2))
  for _ in $(seq 1 20); do xdotool click 5; done
  switch=$(settled_frame general.launchAtLogin "$err" 10)
  read -r sx sy sw sh <<<"${switch:-0 0 0 0}"
  check "the switch is in view" test "$sh" -gt 0 -a $((sy + sh)) -lt $((wy + wh - 70))
  [ "$sh" -gt 0 ] && xdotool mousemove $((sx + 10)) $((sy + sh / 2)) click 1
fi
check "switching it on writes the autostart entry" wait_until 10 test -f "$entry"
check "which starts the unpacked program" grep -qxF "Exec=$program" "$entry"
check "the entry is valid" desktop-file-validate "$entry"

check "the app still runs" kill -0 "$app"
finish
