#!/usr/bin/env bash
# Every check, self-check, sample-data and capture mode decides on its store before it touches
# a file. Over a planted real data folder (a store that is no database, a clipboard history, a
# settings file) each mode is started without a store, with the real folder, a folder inside
# it, the folders around it, "/" and stores reached through links: each run prints its one
# refusal line and ends with the mode's status, and the whole scratch world is the same byte
# for byte afterwards: nothing created, moved aside or written.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
out="$scratch/out"
mkdir -p "$out"
data="$HOME/.local/share/Tolvane"
mkdir -p "$data/Calendars/work" "$scratch/elsewhere"
printf 'not a database\n' >"$data/KavoList.store"
printf 'SQLite format 3\0 but cut short' >"$data/Clipboard.store"
printf '{"cards": []}\n' >"$data/Organizer.json"
echo '{"clipboard.enabled": true, "onboarding.welcome.status": "completed"}' \
  >"$HOME/.config/Tolvane/com.varnoli.check.json"
ln -s "$scratch/elsewhere" "$scratch/link"
ln -s "$data" "$scratch/intodata"

# Everything but the runs' own output: kind, mode, size and link target of each entry, then
# the content of each file.
world() {
  (cd "$scratch" && find . -path ./out -prune -o -printf '%y %m %s %p -> %l\n' | sort &&
    find . -path ./out -prune -o -type f -print0 | sort -z | xargs -0 sha256sum)
}
world >"$out/before"

stores=(- "$data" "$data/checks/store" "$HOME/.local/share" "$HOME" / "$scratch/link"
  "$scratch/link/store" "$scratch/intodata/store")
modes=(selftest paste snapshot seed dump livecheck floating repro spaces dev)

# run_mode MODE STORE: the mode with APP_STORE=STORE ("-": unset); sets code.
run_mode() {
  local exe=tolvane-check args=() env=()
  case $1 in
    selftest) args=(--selftest) ;;
    paste) args=(--paste-selftest) ;;
    snapshot) env=(APP_SNAPSHOT="$out/pictures") ;;
    seed) env=(APP_SEED=1) ;;
    dump) args=(--dump-items) ;;
    livecheck) args=(--floating-tools --shelf-livecheck) ;;
    floating) args=(--floating-selftest) ;;
    repro) args=(--floating-repro) ;;
    spaces) args=(--floating-timer-spaces) ;;
    dev) exe=tolvane-dev args=(--floating-selftest) env=(CFFIXED_USER_HOME="$scratch/devhome") ;;
  esac
  [ "$2" != - ] && env+=(APP_STORE="$2")
  env "${env[@]}" timeout 60 "$bin/$exe" "${args[@]}" >"$out/stdout" 2>"$out/stderr"
  code=$?
}
# expected MODE STORE: "<status> <prefix of the one line>", the line on standard output for the
# modes' own refusals and on standard error for the prototype and isolation refusals.
expected() {
  case $1 in
    selftest) echo "1 SELFTEST refused: " ;;
    paste) echo "1 PASTE SELFTEST refused: " ;;
    snapshot) echo "1 SNAPSHOT refused: " ;;
    seed) echo "1 APP_SEED refused: " ;;
    dump) echo "1 DUMPITEMS refused: " ;;
    livecheck | floating | repro | spaces)
      # Unset, the run is a prototype that is not isolated.
      if [ "$2" = - ]; then echo "2 Floating calculator prototype refused: "
      elif [ $1 = livecheck ]; then echo "1 LIVECHECK refused: "
      elif [ $1 = floating ]; then echo "90 FLOATTEST refused: "
      elif [ $1 = repro ]; then echo "90 REPRO refused: "
      else echo "90 TIMERSPACES refused: "; fi ;;
    dev)
      # The development build's own isolation goes first where it refuses: no store, or one
      # around the user database's home (which "/" is).
      if [ "$2" = - ]; then echo "70 Tolvane prototype isolation: refusing to run — "
      elif [ "$2" = / ]; then echo "71 Tolvane prototype isolation: refusing to run — "
      else echo "90 FLOATTEST refused: "; fi ;;
  esac
}

for mode in "${modes[@]}"; do
  for store in "${stores[@]}"; do
    read -r status prefix <<<"$(expected "$mode" "$store")"
    run_mode "$mode" "$store"
    name="$mode with APP_STORE=$store"
    check "$name: status $status" test "$code" -eq "$status"
    if [ "$status" -le 1 ] || [ "$status" -eq 90 ]; then
      lines="$out/stdout"
      check "$name: nothing on standard error" test ! -s "$out/stderr"
    else
      lines="$out/stderr"
      check "$name: nothing on standard output" test ! -s "$out/stdout"
    fi
    check "$name: one refusal line" \
      bash -c '[ "$(wc -l <"$1")" -eq 1 ] && grep -q "^$2" "$1"' _ "$lines" "$prefix"
    [ "$code" -eq "$status" ] || cat "$out/stdout" "$out/stderr"
  done
done
# The reasons say which rule refused the store.
run_mode selftest "$data/checks/store"
check "a store inside the real folder is named so" \
  grep -qxF "SELFTEST refused: APP_STORE ($data/checks/store) lies inside the real data ($data)" "$out/stdout"
run_mode selftest "$HOME"
check "a store around it is named so" grep -qF "holds the real data ($data)" "$out/stdout"
run_mode selftest "$scratch/link/store"
check "a store through a link names the link" \
  grep -qxF "SELFTEST refused: APP_STORE ($scratch/link/store) goes through a link ($scratch/link)" "$out/stdout"

world >"$out/after"
check "the scratch world is the same byte for byte" diff "$out/before" "$out/after"
check "no picture folder was made" test ! -e "$out/pictures"

finish
