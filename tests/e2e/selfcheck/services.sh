# What the placement, World Clock and Timer suite cases give the runner beside suite.sh: a
# loopback rate service named in an Info.json beside a copy of the development build (which
# `suite_run` then runs), a recording notification server, and the check that no scratch
# user-defaults suite is left behind. Sourced after lib.sh and suite.sh.

# start_rates SERVER: starts the rate service and points $bin at the copy beside its Info.json.
start_rates() {
  "$1" '{"amount":1.0,"base":"USD","date":"2026-01-15","rates":{"EUR":0.92,"GBP":0.79,"JPY":157.1}}' \
    >"$scratch/rates.requests" &
  pids+=($!)
  wait_for "$scratch/rates.requests" "" 10
  mkdir -p "$scratch/app"
  cp "$bin/tolvane-dev" "$scratch/app/"
  printf '{"CurrencyRatesURL": "http://127.0.0.1:%s"}\n' "$(head -1 "$scratch/rates.requests")" \
    >"$scratch/app/Info.json"
  bin="$scratch/app"
}

# start_notices SERVER: a recording notification server on the session bus, writing every
# notice it gets to $scratch/notices.
start_notices() {
  stdbuf -oL "$1" "$scratch/notices" >"$scratch/notices.server" 2>&1 &
  pids+=($!)
  wait_for "$scratch/notices.server" "READY" 20
}

# one_city NAME: the run NAME's store starts with a World Clock of one city.
one_city() {
  mkdir -p "$scratch/$1/store"
  printf '{"zones":[{"timeZoneIdentifier":"Europe/London","label":"London"}],"zonesUpdatedAt":800000000}\n' \
    >"$scratch/$1/store/WorldClock.json"
}

# horizontal_navigation NAME: the run NAME starts with the navigation's horizontal layout (its
# testing choice in the user defaults of its scratch home), which the navigation and shortcut
# suites of the full run count on; the key "navigation" chooses it itself.
horizontal_navigation() {
  mkdir -p "$scratch/$1/home/.config/Tolvane"
  printf '{"navigation.layout.testing": "horizontal"}\n' \
    >"$scratch/$1/home/.config/Tolvane/com.varnoli.tolvane.floatingproto.json"
}

# keep NAME: with SELFCHECK_KEEP naming a folder, a developer keeps the run's output there.
keep() {
  [ -n "${SELFCHECK_KEEP:-}" ] && cp "$scratch/$1.out" "$scratch/$1.err" "$SELFCHECK_KEEP/"
  return 0
}

# no_scratch_defaults: no file of a scratch user-defaults suite ("tolvane.selftest.") is left
# anywhere in the scratch world.
no_scratch_defaults() {
  ! find "$scratch" -name 'tolvane.selftest.*' | grep -q .
}
