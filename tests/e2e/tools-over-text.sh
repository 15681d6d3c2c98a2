# Sourced by the cases where the shipping app's tools come forward over another program's text
# window (after lib.sh and paste-target.sh): `start_tools_over_text BIN TARGET [OWNER]` runs
# picom when a compositor owner probe is given, the paste target as the active text window
# ($target_id, at 40,640) and the app from a copy with unreachable services, its log in
# $scratch/err, and waits for its shortcuts.

start_tools_over_text() {
  local bin=$1 target=$2 owner=${3:-}
  if [ -n "$owner" ]; then
    picom --config /dev/null --backend xrender >/dev/null 2>&1 &
    pids+=($!)
    check "a compositor runs" "$owner"
  fi
  start_paste_target "$target"
  target_id=$(xdotool search --name '^paste target$' | head -n1)
  xdotool windowmove "$target_id" 40 640

  store="$scratch/store"
  mkdir -p "$scratch/app" "$store"
  welcome_seen "$store/Home"
  cp "$bin/tolvane" "$scratch/app/"
  printf '{"WeatherServiceURL": "http://127.0.0.1:9/v1/forecast", "CurrencyRatesURL": "http://127.0.0.1:9", "PlaceSearchURL": false}\n' \
    >"$scratch/app/Info.json"
  LC_ALL=C.UTF-8 FLOATING_DIAG=1 TOLVANE_AUDIO=null APP_STORE="$store" \
    "$scratch/app/tolvane" >/dev/null 2>"$scratch/err" &
  pids+=($!)
  check "the shortcuts are in force" wait_for "$scratch/err" "shortcuts: kavoLaunch active" 30
}

# focus_in WINDOW: the X input focus is WINDOW or one of its children.
focus_in() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [ $((focus)) -eq $(($1)) ] && return 0
  xwininfo -id "$1" -tree 2>/dev/null | grep -q "^ *$(printf '0x%x' "$focus") "
}
