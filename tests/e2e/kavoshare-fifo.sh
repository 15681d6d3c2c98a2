#!/usr/bin/env bash
# Kavo Share against what another computer, or a killed run, leaves in the sync folder, under
# Xvfb + openbox: a FIFO where one peer's record belongs costs that item only (the other peers'
# items are listed at the first refresh, the FIFO is told once, a later peer's item is listed
# as soon as the folder tells of it), the partial copies of a share this computer was killed in
# are gone after the launch, and SIGTERM still ends the app at once.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.kavoshare.info=true'

cloud="$scratch/cloud"
items="$cloud/iCloud.com.varnoli.tolvane/Documents/KavoShare/Items"
mkdir -p "$items" "$HOME/.config/Tolvane"
printf '%s' '{"onboarding.welcome.status":"completed","tolvane.sync.enabled":true,"currency.enabled":false,"weather.enabled":false,"clipboard.enabled":false}' \
  >"$HOME/.config/Tolvane/com.varnoli.tolvane.json"

# text_item ID ORIGIN TEXT: a finished text share of another computer.
text_item() {
  mkdir -p "$items/$1"
  printf '{"id":"%s","kind":"text","name":"Text","typeIdentifier":"public.utf8-plain-text","byteCount":%d,"text":"%s","addedAt":800000000,"origin":"%s","uploaded":true}' \
    "$1" "${#3}" "$3" "$2" >"$items/$1/item.json"
}
text_item 5C0FFEE0-0000-4000-8000-000000000001 peer-one "from the first peer"
text_item 5C0FFEE0-0000-4000-8000-000000000002 peer-two "from the second peer"
fifo_id=5C0FFEE0-0000-4000-8000-0000000000FF
mkdir "$items/$fifo_id"
mkfifo "$items/$fifo_id/item.json"

# A share of a large file this computer was killed in: its marker, its copy under the
# temporary name, and one under the name copies had before.
killed="$items/5C0FFEE0-0000-4000-8000-0000000000AA"
mkdir "$killed"
printf '%s' "$(hostname)" >"$killed/.tolvane-share-writer"
truncate -s 30M "$killed/.Movie.mov.5eed1234abcd.tmp"
printf 'part' >"$killed/.Movie.mov.sharing"
# Another computer's share in transit is left alone.
transit="$items/5C0FFEE0-0000-4000-8000-0000000000BB"
mkdir "$transit"
printf 'peer-one' >"$transit/.tolvane-share-writer"
printf 'part' >"$transit/.Movie.mov.77aa.tmp"

TOLVANE_CLOUD_ROOT="$cloud" LC_ALL=C.UTF-8 "$bin/tolvane" >/dev/null 2>"$scratch/err" &
pid=$!
pids+=($pid)
check "the first peer's item is listed" \
  wait_for "$scratch/err" "listed text “Text” from peer-one" 30
check "and the second peer's" wait_for "$scratch/err" "listed text “Text” from peer-two" 5
check "the FIFO in a peer's place is told" \
  wait_for "$scratch/err" "skipped $items/$fifo_id: the record cannot be read: it is a FIFO" 5
check "the killed share's partial copies are gone" \
  wait_until 10 bash -c "! ls -A '$killed' | grep -q -e '.tmp\$' -e '.sharing\$'"
check "the other computer's copy in transit stays" test -e "$transit/.Movie.mov.77aa.tmp"
# At rest the share lists again only when its folder tells of a change (its timer waits a
# minute): a third peer's item shows within seconds, and the listing it brings tells the FIFO
# no second time. The time is what is tested: two seconds of rest come first.
sleep 2
text_item 5C0FFEE0-0000-4000-8000-000000000003 peer-three "from the third peer"
check "a later peer's item is listed as soon as it is there" \
  wait_for "$scratch/err" "listed text “Text” from peer-three" 5
sleep 1 # the time is what is tested: a second telling would have come by now
check "the FIFO was told once" test "$(grep -c "skipped .*$fifo_id" "$scratch/err")" -eq 1
check "the FIFO is still there, untouched" test -p "$items/$fifo_id/item.json"
check "the app still runs" kill -0 "$pid"

# SIGTERM: the app is gone within two seconds (a watchdog ends it otherwise).
( sleep 10; kill -9 "$pid" 2>/dev/null ) &
watchdog=$!
started=$(date +%s%N)
kill -TERM "$pid"
wait "$pid" 2>/dev/null
status=$?
elapsed=$((($(date +%s%N) - started) / 1000000))
kill "$watchdog" 2>/dev/null
echo "quit took ${elapsed} ms, status $status"
check "SIGTERM ends the app within two seconds" test "$elapsed" -lt 2000
check "with status 0" test "$status" -eq 0

finish
