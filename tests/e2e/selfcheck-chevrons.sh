#!/usr/bin/env bash
# The Desktop strip paging suite in the real development build, by one of its keys: "chevrons"
# (and a run whose fixture writes 39 pictures, which fails the count and the run),
# "quicklook-chevrons" (after a visit to the preview) or "desktop-then-chevrons" (after the
# Desktop suite). Every check under its name, in order, at each screen edge.
set -u
bin=$1
key=$2
here=$(dirname "$0")
source "$here/lib.sh"
source "$here/selfcheck/suite.sh"
export TZ=UTC

measured='^FLOATTEST PASS (previews come from Quick Look \([1-9][0-9]* requested\)|indexed in [0-9]+\.[0-9]{2} s|only on-screen previews are made \([0-9]+ of 160\))$'
names=$here/selfcheck/chevrons.names
# A file, not a process substitution: the names are read again once the run has ended.
if [ "$key" = desktop-then-chevrons ]; then
  names=$scratch/desktop-then-chevrons.names
  cat "$here/selfcheck/desktop.names" "$here/selfcheck/chevrons.names" >"$names"
fi

# The preview visit needs a strip folder to look into: one left by an earlier run.
if [ "$key" = quicklook-chevrons ]; then
  mkdir -p "$scratch/run/store/SelftestChevronDesktop"
  for i in $(seq -w 0 39); do
    convert -size 160x100 xc:teal "$scratch/run/store/SelftestChevronDesktop/Picture $i.png"
  done
fi

suite_run run "$key" 400; code=$?
check "$key: the run ends with status 0" test $code -eq 0
grep -vE "$measured" "$scratch/run.out" >"$scratch/named.out"
suite_passes_as_named named "$names"
check "$key: it marks each edge's strip for a picture" \
  diff <(sed -n 's/^FLOATTEST SHOT \(desktop-chevrons-.*\)$/\1/p' "$scratch/run.out") - <<'SHOTS'
desktop-chevrons-top
desktop-chevrons-bottom
desktop-chevrons-left
desktop-chevrons-right
SHOTS
check "$key: the fixture folder is kept for the next run" \
  test "$(ls -A "$scratch/run/store/SelftestChevronDesktop" | wc -l)" -eq 40

if [ "$key" = chevrons ]; then
  suite_broken broken chevrons 'FLOATTEST FAIL 40 images to page through '
fi

finish
