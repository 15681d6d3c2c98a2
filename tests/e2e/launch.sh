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

# Inside an isolated development run every production path is refused: the runner's sandbox
# suite proves it (selfcheck-sandbox.sh).
real_home=$(getent passwd "$(id -u)" | cut -d: -f6)

# With a valid scratch store and home the development build starts and stays up.
APP_STORE="$scratch/run1/store" CFFIXED_USER_HOME="$scratch/run1/home" \
  "$bin/tolvane-dev" >/dev/null 2>"$scratch/dev.err" &
pids+=($!); devpid=$!
check "isolated development build finishes its launch" wait_for "$scratch/dev.err" "Snapshot.runIfRequested"
check "isolated development build keeps running" kill -0 $devpid
check "its defaults live in the scratch home" bash -c "! ls '$real_home/.config/Tolvane/com.varnoli.tolvane.floatingproto.json' 2>/dev/null"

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
check "running instance handles the reopen" wait_for "$scratch/ship.err" "navigation: show fromMenuBar=false"
check "second launch started no app of its own" bash -c "! grep -q 'StatusItems.installCore' '$scratch/second.err'"
check "running instance still runs" kill -0 $shippid

# A prototype of the shipping identity is refused before it could reach the running instance.
"$bin/tolvane" --floating-tools >/dev/null 2>"$scratch/proto.err"; code=$?
check "prototype beside a running instance refused with 2" test $code -eq 2
check "its refusal line" grep -qxF "$refusal" "$scratch/proto.err"
check "the running instance heard no reopen from it" test "$(grep -c 'navigation: show fromMenuBar=false' "$scratch/ship.err")" -eq 1
# A check run never hands over: it runs on its own and leaves the instance alone.
APP_STORE="$scratch/selftest" "$bin/tolvane" --selftest >/dev/null 2>"$scratch/selftest.err"; code=$?
check "a self-test run does not hand over" grep -qF "StatusItems.installCore" "$scratch/selftest.err"
check "the running instance heard no reopen from the self-test" test "$(grep -c 'navigation: show fromMenuBar=false' "$scratch/ship.err")" -eq 1
# A run with a runtime folder of its own never reaches the user's instance.
mkdir -p "$scratch/run2" && chmod 700 "$scratch/run2"
XDG_RUNTIME_DIR="$scratch/run2" "$bin/tolvane" >/dev/null 2>"$scratch/own.err" &
pids+=($!); ownpid=$!
check "a run with its own runtime folder starts its own app" wait_for "$scratch/own.err" "Snapshot.runIfRequested"
check "it did not reach the user's instance" test "$(grep -c 'navigation: show fromMenuBar=false' "$scratch/ship.err")" -eq 1
APP_STORE="$scratch/iso/store" XDG_RUNTIME_DIR="$scratch/run2" "$bin/tolvane-check" >/dev/null 2>"$scratch/iso.err" &
pids+=($!); isopid=$!
check "an isolated run starts on its own" wait_for "$scratch/iso.err" "Snapshot.runIfRequested"
check "the user's instance heard nothing from it" test "$(grep -c 'navigation: show fromMenuBar=false' "$scratch/ship.err")" -eq 1
kill -TERM $ownpid $isopid

# A termination request quits through the app's own quit steps.
kill -TERM $shippid
wait $shippid; code=$?
check "SIGTERM quits with status 0" test $code -eq 0
check "SIGTERM runs the quit steps" grep -qF "LiveShelf.stop" "$scratch/ship.err"

finish
