#!/usr/bin/env bash
# Start-up files that are no files, and scratch stores that are no usable folders.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true'
defaults="$HOME/.config/Tolvane/com.varnoli.tolvane.json"
mkdir -p "$(dirname "$defaults")"

bar_shown() { xwininfo -root -tree 2>/dev/null | grep -qF '"Tolvane status bar"'; }
wait_bar() {
  for _ in $(seq 1 100); do bar_shown && return 0; sleep 0.1; done
  return 1
}
# Peak resident memory of a process in kB.
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }

# A defaults file replaced by a pipe or a link to /dev/zero: the launch neither hangs nor
# fills the memory. The pipe is left as it was; the link is moved aside like any file that
# does not read, and the settings are saved in a new file.
for kind in fifo zero; do
  rm -f "$defaults" "$defaults.unreadable"
  if [ $kind = fifo ]; then mkfifo "$defaults"; else ln -s /dev/zero "$defaults"; fi
  "$bin/tolvane" >/dev/null 2>"$scratch/$kind.err" &
  pid=$!; pids+=($pid)
  check "$kind defaults: the bar window shows" wait_bar
  check "$kind defaults: the launch finishes" wait_for "$scratch/$kind.err" "Snapshot.runIfRequested" 5
  kb=$(peak_kb $pid)
  echo "$kind defaults: peak ${kb} kB"
  check "$kind defaults: under 100 MB" test "${kb:-999999}" -lt 102400
  check "$kind defaults: the reason is logged" grep -qF "cannot read $defaults" "$scratch/$kind.err"
  kill $pid; wait $pid 2>/dev/null
  if [ $kind = fifo ]; then check "the pipe is left alone" test -p "$defaults"
  else
    check "the link is moved aside as it was" test -L "$defaults.unreadable"
    check "a new defaults file took its place" bash -c "test -f '$defaults' && ! test -L '$defaults'"
  fi
done
rm -f "$defaults" "$defaults.unreadable"

# An object store replaced by a pipe: the launch goes on (in memory) instead of hanging on it.
data="$HOME/.local/share/Tolvane"
mkdir -p "$data"
for store in KavoList.store Clipboard.store; do
  rm -f "$data/$store" "$data/$store-wal" "$data/$store-shm"
  mkfifo "$data/$store"
  "$bin/tolvane" >/dev/null 2>"$scratch/$store.err" &
  pid=$!; pids+=($pid)
  check "$store as a pipe: the launch finishes" wait_for "$scratch/$store.err" "Snapshot.runIfRequested" 30
  check "$store as a pipe: the reason is logged" grep -qF "$data/$store is not a regular file" "$scratch/$store.err"
  kill $pid; wait $pid 2>/dev/null
  check "$store as a pipe: the pipe is left alone" test -p "$data/$store"
  rm -f "$data/$store"
done

# A scratch store must be a usable folder; anything else is refused with one line, and
# nothing is written anywhere.
mkdir -p "$scratch/parent"
touch "$scratch/parent/file"
before=$(find / -xdev -maxdepth 1 2>/dev/null | sort | md5sum)
for store in "$scratch/parent/file" / "$(printf '%s/parent/caf\xe9' "$scratch")" relative/store; do
  APP_STORE="$store" "$bin/tolvane" >/dev/null 2>"$scratch/refused.err"; code=$?
  check "APP_STORE=$store is refused with 64" test $code -eq 64
  check "APP_STORE=$store refusal names the reason" grep -qF "Tolvane: refusing to run: APP_STORE (" "$scratch/refused.err"
done
check "nothing new beside the refused stores" test "$(ls -A "$scratch/parent")" = file
check "nothing new in /" test "$(find / -xdev -maxdepth 1 2>/dev/null | sort | md5sum)" = "$before"
check "no store was made in the relative path" test ! -e relative

finish
