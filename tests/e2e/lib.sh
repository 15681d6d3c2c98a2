# Helpers for the e2e scripts: a scratch world per script, checks that count, a summary line.
passed=0
failed=0
scratch=$(mktemp -d /tmp/tolvane-e2e.XXXXXX)
export HOME="$scratch/home" TMPDIR="$scratch" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset APP_STORE CFFIXED_USER_HOME TOLVANE_VERIFY_DATA_DIR QT_QPA_PLATFORM

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

check() { # check NAME CONDITION-COMMAND...
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); echo "PASS $name"
  else failed=$((failed + 1)); echo "FAIL $name"; fi
}

# wait_for FILE TEXT [SECONDS]: true once FILE holds TEXT.
wait_for() {
  local deadline=$((SECONDS + ${3:-20}))
  while [ $SECONDS -lt $deadline ]; do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
