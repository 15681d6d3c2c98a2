#!/usr/bin/env bash
# Run kinds, refusals, isolation and reopen of the real executables.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
refusal='Floating calculator prototype refused: run it with its own bundle ID and APP_STORE set to a scratch directory, never as com.varnoli.tolvane.'
prefix='Tolvane prototype isolation: refusing to run — '
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true'

# The shipping identity never runs a prototype, with or without a scratch store.
"$bin/tolvane" --floating-tools 2>"$scratch/err1" >/dev/null; code=$?
check "shipping prototype refused with 2" test $code -eq 2
check "shipping prototype refusal text" test "$(grep -v '^com.tolvane\|^QStandardPaths' "$scratch/err1")" = "$refusal"
APP_STORE="$scratch/store0" "$bin/tolvane" --floating-tools 2>"$scratch/err2" >/dev/null; code=$?
check "shipping prototype refused with 2 under APP_STORE" test $code -eq 2
check "refusal text under APP_STORE" grep -qxF "$refusal" "$scratch/err2"

# A development build refuses to run without its own store.
"$bin/tolvane-dev" 2>"$scratch/err3" >/dev/null; code=$?
check "development build without APP_STORE exits 70" test $code -eq 70
check "development refusal names the reason" grep -qF "${prefix}started without APP_STORE" "$scratch/err3"
APP_STORE="$scratch/s/store" "$bin/tolvane-dev" 2>"$scratch/err4" >/dev/null; code=$?
check "development build without its home exits 72" test $code -eq 72
APP_STORE="$scratch/s/store" CFFIXED_USER_HOME="$(getent passwd "$(id -u)" | cut -d: -f6)/" "$bin/tolvane-dev" 2>/dev/null >/dev/null; code=$?
check "development build in the real home exits 73" test $code -eq 73

# Inside an isolated development run every production path is refused. Make one exist for
# the run (and remove only what this script made).
real_home=$(getent passwd "$(id -u)" | cut -d: -f6)
made_cache=""
if [ ! -e "$real_home/.cache/Tolvane" ]; then
  mkdir -p "$real_home/.cache/Tolvane" && echo probe > "$real_home/.cache/Tolvane/probe" && made_cache=1
fi
APP_STORE="$scratch/dev/store" CFFIXED_USER_HOME="$scratch/dev/home" \
  "$bin/tolvane-dev" --floating-selftest >"$scratch/audit" 2>"$scratch/audit.err"; code=$?
[ -n "$made_cache" ] && rm -rf "$real_home/.cache/Tolvane"
check "isolated development run audits clean" test $code -eq 0
check "sandbox enforced" grep -qx 'PASS sandbox enforced' "$scratch/audit"
if [ -n "$made_cache" ]; then
  check "existing production folder refused" grep -qx "PASS sandbox $real_home/.cache/Tolvane refused" "$scratch/audit"
fi
check "no production path accessible" bash -c "! grep -q '^FAIL' '$scratch/audit'"

# With a valid scratch store and home the development build starts and stays up.
APP_STORE="$scratch/run1/store" CFFIXED_USER_HOME="$scratch/run1/home" \
  "$bin/tolvane-dev" >/dev/null 2>"$scratch/dev.err" &
pids+=($!); devpid=$!
check "isolated development build finishes its launch" wait_for "$scratch/dev.err" "Snapshot.runIfRequested"
check "isolated development build keeps running" kill -0 $devpid
check "its defaults live in the scratch home" bash -c "! ls '$real_home/.config/Tolvane/com.varnoli.tolvane.dev.json' 2>/dev/null"

# A test identity with a scratch store runs as an ordinary app with its store and sync folder
# inside the scratch folder.
APP_STORE="$scratch/check/store" "$bin/tolvane-check" >/dev/null 2>"$scratch/check.err" &
pids+=($!); checkpid=$!
check "test identity finishes its launch" wait_for "$scratch/check.err" "Snapshot.runIfRequested"
check "test identity keeps running" kill -0 $checkpid
check "test identity builds its models" grep -qF "AppModel.init" "$scratch/check.err"
check "test identity starts no sync" bash -c "! grep -qF 'KavoListSync.startSync' '$scratch/check.err'"

# A second launch of a running shipping instance reopens it and exits 0.
"$bin/tolvane" >/dev/null 2>"$scratch/ship.err" &
pids+=($!); shippid=$!
check "shipping instance launches" wait_for "$scratch/ship.err" "Snapshot.runIfRequested"
"$bin/tolvane" >/dev/null 2>"$scratch/second.err"; code=$?
check "second launch exits 0" test $code -eq 0
check "running instance handles the reopen" wait_for "$scratch/ship.err" "CapsuleNavigation.show(fromMenuBar: false)"
check "second launch started no app of its own" bash -c "! grep -q 'StatusItems.installCore' '$scratch/second.err'"
check "running instance still runs" kill -0 $shippid

finish
