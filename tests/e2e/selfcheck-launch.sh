#!/usr/bin/env bash
# The KavoLaunch suite in the real development build, in a scratch home that nss_wrapper makes
# the user's real home: every check passes under its name, in order, and the suite leaves the
# favourites as it found them; a path that is a program where the suite adds one that is not
# fails the adding check and the run.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
export TZ=UTC LANG=en_US.UTF-8

# The user database of this run names a scratch folder holding a Tolvane data folder as the
# user's home, so no run touches the real one.
real="$scratch/realhome"
mkdir -p "$real/.local/share/Tolvane"
user_database "$real"
launch_run() {
  as_user_database suite_run "$@"
}

launch_run launch launch; code=$?
check "the suite ends with status 0" test $code -eq 0
suite_passes_as_named launch "$(dirname "$0")/selfcheck/launch.names"
check "it marks its captures" \
  test "$(sed -n 's/^FLOATTEST SHOT //p' "$scratch/launch.out" | tr '\n' ' ')" = \
  "launch-capsules-top launch-apps-top launch-files-top launch-downloads-pdfs launch-downloads-appsInstallers launch-subfolder-top launch-denied launch-recents-top launch-recents-screenshots launch-recents-empty-range launch-top-apps launch-top-files launch-bottom-apps launch-bottom-files launch-left-apps launch-left-files launch-right-apps launch-right-files launch-apps-empty launch-recents-empty "
check "the fixture apps are desktop entries of the scratch home" \
  test -f "$scratch/launch/home/.local/share/applications/Finder.desktop"
check "the fixture folders are in the scratch store, the zip deleted and the plan back" \
  bash -c "test -f '$scratch/launch/store/SelftestDownloads/Ticket.pdf' && ! test -e '$scratch/launch/store/SelftestDownloads/Bundle.zip' && test -f '$scratch/launch/store/SelftestProjects/Plan.txt'"
check "the real home is untouched" test -z "$(ls -A "$real/.local/share/Tolvane")"

LD_PRELOAD=libnss_wrapper.so NSS_WRAPPER_PASSWD="$scratch/passwd" NSS_WRAPPER_GROUP="$scratch/group" \
  suite_broken launch-broken launch \
  'FLOATTEST FAIL Fave Apps: apps added in order; duplicates and non-apps ignored ["Calculator", "TextEdit", "Notes", "Preview", "sh"]'

finish
