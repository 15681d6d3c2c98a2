#!/usr/bin/env bash
# The onboarding suite in the real development build, in a scratch home that nss_wrapper makes
# the user's real home and where the welcome setup has not been seen: every check passes under
# its name, in order, the window's renders land in the scratch store, the onboarding state the
# run found is put back, and a scene title the script does not have fails its check and the run.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
export TZ=UTC LANG=en_US.UTF-8

real="$scratch/realhome"
mkdir -p "$real/.local/share/Tolvane"
user_database "$real"
onboarding_run() {
  # The harness marks the welcome seen; this suite starts from a home where it is not.
  rm -rf "$scratch/$1/home/.config/Tolvane" "$scratch/$1/store/Home/.config/Tolvane"
  as_user_database suite_run "$@"
}

onboarding_run onboarding onboarding 400; code=$?
check "the suite ends with status 0" test $code -eq 0
# The count of demonstration steps is part of its check's name; the names file writes it as N.
sed -E 's/^(FLOATTEST PASS demonstrations animate \()[0-9]+( steps in 5 s\))$/\1N\2/' \
  "$scratch/onboarding.out" >"$scratch/onboarding-named.out"
suite_passes_as_named onboarding-named "$(dirname "$0")/selfcheck/onboarding.names"
check "it marks its captures" \
  test "$(sed -n 's/^FLOATTEST SHOT //p' "$scratch/onboarding.out" | tr '\n' ' ')" = \
  "onboarding-welcome-light onboarding-welcome-dark onboarding-permissions onboarding-sync onboarding-tour-clipboard-light onboarding-tour-clipboard-dark onboarding-tour-0 onboarding-tour-1 onboarding-tour-2 onboarding-tour-3 onboarding-tour-10 onboarding-tour-12 onboarding-reduce-motion onboarding-small-tour onboarding-small-welcome "
check "it says what the permissions are here" \
  grep -q '^FLOATTEST INFO permissions on this Mac: accessibility=granted ' "$scratch/onboarding.out"
renders="$scratch/onboarding/store/onboarding-renders"
missing=0
for name in onboarding-welcome-light onboarding-welcome-dark onboarding-menubar \
  onboarding-permissions onboarding-sync onboarding-getstarted \
  onboarding-desktop-{desktop,nav-main,clipboard-all,calc-tape,wc-day}-{light,dark} \
  onboarding-tour-clipboard-{light,dark} onboarding-tour-{0..12} onboarding-reduce-motion \
  onboarding-small-tour onboarding-small-welcome; do
  [ -s "$renders/$name.png" ] || { echo "missing $name"; missing=$((missing + 1)); }
done
check "every capture and demo is rendered into the scratch store" test $missing -eq 0
check "the scratch domains are gone" \
  bash -c "! ls '$scratch/onboarding/home/.config/Tolvane' '$scratch/onboarding/store' 2>/dev/null | grep -q 'selftest.onboarding'"
status=$(grep -rhoE '"onboarding.welcome.status": *"[a-zA-Z]+"' \
  "$scratch/onboarding/home/.config/Tolvane" "$scratch/onboarding/store" 2>/dev/null | head -n1)
check "the welcome it found unseen is unseen again ($status)" \
  bash -c "grep -q '\"notSeen\"' <<<'$status'"
check "the real home is untouched" test -z "$(ls -A "$real/.local/share/Tolvane")"

as_user_database suite_broken onboarding-broken onboarding \
  'FLOATTEST FAIL the five scenes of the script, in order '

finish
