#!/usr/bin/env bash
# The onboarding capture run in the real development build, fed through the outside capture
# tool: it refuses to start without a seeded scratch store; seeded, every picture line is
# answered with a picture and its ".alt" twin, the manifest holds one record per frame with its
# members sorted, at least 60 frames are captured and counted, and the dark pictures are darker
# than the light ones. The committed pictures hold both appearances of every recorded frame.
set -u
bin=$1
tool=$2
committed=$3
source "$(dirname "$0")/lib.sh"
export TZ=UTC

# Without APP_SEED: one FAIL line, nothing photographed.
APP_STORE="$scratch/refused/store" CFFIXED_USER_HOME="$scratch/refused/home" timeout 120 \
  "$bin/tolvane-dev" --floating-selftest --floating-selftest-only=onboardingcaptures \
  >"$scratch/refused.out" 2>"$scratch/refused.err"
code=$?
check "without APP_SEED the run refuses and ends with 1" test $code -eq 1
check "with the refusal's FAIL line and DONE" diff "$scratch/refused.out" - <<'LINES'
FLOATTEST FAIL captures need a seeded scratch store 
FLOATTEST DONE failures=1
LINES
check "and photographs nothing" test ! -e "$scratch/refused/store/onboarding-frames"

store="$scratch/seeded/store"
frames="$store/onboarding-frames"
mkdir -p "$store"
APP_SEED=1 APP_STORE="$store" CFFIXED_USER_HOME="$scratch/seeded/home" timeout 500 \
  "$bin/tolvane-dev" --floating-selftest --floating-selftest-only=onboardingcaptures \
  2>"$scratch/seeded.err" | "$tool" "$frames" >"$scratch/seeded.out"
code=${PIPESTATUS[0]}
grep -E 'FLOATTEST (FAIL|PASS)' "$scratch/seeded.out"
check "the seeded run ends with 0" test $code -eq 0
n=$(sed -n 's/^FLOATTEST PASS captured \([0-9]*\) frames$/\1/p' "$scratch/seeded.out")
check "it passes its frame count, at least 60 (${n:-none})" test "${n:-0}" -ge 60
check "the capture pass counts as many" grep -qx "ONBOARDINGCAPTURE DONE ${n:-x}" "$scratch/seeded.out"
lines=$(grep -c '^ONBOARDINGCAPTURE [a-z0-9.-]* ' "$scratch/seeded.out")
check "every picture line has two of each capture ($lines lines)" test "$lines" -eq $((2 * ${n:-0}))
missing=0
while read -r _ stem _; do
  [ "$stem" = DONE ] && continue
  [ -s "$frames/$stem.png" ] || { echo "missing $stem"; missing=$((missing + 1)); }
done < <(grep '^ONBOARDINGCAPTURE ' "$scratch/seeded.out")
check "every picture line is answered with its picture" test $missing -eq 0
check "the .alt twins are there" test "$(ls "$frames" | grep -c '\.alt\.png$')" -eq "${n:-x}"
check "no picture was reported missing" test "$(grep -c 'no picture came' "$scratch/seeded.err")" -eq 0
keys=$(grep -E '^    "[a-z0-9-]+": \{' "$frames/manifest.json" | sed 's/^ *"\([^"]*\)".*/\1/')
check "the manifest holds one record per frame ($(echo "$keys" | wc -l))" \
  test "$(echo "$keys" | wc -l)" -eq $((${n:-0} / 2))
check "sorted by frame name" sh -c 'echo "$1" | LC_ALL=C sort -c' _ "$keys"
check "each record with its points, rects and size in order" \
  test "$(grep -cE '^        "(points|rects|size)"' "$frames/manifest.json")" -eq $((3 * ${n:-0} / 2))
mean() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }
darker=0 total=0
for light in "$frames"/*-light.png; do
  dark=${light%-light.png}-dark.png
  [ -e "$dark" ] || continue
  total=$((total + 1))
  awk -v l="$(mean "$light")" -v d="$(mean "$dark")" 'BEGIN { exit !(d < l) }' && darker=$((darker + 1))
done
check "every dark picture is darker than its light one ($darker of $total)" \
  test "$total" -gt 0 -a "$darker" -eq "$total"
absent=0
for name in $keys; do
  for look in light dark; do
    [ -s "$committed/$name-$look.png" ] || { echo "not committed: $name-$look"; absent=$((absent + 1)); }
  done
  grep -q "^    \"$name\": {" "$committed/manifest.json" || { echo "no record: $name"; absent=$((absent + 1)); }
done
check "the committed folder holds both pictures and a record of every frame" test $absent -eq 0
finish
