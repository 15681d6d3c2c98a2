#!/usr/bin/env bash
# The UI self-check runner's full run in the real development build, its converter fed by a
# loopback rate service, its timer's notices taken by a recording server: its header and
# isolation check, every suite built, every check passing with the PASS names
# of selfcheck/full.names in order (the calculator block's among them), then DONE 0; and no
# scratch defaults file is left behind.
set -u
bin=$1
server=$2
notifier=$3
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
source "$(dirname "$0")/selfcheck/services.sh"
# The weather and calendar suite makes its 00:30 paging checks only from 2:00 on, and a run
# over midnight would change its days: near midnight UTC it runs on India's clock (no summer
# time, and no default World Clock city).
case $(date -u +%H) in 23|00|01|02) export TZ=Asia/Kolkata ;; *) export TZ=UTC ;; esac

start_rates "$server"
check "the notification server is on the bus" start_notices "$notifier"
# One city: a strip of four is wider than the room between two calculators with their tape
# at the top corners of a 1440-wide screen, which the tape checks keep the strip out of.
one_city full
horizontal_navigation full
# The Shelf suite's sandbox check reads a production organizer file in the user's real home:
# nss_wrapper makes a scratch folder that home, so the run never reads the real one.
real="$scratch/realhome"
mkdir -p "$real/.local/share/Tolvane"
echo '{"items": []}' >"$real/.local/share/Tolvane/Organizer.json"
cp "$real/.local/share/Tolvane/Organizer.json" "$scratch/production.json"
user_database "$real"
as_user_database suite_run full "" 2400; code=$?
check "the real home's organizer file is as it was" \
  cmp "$scratch/production.json" "$real/.local/share/Tolvane/Organizer.json"
keep full
check "the full run ends with status 0" test $code -eq 0
check "its first line counts the screens" grep -q '^FLOATTEST INFO screens=1 \["' "$scratch/full.out"
check "its second names the identity and the store" \
  test "$(sed -n 2p "$scratch/full.out")" = "FLOATTEST INFO bundle=com.varnoli.tolvane.floatingproto store=$scratch/full/store"
check "the run is isolated" \
  test "$(sed -n 3p "$scratch/full.out")" = "FLOATTEST PASS running isolated (own bundle ID + scratch store)"
check "every suite of the full run is built" \
  test "$(grep -c ' not built yet$' "$scratch/full.out")" -eq 0
check "the calculator block marks its 14 captures" \
  test "$(sed '/^FLOATTEST PASS Last Position reopens/q' "$scratch/full.out" | grep -c '^FLOATTEST SHOT ')" -eq 14
check "the clipboard and Kavo List suite passes every check of its own key, in order" \
  diff <(sed -n 's/^FLOATTEST PASS //p' "$scratch/full.out" | grep -Fx -f "$(dirname "$0")/selfcheck/lists.names") \
  "$(dirname "$0")/selfcheck/lists.names"
check "the KavoLaunch suite passes every check of its own key, in order" \
  diff <(sed -n 's/^FLOATTEST PASS //p' "$scratch/full.out" | grep -Fx -f "$(dirname "$0")/selfcheck/launch.names") \
  "$(dirname "$0")/selfcheck/launch.names"
check "the Kavo Dock suite passes every check of its own key, in order" \
  diff <(sed -n 's/^FLOATTEST PASS //p' "$scratch/full.out" | grep -Fx -f "$(dirname "$0")/selfcheck/dock.names") \
  "$(dirname "$0")/selfcheck/dock.names"
check "the panel rule suite ends it, every check of its own key, in order" \
  diff <(sed -n 's/^FLOATTEST PASS //p' "$scratch/full.out" | tail -n "$(wc -l <"$(dirname "$0")/selfcheck/panelrules.names")") \
  "$(dirname "$0")/selfcheck/panelrules.names"
# The Desktop suite's checks that carry a measured number are matched by their pattern.
measured='^FLOATTEST PASS (previews come from Quick Look \([1-9][0-9]* requested\)|indexed in [0-9]+\.[0-9]{2} s|only on-screen previews are made \([0-9]+ of 160\))$'
check "full: the Desktop suite's measured checks pass" \
  test "$(grep -cE "$measured" "$scratch/full.out")" -eq 3
grep -vE "$measured" "$scratch/full.out" >"$scratch/full-named.out"
suite_passes_as_named full-named "$(dirname "$0")/selfcheck/full.names"
check "no scratch defaults file is left" no_scratch_defaults

finish
