#!/usr/bin/env bash
# The Desktop suite in the real development build: a scratch folder of known files sorted into
# the five categories, newest first, followed file by file; the tool's place and layout at each
# screen edge; its cards, their actions, the preview, saved searches and Capture; a large, a
# sparse, an unreadable and a missing folder. Every check under its name, in order (the three
# that carry a measurement in their name are matched by form); PDFs written in the reverse order
# fail the newest-first check and the run.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
export TZ=UTC

measured='^FLOATTEST PASS (previews come from Quick Look \([1-9][0-9]* requested\)|indexed in [0-9]+\.[0-9]{2} s|only on-screen previews are made \([0-9]+ of 160\))$'

suite_run desktop desktop; code=$?
check "the suite ends with status 0" test $code -eq 0
check "desktop: the three measured checks pass" \
  test "$(grep -cE "$measured" "$scratch/desktop.out")" -eq 3
grep -vE "$measured" "$scratch/desktop.out" >"$scratch/desktop-named.out"
suite_passes_as_named desktop-named "$(dirname "$0")/selfcheck/desktop.names"
check "desktop: it marks each view for a picture" diff \
  <(sed -n 's/^FLOATTEST SHOT //p' "$scratch/desktop.out") - <<'SHOTS'
desktop-capsules-top
desktop-pdfs-top
desktop-images-top
desktop-movies-top
desktop-screenshots-top
desktop-documents-top
desktop-top-pdfs
desktop-top-screenshots
desktop-bottom-pdfs
desktop-bottom-screenshots
desktop-left-pdfs
desktop-left-screenshots
desktop-right-pdfs
desktop-right-screenshots
desktop-capsules-top
desktop-capsules-bottom
desktop-capsules-left
desktop-capsules-right
desktop-quicklook
desktop-large-scrolled
desktop-empty-movies
desktop-denied
SHOTS
check "desktop: the unreadable folder is readable again afterwards" \
  test "$(stat -c %a "$scratch/desktop/store/SelftestLockedDesktop")" = 755

suite_broken desktop-broken desktop \
  'FLOATTEST FAIL newest first ["Report A.pdf", "Invoice.pdf", "Menu.pdf"]'

finish
