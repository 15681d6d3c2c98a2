#!/usr/bin/env bash
# The quick paste suite in the real development build, while another program's text window
# has the keyboard: every check passes under its name, in order, the real key presses among
# them; nothing reaches that window (every paste is recorded in the app); a history expected in
# another order fails its check and the run.
set -u
bin=$1
target=$2
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/paste-target.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
export TZ=UTC

start_paste_target "$target"
suite_run quickpaste quickpaste; code=$?
check "the suite ends with status 0" test $code -eq 0
suite_passes_as_named quickpaste "$(dirname "$0")/selfcheck/quickpaste.names"
check "the real key presses were made" \
  bash -c "! grep -q 'real key presses skipped' '$scratch/quickpaste.out'"
check "nothing was pasted into the other program" bash -c "! grep -q '^TEXT .' '$scratch/target'"

suite_broken quickpaste-broken quickpaste \
  'FLOATTEST FAIL history: plain, GIF, image, rich, plain (newest first) ["text", "gif", "image", "richText", "text"]'

finish
