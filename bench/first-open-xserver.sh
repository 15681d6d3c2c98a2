#!/usr/bin/env bash
# Whether a tool's first opening leaves the app or the X server working: each tool is opened
# once by its shortcut in a freshly started shipping app (its first opening), and the CPU time
# and wake-ups (voluntary switches: the times a thread slept and was woken) of the whole app,
# of the X server and of the compositor (when one runs) are counted over the first second and
# over the rest of the window; then the same shortcut hides it and the 5 s after count again.
# Every tool runs in every look (light, dark, as a settings portal on the session bus tells the
# app) and with and without picom; the two tools that ask a service (Weather & Calendar, the
# currency converter) also run with that service failing (HTTP 503) and slow (every answer
# held 20 s), beside it answering at once. The services are loopback ones of this script, named
# in an Info.json beside a copy of the app, with a manual city in the scratch home's weather
# cache; every scratch home has the welcome marked as seen. Starts its own Xvfb + openbox and a
# session bus.
# Usage: bench/first-open-xserver.sh [build folder, default build/Release] [tools, comma
# separated; default every tool with a shortcut]
# FIRST_OPEN_SECONDS (default 30) sets the window after the opening; FIRST_OPEN_LOOKS (default
# "light,dark"), FIRST_OPEN_COMPOSITORS (default "none,picom") and FIRST_OPEN_SERVICES (default
# "answering,failing,slow") narrow the runs.
# Target, after the first second and until the window ends, per 30 s: the app ≤ 150 wake-ups
# (five a second: room for a late answer of a service or the app's once-a-minute work, none for
# a repaint that goes on)
# and the X server ≤ 30 ms CPU, except where a tool moves on purpose, which is reported beside
# the rule: the sky of Weather & Calendar's selected day (at most 24 frames a second, while a
# forecast is in) and the caret blinking in the clipboard's search field (twice a second);
# after hiding, the app ≤ 5 wake-ups in 5 s. Exits non-zero when one is missed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/Release}" && pwd)
all_tools=calculator,worldClock,currency,timer,weatherCalendar,clipboard,desktop,kavoLaunch,navigation

source "$root/bench/own-session.sh"
own_session FIRST_OPEN_INNER "$build" "${2:-$all_tools}"
tools=${2:-$all_tools}
seconds=${FIRST_OPEN_SECONDS:-30}
looks=${FIRST_OPEN_LOOKS:-light,dark}
compositors=${FIRST_OPEN_COMPOSITORS:-none,picom}
services=${FIRST_OPEN_SERVICES:-answering,failing,slow}
portal_bin="$build/tests/e2e/e2e-fake-settings-portal" owner="$build/tests/e2e/e2e-compositor-owner"
for helper in "$portal_bin" "$owner"; do
  [ -x "$helper" ] || { echo "first-open-xserver: $helper is missing (build it)"; exit 2; }
done
command -v python3 >/dev/null || { echo "first-open-xserver: python3 is missing (scripts/setup)"; exit 2; }

own_scratch
portal="" server="" picom=""
stop_pid() { [ -n "$1" ] && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null; return 0; }
trap 'stop_pid "$app"; stop_pid "$picom"; stop_pid "$server"; stop_pid "$portal"; rm -rf "$scratch"' EXIT
export TZ=Europe/London
mkdir -p "$scratch/app"
xserver=$(pgrep -f "^Xvfb $DISPLAY( |\$)" | head -n 1)

# The forecast (London, today and the next days, every hour of today) and the rates.
hours="" temps="" codes="" days="" highs="" lows="" dcodes=""
for h in $(seq 0 23); do
  hours="$hours$(date -d "today $h:00" +%s)," temps="${temps}$((8 + h % 5)).5," codes="${codes}61,"
done
for d in 0 1 2 3 4 5 6; do
  days="$days$(date -d "today +$d days 00:00" +%s)," highs="${highs}1$d.0," lows="${lows}$d.5," dcodes="${dcodes}3,"
done
printf '{"latitude":51.51,"longitude":-0.13,"utc_offset_seconds":0,"timezone":"Europe/London",'\
'"current":{"time":%s,"interval":900,"temperature_2m":11.2,"relative_humidity_2m":70,'\
'"apparent_temperature":10.1,"is_day":1,"weather_code":61,"pressure_msl":1015.0,"visibility":20000.0},'\
'"hourly":{"time":[%s],"temperature_2m":[%s],"weather_code":[%s]},'\
'"daily":{"time":[%s],"weather_code":[%s],"temperature_2m_max":[%s],"temperature_2m_min":[%s]}}' \
  "$(date +%s)" "${hours%,}" "${temps%,}" "${codes%,}" "${days%,}" "${dcodes%,}" "${highs%,}" \
  "${lows%,}" >"$scratch/forecast.json"
printf '{"amount":1.0,"base":"USD","date":"%s","rates":{"EUR":0.92,"GBP":0.79,"JPY":151.2}}' \
  "$(date +%F)" >"$scratch/rates.json"

# The loopback service, in one of three modes; it prints its port first.
cat >"$scratch/service.py" <<'EOF'
import http.server, socketserver, sys, time
mode, forecast, rates = sys.argv[1], open(sys.argv[2], "rb").read(), open(sys.argv[3], "rb").read()
class Answer(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if mode == "slow":
            time.sleep(20)
        if mode == "failing":
            self.send_error(503)
            return
        body = forecast if "forecast" in self.path else rates
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
server = Server(("127.0.0.1", 0), Answer)
print(server.server_address[1], flush=True)
server.serve_forever()
EOF
cp "$build/bin/tolvane" "$scratch/app/"

source "$root/bench/process-counts.sh"
# sample FILE: every thread of the app, the X server and the compositor, a line each ("a", "x"
# or "c", then what process_sample gives).
sample() {
  {
    process_sample "$app" | sed 's/^/a /'
    process_sample "$xserver" | sed 's/^/x /'
    [ -z "$picom" ] || process_sample "$picom" | sed 's/^/c /'
  } >"$1"
}
# window SECONDS: samples every second for SECONDS from the sample in w0 (taken before, so that
# what follows at once is in); prints "app-ms app-wakes x-ms x-wakes cm-ms cm-wakes" over them
# and leaves its last sample in w0 for the next window. A thread that began between two samples
# counts from zero; one that ended loses at most its last second.
window() {
  local i
  for i in $(seq 1 "$1"); do
    sleep 1
    sample "$scratch/w$i"
  done
  for i in $(seq 1 "$1"); do
    awk 'NR == FNR { cpu[$1 " " $2] = $3; wake[$1 " " $2] = $4; next }
         { print $1, $3 - cpu[$1 " " $2], $4 - wake[$1 " " $2] }' "$scratch/w$((i - 1))" "$scratch/w$i"
  done | awk '{ c[$1] += $2; w[$1] += $3 }
    END { printf "%.1f %d %.1f %d %.1f %d\n", c["a"] / 1e6, w["a"], c["x"] / 1e6, w["x"], c["c"] / 1e6, w["c"] }'
  mv "$scratch/w$1" "$scratch/w0"
}

shortcut() {
  case $1 in
    calculator) echo super+alt+1 ;; worldClock) echo super+alt+2 ;; currency) echo super+alt+3 ;;
    timer) echo super+alt+4 ;; weatherCalendar) echo super+alt+5 ;; clipboard) echo super+alt+6 ;;
    desktop) echo super+alt+7 ;; kavoLaunch) echo super+alt+8 ;; navigation) echo super+shift+space ;;
  esac
}

# run TOOL LOOK COMPOSITOR SERVICE: one fresh app, one first opening; prints its row.
run() {
  local tool=$1 look=$2 comp=$3 service=$4 home="$scratch/home-$1-$2-$3-$4" port first after hidden
  mkdir -p "$home/.config/Tolvane" "$home/.local/share/Tolvane"
  printf '{"onboarding.welcome.status": "completed"}\n' >"$home/.config/Tolvane/com.varnoli.tolvane.json"
  printf '{"manualCityName":"London","manualCity":{"name":"London","displayName":"London, United Kingdom","latitude":51.51,"longitude":-0.13,"timeZoneIdentifier":"Europe/London"},"forecastTimeZoneIdentifier":"Europe/London"}\n' \
    >"$home/.local/share/Tolvane/Weather.json"
  python3 "$scratch/service.py" "$service" "$scratch/forecast.json" "$scratch/rates.json" \
    >"$scratch/port" 2>/dev/null &
  server=$!
  until [ -s "$scratch/port" ]; do sleep 0.05; done
  port=$(head -n 1 "$scratch/port")
  printf '{"WeatherServiceURL": "http://127.0.0.1:%s/v1/forecast", "CurrencyRatesURL": "http://127.0.0.1:%s", "PlaceSearchURL": "http://127.0.0.1:%s/v1/search"}\n' \
    "$port" "$port" "$port" >"$scratch/app/Info.json"
  "$portal_bin" "$look" >"$scratch/portal.out" 2>&1 </dev/null &
  portal=$!
  until grep -q ready "$scratch/portal.out" 2>/dev/null; do sleep 0.05; done
  if [ "$comp" = picom ]; then
    picom --config /dev/null --backend xrender >/dev/null 2>&1 &
    picom=$!
    "$owner" || { echo "first-open-xserver: picom did not start"; exit 1; }
    sleep 1
  fi
  HOME="$home" QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true' TOLVANE_AUDIO=null \
    "$scratch/app/tolvane" >/dev/null 2>"$scratch/out" &
  app=$!
  local deadline=$((SECONDS + 60))
  until grep -q "shortcuts: $tool active" "$scratch/out" 2>/dev/null ||
    grep -q "shortcuts: kavoLaunch active" "$scratch/out" 2>/dev/null; do
    if [ $SECONDS -ge $deadline ] || ! kill -0 "$app" 2>/dev/null; then
      echo "first-open-xserver: the shortcuts did not come into force"; tail -n 5 "$scratch/out"; exit 1
    fi
    sleep 0.1
  done
  # Start-up work settles (the first syncs' passes come 5 s after the launch); the forecast
  # and the rates asked at launch have their answer, their failure, or are still held.
  sleep 8
  sample "$scratch/w0"
  xdotool key "$(shortcut "$tool")"
  first=$(window 1)
  after=$(window $((seconds - 1)))
  xdotool key "$(shortcut "$tool")"
  sleep 1
  sample "$scratch/w0"
  hidden=$(window 5)
  stop_pid "$app"; app=""
  stop_pid "$picom"; picom=""
  stop_pid "$portal"; portal=""
  stop_pid "$server"; server=""
  : >"$scratch/port"
  echo "$tool $look $comp $service $first $after $hidden" \
    >>"$scratch/rows"
  tail -n 1 "$scratch/rows" | awk -v s="$seconds" '{
    printf "%-16s %-5s %-5s %-9s | %7.1f %4d %7.1f %4d | %7.1f %5d %7.1f %5d %7.1f %5d | %6.1f %3d\n",
      $1, $2, $3, $4, $5, $6, $7, $8,
      $11 * 30 / (s - 1), $12 * 30 / (s - 1), $13 * 30 / (s - 1), $14 * 30 / (s - 1),
      $15 * 30 / (s - 1), $16 * 30 / (s - 1), $17, $18 }'
}

: >"$scratch/rows"
echo "first second: CPU ms and wake-ups; then per 30 s after it; hidden: the app's 5 s after hiding"
printf '%-16s %-5s %-5s %-9s | %-22s | %-44s | %s\n' "" "" "" "" "first second" \
  "after it, per 30 s" "hidden"
printf '%-16s %-5s %-5s %-9s | %7s %4s %7s %4s | %7s %5s %7s %5s %7s %5s | %6s %3s\n' \
  tool look comp service "app ms" wake "X ms" wake "app ms" wake "X ms" wake "cm ms" wake "app ms" wake
for comp in ${compositors//,/ }; do
  for look in ${looks//,/ }; do
    for tool in ${tools//,/ }; do
      for service in ${services//,/ }; do
        case $tool in
          weatherCalendar | currency) ;;
          *) [ "$service" = answering ] || continue ;;
        esac
        run "$tool" "$look" "$comp" "$service"
      done
    done
  done
done
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
# The rule: after the first second, per 30 s; what moves on purpose is reported, not held to it.
awk -v s="$seconds" '{
    aw = $12 * 30 / (s - 1); xc = $13 * 30 / (s - 1)
    if ($18 > 5) { bad++; print "MISSED: " $1 " " $2 " " $3 " " $4 " (after hiding)" }
    if (aw <= 150 && xc <= 30) next
    if ($1 == "weatherCalendar" && $4 == "answering") { print "moving: " $1 " " $2 " " $3 ": the day'"'"'s sky"; next }
    if ($1 == "clipboard") { print "moving: " $1 " " $2 " " $3 ": the search field'"'"'s caret"; next }
    bad++; print "MISSED: " $1 " " $2 " " $3 " " $4
  }
  END { if (bad) { print "first-open-xserver: a tool keeps working after its first opening"; exit 1 }
        print "first-open-xserver: no tool keeps working after its first opening" }' "$scratch/rows"
