# Helpers of the suite cases (tests/e2e/selfcheck-<key>.sh), sourced after lib.sh: one isolated
# development-build run of a key in its own scratch store and home, and the comparison of its
# PASS names with the key's names file.

# suite_run NAME KEY [SECONDS]: runs "--floating-selftest-only=KEY" (no KEY: the full run);
# its output in $scratch/NAME.out, its errors in $scratch/NAME.err; gives its status.
suite_run() {
  local name=$1 key=$2 limit=${3:-300} only=()
  [ -n "$key" ] && only=(--floating-selftest-only="$key")
  mkdir -p "$scratch/$name/home"
  APP_STORE="$scratch/$name/store" CFFIXED_USER_HOME="$scratch/$name/home" \
    LC_ALL=C.UTF-8 TOLVANE_AUDIO=null timeout "$limit" \
    "$bin/tolvane-dev" --floating-selftest "${only[@]}" >"$scratch/$name.out" 2>"$scratch/$name.err"
}

# passed_names OUT: the PASS names of a run's output. One name carries the hour that 1 PM of
# the machine's zone is in Tokyo; it reads "<hour>" there, as in the names files.
passed_names() {
  sed -n 's/^FLOATTEST PASS //p' "$1" |
    sed "s/^\(a 1 PM (home) appointment is at Tokyo's \).* \(hour — the same moment, not moved\)$/\1<hour> \2/"
}

# expected_names NAMESFILE: the file's lines, where each run of lines that begin "<tool>" is
# written out once for every tool's shortcut, "<tool>" replaced by its title, in the order the
# shortcuts register (the list of tools gives them: e2e-tool-shortcut-titles).
expected_names() {
  local titles
  titles=$("$TOLVANE_TOOL_SHORTCUT_TITLES") || return 1
  awk -v titles="$titles" '
    function flush(   n, t, i, j) {
      n = split(titles, t, "\n")
      for (i = 1; i <= n; i++)
        for (j = 1; j <= count; j++)
          print t[i] substr(block[j], 7)
      count = 0
    }
    /^<tool>/ { block[++count] = $0; next }
    { if (count) flush(); print }
    END { if (count) flush() }' "$1"
}

# suite_passes_as_named NAME NAMESFILE: the run's PASS names are the file's lines (as
# expected_names writes them out), in order, with no FAIL line and the DONE line last.
suite_passes_as_named() {
  local out="$scratch/$1.out"
  grep '^FLOATTEST FAIL' "$out"
  expected_names "$2" >"$scratch/$1.expected"
  check "$1: the PASS names are the names file's, in order" \
    diff <(passed_names "$out") "$scratch/$1.expected"
  check "$1: no check fails" bash -c "! grep -q '^FLOATTEST FAIL' '$out'"
  check "$1: the DONE line ends it" test "$(tail -n1 "$out")" = "FLOATTEST DONE failures=0"
}

# suite_broken NAME KEY FAILLINE [SECONDS]: a run of KEY with the broken fixtures prints
# FAILLINE as a whole line and ends with status 1.
suite_broken() {
  local name=$1 key=$2 line=$3 limit=${4:-300} code
  TOLVANE_SELFCHECK_FIXTURES="$(dirname "${BASH_SOURCE[0]}")/broken.json" suite_run "$name" "$key" "$limit"
  code=$?
  check "$name: the broken fixture is caught" grep -qxF -- "$line" "$scratch/$name.out"
  check "$name: and the run ends with status 1" test $code -eq 1
}

# suite_run_shooting NAME KEY [SECONDS]: suite_run, while every "FLOATTEST SHOT <picture>" line
# gets a picture of the whole screen in $scratch/NAME-shots/<picture>.png (ImageMagick's
# import, within the 1.6 s the runner holds still after the line).
suite_run_shooting() {
  local out="$scratch/$1.out" shots="$scratch/$1-shots" taker code
  mkdir -p "$shots"
  : >"$out"
  (
    taken=0
    while :; do
      done=$(grep -c '^FLOATTEST DONE' "$out")
      marked=$(grep -c '^FLOATTEST SHOT ' "$out")
      if [ "$marked" -gt "$taken" ]; then
        grep '^FLOATTEST SHOT ' "$out" | sed -n "$((taken + 1)),${marked}s/^FLOATTEST SHOT //p" |
          while read -r picture; do import -window root "$shots/$picture.png"; done
        taken=$marked
      fi
      [ "$done" -gt 0 ] && break
      sleep 0.1
    done
  ) &
  taker=$!
  suite_run "$@"
  code=$?
  # The taker ends after the DONE line; a run that never printed one leaves it looking.
  wait_until 10 bash -c "! kill -0 $taker 2>/dev/null" || kill "$taker" 2>/dev/null
  wait "$taker" 2>/dev/null
  return $code
}

# user_database HOME: password and group files naming HOME as this user's home, for
# nss_wrapper (NSS_WRAPPER_PASSWD="$scratch/passwd", NSS_WRAPPER_GROUP="$scratch/group"), so
# the "real home" a suite meets is a scratch folder.
user_database() {
  printf '%s:x:%s:%s:tester:%s:/bin/sh\n' "$(id -un)" "$(id -u)" "$(id -g)" "$1" >"$scratch/passwd"
  printf '%s:x:%s:\n' "$(id -gn)" "$(id -g)" >"$scratch/group"
}

# as_user_database COMMAND...: COMMAND (a function too) with those files as the user database.
as_user_database() {
  LD_PRELOAD=libnss_wrapper.so NSS_WRAPPER_PASSWD="$scratch/passwd" \
    NSS_WRAPPER_GROUP="$scratch/group" "$@"
}
