#!/usr/bin/env bash
# The Shelf suite in the real development build, in a scratch home that nss_wrapper makes the
# user's real home, holding a production organizer file the sandbox must refuse: every check
# passes under its name, in order, the real home is left as it was and the scratch organizer
# store is put back; a tile height the Shelf does not draw fails its check and the run.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
export TZ=UTC

real="$scratch/realhome"
mkdir -p "$real/.local/share/Tolvane"
echo '{"items": [{"bundleID": "com.example.real", "title": "Real", "tier": "hidden"}]}' \
  >"$real/.local/share/Tolvane/Organizer.json"
cp "$real/.local/share/Tolvane/Organizer.json" "$scratch/production.json"
user_database "$real"
shelf_run() {
  as_user_database suite_run "$@"
}

shelf_run shelf shelf; code=$?
check "the suite ends with status 0" test $code -eq 0
suite_passes_as_named shelf "$(dirname "$0")/selfcheck/shelf.names"
check "it marks its captures" \
  test "$(sed -n 's/^FLOATTEST SHOT //p' "$scratch/shelf.out" | tr '\n' ' ')" = \
  "shelf-dark shelf-light shelf-focus shelf-over-tools shelf-many shelf-scroll shelf-pos-the-right-edge shelf-pos-the-left-edge shelf-pos-its-real-place shelf-pos-40 shelf-empty "
check "the real home's organizer file is as it was" \
  cmp "$scratch/production.json" "$real/.local/share/Tolvane/Organizer.json"
check "and nothing else was written there" \
  test "$(find "$real" -type f | wc -l)" -eq 1
check "no made-up app is left in the scratch organizer store" \
  bash -c "! grep -qs 'tolvane-fixture' '$scratch/shelf/store/Organizer.json'"

TOLVANE_SELFCHECK_FIXTURES="$(dirname "$0")/selfcheck/broken.json" shelf_run shelf-broken shelf
code=$?
check "shelf-broken: the broken fixture is caught" \
  grep -qxF -- 'FLOATTEST FAIL all icons full size (44 pt) ' "$scratch/shelf-broken.out"
check "shelf-broken: and the run ends with status 1" test $code -eq 1

finish
