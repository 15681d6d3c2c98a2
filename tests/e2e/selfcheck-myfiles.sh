#!/usr/bin/env bash
# The My Files sync suite in the real development build: this computer's published
# references, another device's entries, cloud folders going away and back, removals both
# ways, every check under its name, in order, and its scratch folder gone afterwards; a
# reference expected under another folder fails its check and the run.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
export TZ=UTC

suite_run myfiles myfiles; code=$?
check "the suite ends with status 0" test $code -eq 0
suite_passes_as_named myfiles "$(dirname "$0")/selfcheck/myfiles.names"
check "it marks its capture" grep -qx 'FLOATTEST SHOT myfiles-mac' "$scratch/myfiles.out"
check "its scratch folder is gone" bash -c "! ls -d '$scratch'/myfiles-* 2>/dev/null | grep -q ."

suite_broken myfiles-broken myfiles \
  'FLOATTEST FAIL the Mac publishes its iCloud Drive and Dropbox entries as references [iCloudDrive ["Projects"], fileProvider("Dropbox") ["Work", "Report.docx"]]'

finish
