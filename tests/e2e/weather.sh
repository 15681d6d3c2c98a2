#!/usr/bin/env bash
# The weather of the real executable under Xvfb + openbox: its menu-bar icon opens the list
# panel, whose location prompt holds a city picker; a loopback forecast service is named in a
# test Info.json and the isolated run finds cities in the offline catalogue. Typing "Lisb" and
# Return makes Lisbon the weather's city and shows its forecast; the log holds neither the
# typed text nor the coordinates. Ctrl+Comma in the panel opens the settings window at the
# weather's page and puts the panel away.
set -u
bin=$1
server=$2
fixture=$3
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.launch.debug=true;com.tolvane.app.navigation.info=true'

# rect_of LINE: "x y w h" of the "{{x, y}, {w, h}}" in a FLOATDIAG testframe line.
rect_of() {
  sed -n "s/.*{{\([-0-9.]*\), \([-0-9.]*\)}, {\([-0-9.]*\), \([-0-9.]*\)}}.*/\1 \2 \3 \4/p" <<<"$1" | tail -1
}

"$server" "$(cat "$fixture")" >"$scratch/requests" &
pids+=($!)
check "the forecast service listens" wait_for "$scratch/requests" "" 10
port=$(head -1 "$scratch/requests")

mkdir -p "$scratch/app" "$scratch/store" "$HOME/.config/Tolvane"
cp "$bin/tolvane-check" "$scratch/app/"
printf '{"WeatherServiceURL": "http://127.0.0.1:%s/v1/forecast"}\n' "$port" >"$scratch/app/Info.json"
# Only the weather keeps its icon, so the bar holds it beside the Shelf's item.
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
xdotool type --delay 60 "Lisb"
check "the catalogue suggests a city" wait_for "$scratch/err" "FLOATDIAG testframe weather.cityRow.0 {{" 15
xdotool key Return
check "Return fetches the forecast from the loopback service" \
  wait_for "$scratch/requests" "GET /v1/forecast?latitude=38.7" 20
check "Lisbon's forecast is kept" wait_for "$scratch/store/Weather.json" '"locationName":"Lisbon"' 20
check "with Lisbon as the weather's city" grep -q '"manualCityName":"Lisbon"' "$scratch/store/Weather.json"
check "and its days read" grep -q '"dailyForecast":\[{' "$scratch/store/Weather.json"
check "the panel shows Lisbon's conditions" wait_for "$scratch/err" "FLOATDIAG testframe weather.conditions {{" 10
check "the log holds no typed text" bash -c "! grep -q 'Lisb' '$scratch/err' '$scratch/out'"
check "nor the coordinates" bash -c "! grep -qE '38\.71|-9\.13' '$scratch/err' '$scratch/out'"

xdotool key ctrl+comma
window_of() { xwininfo -root -tree | grep -F "\"$1\": (\"tolvane-check\"" | awk '{print $1}' | head -n1; }
shows() { local id; id=$(window_of "$1"); [ -n "$id" ] && xwininfo -id "$id" | grep -q IsViewable; }
check "Ctrl+Comma opens the settings window" wait_until 10 shows Tolvane
check "at the weather's page" wait_for "$scratch/err" "FLOATDIAG testframe weather.settings {{" 10
check "and puts the panel away" wait_for "$scratch/err" "FLOATDIAG testframe weather.conditions gone" 10
check "the app still runs" kill -0 "${pids[1]}"

[ "$failed" -eq 0 ] || tail -40 "$scratch/err"
finish
