#!/usr/bin/env bash
# Two machines keeping one list of clocks through a shared sync folder: two real runs of the
# check executable, each with its own home, XDG folders, temporary and data folders, the
# second in a namespace of its own with another host name. B starts fresh; A holds three
# cities, then comes back with a fourth and a later stamp; each time B's own file takes A's
# list within two polls.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"

cloud="$scratch/cloud"
folder="$cloud/iCloud.com.varnoli.tolvane/Documents/WorldClockSync"
host_b=tolvane-peer-b
host_a=$(hostname)
if [ "$host_a" = "$host_b" ]; then host_b=tolvane-peer-c; fi

# device NAME: a world of its own, with sync on and every tool that would reach the network off.
device() {
  local d="$scratch/$1"
  mkdir -p "$d/home" "$d/config/Tolvane" "$d/data" "$d/cache" "$d/state" "$d/tmp" "$d/run" "$d/verify"
  chmod 700 "$d/run"
  printf '%s' '{"tolvane.sync.enabled":true,"currency.enabled":false,"weather.enabled":false,"clipboard.enabled":false}' \
    >"$d/config/Tolvane/com.varnoli.check.json"
}

# start NAME [HOST]: runs the device in the background (in its own UTS namespace with HOST).
start() {
  local d="$scratch/$1"
  local world=(env HOME="$d/home" XDG_CONFIG_HOME="$d/config" XDG_DATA_HOME="$d/data"
    XDG_CACHE_HOME="$d/cache" XDG_STATE_HOME="$d/state" XDG_RUNTIME_DIR="$d/run" TMPDIR="$d/tmp"
    TOLVANE_VERIFY_DATA_DIR="$d/verify" TOLVANE_CLOUD_ROOT="$cloud"
    QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$bin/tolvane-check")
  if [ $# -ge 2 ]; then
    unshare --uts --map-root-user sh -c 'hostname "$0" && exec "$@"' "$2" "${world[@]}" \
      >"$d/out" 2>&1 &
  else
    "${world[@]}" >"$d/out" 2>&1 &
  fi
  last_pid=$!
  pids+=($last_pid)
}

# zones FILE: the file's zone identifiers in order, then its stamp.
zones() {
  [ -f "$1" ] || return 0
  grep -o '"timeZoneIdentifier":"[^"]*"' "$1" | sed 's/.*:"\(.*\)"/\1/' | tr '\n' ' '
  grep -o '"\(zonesUpdatedAt\|updatedAt\)":[-0-9.e+]*' "$1" | sed 's/.*://'
}

# holds FILE EXPECTED [SECONDS]: FILE comes to hold EXPECTED within the time.
holds() {
  local deadline=$((SECONDS + ${3:-12}))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(zones "$1")" = "$2" ] && return 0
    sleep 0.2
  done
  echo "  $1 holds: $(zones "$1")"
  return 1
}

device A
device B
three='{"timeZoneIdentifier":"Asia/Tokyo","label":"Tokyo"},{"timeZoneIdentifier":"Europe/Oslo","label":"Oslo"},{"timeZoneIdentifier":"America/Lima","label":"Lima"}'
echo "{\"zones\":[$three],\"zonesUpdatedAt\":800000000}" >"$scratch/A/verify/WorldClock.json"
expected_three="Asia/Tokyo Europe/Oslo America/Lima 800000000"

start A
pid_a=$last_pid
check "A publishes its own list" holds "$folder/$host_a.json" "$expected_three" 20
start B "$host_b"
# B's first poll runs once it has started; two polls are 10 s.
check "B takes A's three cities" holds "$scratch/B/verify/WorldClock.json" "$expected_three" 20
check "B republishes A's list and stamp" holds "$folder/$host_b.json" "$expected_three" 12
check "A keeps its own list" holds "$scratch/A/verify/WorldClock.json" "$expected_three" 1

kill "$pid_a"
wait "$pid_a" 2>/dev/null
four="$three,{\"timeZoneIdentifier\":\"Africa/Cairo\",\"label\":\"Cairo\"}"
echo "{\"zones\":[$four],\"zonesUpdatedAt\":800000600}" >"$scratch/A/verify/WorldClock.json"
expected_four="Asia/Tokyo Europe/Oslo America/Lima Africa/Cairo 800000600"
start A
check "A publishes its fourth city" holds "$folder/$host_a.json" "$expected_four" 20
check "B takes the fourth city within two polls" holds "$scratch/B/verify/WorldClock.json" "$expected_four" 12
check "B's file follows" holds "$folder/$host_b.json" "$expected_four" 12

finish
