#!/usr/bin/env bash
# The weather's city search of the real executable under Xvfb + openbox asks the geocoding
# service first: a loopback geocoding server named in a test Info.json (as the forecast
# service is) answers "Munich" with Munich in Germany first, a town of the same name after it.
# The time-zone tables know no Munich, so a first suggestion at all shows the service answered;
# Return takes Munich, Germany, and its forecast comes from the loopback forecast service.
set -u
bin=$1
server=$2
fixture=$3
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true'

rect_of() {
  sed -n "s/.*{{\([-0-9.]*\), \([-0-9.]*\)}, {\([-0-9.]*\), \([-0-9.]*\)}}.*/\1 \2 \3 \4/p" <<<"$1" | tail -1
}

geocoding='{"results":[
 {"id":2867714,"name":"Munich","latitude":48.13743,"longitude":11.57549,"country_code":"DE",
  "timezone":"Europe/Berlin","country":"Germany","admin1":"Bavaria"},
 {"id":5038108,"name":"Munich","latitude":48.66918,"longitude":-98.83483,"country_code":"US",
  "timezone":"America/Chicago","country":"United States","admin1":"North Dakota"}],
 "generationtime_ms":0.5}'

"$server" "$(cat "$fixture")" >"$scratch/forecast" &
pids+=($!)
"$server" "$geocoding" >"$scratch/geocoding" &
pids+=($!)
check "the forecast service listens" wait_for "$scratch/forecast" "" 10
check "the geocoding service listens" wait_for "$scratch/geocoding" "" 10
forecast_port=$(head -1 "$scratch/forecast")
geocoding_port=$(head -1 "$scratch/geocoding")

mkdir -p "$scratch/app" "$scratch/store" "$HOME/.config/Tolvane"
cp "$bin/tolvane-check" "$scratch/app/"
printf '{"WeatherServiceURL": "http://127.0.0.1:%s/v1/forecast", "PlaceSearchURL": "http://127.0.0.1:%s/v1/search"}\n' \
  "$forecast_port" "$geocoding_port" >"$scratch/app/Info.json"
json=""
for t in clipboard kavoList calendar timer currency calculator worldClock; do
  json="$json\"$t.enabled\": false, "
done
echo "{${json%, }}" >"$HOME/.config/Tolvane/com.varnoli.check.json"

FLOATING_DIAG=1 APP_STORE="$scratch/store" "$scratch/app/tolvane-check" \
  >"$scratch/out" 2>"$scratch/err" &
pids+=($!)
check "the app finishes its launch" wait_for "$scratch/err" "Snapshot.runIfRequested" 30

icon_x=$(click_module_icon weather "$scratch/err")
check "a click reaches the weather icon" test -n "$icon_x"
check "the weather panel opens with its city field" \
  wait_for "$scratch/err" "FLOATDIAG testframe weather.cityField {{" 15
read -r x y w h <<<"$(rect_of "$(grep 'FLOATDIAG testframe weather.cityField {{' "$scratch/err" | tail -1)")"
x=${x:-0} y=${y:-0} w=${w:-0} h=${h:-0}
fx=$(awk -v x="$x" -v w="$w" 'BEGIN { printf "%d", x + w / 2 }')
fy=$(awk -v y="$y" -v h="$h" 'BEGIN { printf "%d", 900 - y - h / 2 }')
xdotool mousemove "$fx" "$fy" click 1
xdotool type --delay 60 "Munich"
check "the search asks the geocoding service" \
  wait_for "$scratch/geocoding" "GET /v1/search?name=Munich&count=10&language=en&format=json" 20
check "a suggestion is listed" wait_for "$scratch/err" "FLOATDIAG testframe weather.cityRow.0 {{" 15
check "two of them" wait_for "$scratch/err" "FLOATDIAG testframe weather.cityRow.1 {{" 15
xdotool key Return
check "Return fetches the forecast of Munich in Germany" \
  wait_for "$scratch/forecast" "GET /v1/forecast?latitude=48.1374&longitude=11.5755" 20
check "Munich, Germany is the weather's city" \
  wait_for "$scratch/store/Weather.json" '"displayName":"Munich, Bavaria, Germany"' 20
check "in its own zone" grep -q '"forecastTimeZoneIdentifier":"Europe/Berlin"' "$scratch/store/Weather.json"
check "the log holds no typed text" bash -c "! grep -q 'Munich' '$scratch/err' '$scratch/out'"
check "the app still runs" kill -0 "${pids[2]}"

[ "$failed" -eq 0 ] || tail -40 "$scratch/err"
finish
