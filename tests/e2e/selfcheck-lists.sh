#!/usr/bin/env bash
# The clipboard and Kavo List suite in the real development build: every check passes under
# its name, in order, with its captures; a history expected in another order fails its check
# and the run.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
export TZ=UTC

suite_run lists lists; code=$?
check "the suite ends with status 0" test $code -eq 0
suite_passes_as_named lists "$(dirname "$0")/selfcheck/lists.names"
check "it marks its captures" \
  test "$(sed -n 's/^FLOATTEST SHOT //p' "$scratch/lists.out" | tr '\n' ' ')" = \
  "clipboard-dark clipboard-light clipboard-gifs kavolist-dark kavolist-light clipboard-below-menu-bar "
check "it reports the large history" grep -q '^FLOATTEST INFO large: clipboard 100 entries, kavo list 303 items, opened in ' "$scratch/lists.out"

suite_broken lists-broken lists \
  'FLOATTEST FAIL clipboard history newest first (GIF, image, rich text, long, plain) ["gif", "image", "richText", "text", "text"]'

finish
