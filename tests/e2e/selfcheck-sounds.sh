#!/usr/bin/env bash
# The input sound suite in the real development build, while another program's text window has
# the keyboard: every check passes under its name, in order; its real key press (F19, typed on
# the display) reaches that window both times, once heard and once under secure input; the
# user's sound settings are as they were and no scratch settings suite is left behind; a run
# expecting other recorded styles fails that check and the run.
set -u
bin=$1
target=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
export TZ=UTC

# The server's default layout leaves the F19 key (evdev 189) without a name; give it its own,
# as a keyboard with that key has.
check "the F19 key is named F19" xmodmap -e "keycode 197 = F19"
start_paste_target "$target"
# The user's own sound settings, which the suite changes and puts back.
defaults="$scratch/sounds/home/.config/Tolvane/com.varnoli.tolvane.floatingproto.json"
mkdir -p "$(dirname "$defaults")"
user='{"inputSounds.keyboardMode": "tolvaneOnly", "inputSounds.mouseMode": "systemwide",
 "inputSounds.volume": 0.7, "inputSounds.keyboardStyle": "laptop",
 "inputSounds.mouseStyle": "classic", "inputSounds.keyboardLastOnMode": "tolvaneOnly"}'
echo "$user" >"$defaults"
# The "inputSounds." keys of a JSON object, sorted, one line.
sounds_settings() {
  python3 -c 'import json, sys
d = json.load(sys.stdin)
print(json.dumps({k: v for k, v in d.items() if k.startswith("inputSounds.")}, sort_keys=True))'
}
expected=$(echo "$user" | sounds_settings)
suite_run sounds sounds; code=$?
check "the suite ends with status 0" test $code -eq 0
suite_passes_as_named sounds "$(dirname "$0")/selfcheck/sounds.names"
check "F19 reached the text window, both times" \
  test "$(grep -c '^KEY F19$' "$scratch/target")" -eq 2
check "the user's sound settings are as they were" \
  test "$(sounds_settings <"$defaults")" = "$expected"
check "nothing was typed into it" bash -c "! grep -q '^TEXT .' '$scratch/target'"
check "no scratch settings suite is left behind" \
  test -z "$(find "$scratch/sounds" -name 'tolvane.selftest.*')"
grep '^FLOATTEST INFO' "$scratch/sounds.out"

suite_broken sounds-broken sounds \
  'FLOATTEST FAIL recorded: both typewriters, Mechanical, Soft Mechanical, Modern Laptop '

finish
