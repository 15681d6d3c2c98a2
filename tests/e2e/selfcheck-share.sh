#!/usr/bin/env bash
# The Kavo Share suite in the real development build, one computer: the share pointed at a
# scratch folder that a second store reads as the other computer. Every check passes under its
# name, in order; with "--share-pictures" the two SHARECAPTURE lines are answered with pictures
# of the dock's window, light and dark; the share is stopped and its folder left empty; a
# changed shared text fails the other computer's check and the run.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/selfcheck/suite.sh"
source "$(dirname "$0")/selfcheck/services.sh"
export TZ=UTC LANG=en_US.UTF-8

# The user database of this run names a scratch folder as the user's home, so no run touches
# the real one.
real="$scratch/realhome"
mkdir -p "$real/.local/share/Tolvane"
user_database "$real"
export LD_PRELOAD=libnss_wrapper.so NSS_WRAPPER_PASSWD="$scratch/passwd" \
  NSS_WRAPPER_GROUP="$scratch/group"

# take_pictures NAME PID: while the run PID lasts, answers each "SHARECAPTURE <look> <window>"
# line of its output with a picture of that window, "$scratch/NAME-<look>.png" (the suite holds
# 1.5 s after each line).
take_pictures() {
  local out="$scratch/$1.out" look window
  while kill -0 "$2" 2>/dev/null; do
    while read -r look window; do
      [ -e "$scratch/$1-$look.png" ] || import -window "$window" "$scratch/$1-$look.png" 2>/dev/null
    done < <(sed -n 's/^SHARECAPTURE //p' "$out" 2>/dev/null)
    sleep 0.1
  done
}

# share_run NAME ARGS...: the "share" key with ARGS, as suite_run runs a key.
share_run() {
  local name=$1; shift
  mkdir -p "$scratch/$name/home"
  APP_STORE="$scratch/$name/store" CFFIXED_USER_HOME="$scratch/$name/home" \
    LC_ALL=C.UTF-8 TOLVANE_AUDIO=null timeout 300 \
    "$bin/tolvane-dev" --floating-selftest --floating-selftest-only=share "$@" \
    >"$scratch/$name.out" 2>"$scratch/$name.err"
}

share_run share --share-pictures &
run=$!
pids+=($run)
take_pictures share $run
wait $run; code=$?
keep share
check "the suite ends with status 0" test $code -eq 0
suite_passes_as_named share "$(dirname "$0")/selfcheck/share.names"
check "it marks a picture of the dock's window, light then dark" \
  test "$(sed -n 's/^SHARECAPTURE \([a-z]*\) [1-9][0-9]*$/\1/p' "$scratch/share.out" | tr '\n' ' ')" = "light dark "
for look in light dark; do
  check "the $look picture is taken" \
    bash -c "identify -format '%w' '$scratch/share-$look.png' 2>/dev/null | grep -q '^[1-9]'"
done
check "the shared folder is left without items" \
  test -z "$(ls -A "$scratch/share/store/KavoShareCloud/Items" 2>/dev/null)"
check "the dropped copies are the promised file's" \
  cmp -s "$scratch/share/store/ShareDrops/kept.numbers" "$scratch/share/store/ShareFixtures/Budget 2027.numbers"
check "the real home is untouched" test -z "$(ls -A "$real/.local/share/Tolvane")"

suite_broken share-broken share "FLOATTEST FAIL …and on the other Mac, under the original name "

finish
