#!/usr/bin/env bash
# The weather settings' warning glyph of the real app under Xvfb + openbox follows the desktop
# switching between light and dark while the app runs (a settings portal of the script's own).
# A refresh against a closed loopback port fails; the Weather & Calendar page of the settings
# window then shows the failure with its warning glyph: dark on the light page, light on the
# dark one after the switch, and dark again after the switch back.
set -u
bin=$1
portal=$2
source "$(dirname "$0")/lib.sh"
export QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true;com.tolvane.app.appearance.info=true'

mkfifo "$scratch/portal.in"
"$portal" light <"$scratch/portal.in" >"$scratch/portal.out" 2>&1 &
pids+=($!)
exec 5>"$scratch/portal.in"
check "the settings portal runs" wait_for "$scratch/portal.out" ready 10

# A port nothing listens on: the refresh fails at once.
mkdir -p "$scratch/app" "$scratch/store"
cp "$bin/tolvane" "$scratch/app/"
printf '{"WeatherServiceURL": "http://127.0.0.1:9/v1/forecast"}\n' >"$scratch/app/Info.json"
printf '{"manualCityName":"London","manualCity":{"name":"London","displayName":"London, United Kingdom","latitude":51.51,"longitude":-0.13,"timeZoneIdentifier":"Europe/London"},"forecastTimeZoneIdentifier":"Europe/London"}\n' \
  >"$scratch/store/Weather.json"
FLOATING_DIAG=1 APP_STORE="$scratch/store" "$scratch/app/tolvane" >"$scratch/out" 2>"$scratch/err" &
app=$!
pids+=("$app")
check "the panel's shortcut is in force" wait_for "$scratch/err" "shortcuts: weatherCalendar active" 30
xdotool key super+alt+5
read -r x y w h <<<"$(settled_frame wc.refresh "$scratch/err" 30)"
xdotool mousemove $((${x:-0} + ${w:-0} / 2)) $((${y:-0} + ${h:-0} / 2)) click 1
check "the refresh fails" wait_for "$scratch/err" "FLOATDIAG testframe wc.context.warning {{" 20
read -r cx cy <<<"$(settled_frame wc.settings "$scratch/err" | awk '{ print $1 + $3 / 2, $2 + $4 / 2 }')"
xdotool mousemove "${cx:-0}" "${cy:-0}" click 1
check "the settings page shows the failure" \
  wait_for "$scratch/err" "FLOATDIAG testframe weather.settings.warning {{" 20
# The page scrolled to its end, where the failure shows.
read -r px py <<<"$(settled_frame weather.settings "$scratch/err" | awk '{ print $1 + $3 / 2, $2 + $4 / 2 }')"
xdotool mousemove "${px:-0}" "${py:-0}"
for _ in $(seq 1 15); do xdotool click 5; done
xdotool mousemove 1000 850

# intensity X Y W H: "lowest highest" of the screen's pixels there, and of the one just left.
intensity() {
  import -window root "$scratch/shot.png"
  convert "$scratch/shot.png" -crop "$3x$4+$1+$2" -colorspace Gray -format '%[fx:minima] %[fx:maxima]' info:
  echo -n " "
  convert "$scratch/shot.png" -crop "1x1+$(($1 - 4))+$(($2 + $4 / 2))" -colorspace Gray -format '%[fx:p]' info:
}
# glyph_reads LOOK: the warning's ink stands apart from its page (darker on light, lighter on dark).
glyph_reads() {
  local frame low high ground
  frame=$(settled_frame weather.settings.warning "$scratch/err") || return 1
  read -r low high ground <<<"$(intensity $frame)"
  echo "  $1: warning ink $low-$high on $ground at $frame" >&2
  if [ "$1" = light ]; then
    awk -v i="$low" -v g="$ground" 'BEGIN { exit !(g > 0.6 && i < g - 0.3) }'
  else
    awk -v i="$high" -v g="$ground" 'BEGIN { exit !(g < 0.4 && i > g + 0.3) }'
  fi
}
check "light: the warning reads on the light page" wait_until 10 glyph_reads light
echo dark >&5
check "dark: the warning follows the switch" wait_until 10 glyph_reads dark
echo light >&5
check "light again: the warning follows the switch back" wait_until 10 glyph_reads light
check "the app still runs" kill -0 "$app"
[ "$failed" -eq 0 ] || tail -30 "$scratch/err"
finish
