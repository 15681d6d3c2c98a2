#!/usr/bin/env bash
# The Weather & Calendar hours as a user reads them: a three-quarter-hour "Team standup" is too
# narrow for its title on one line, so the title goes on over a second line of its bar, which
# is as tall as any other, instead of being cut to "Team st…". Read off the screen's pixels
# (the rows of ink in the bar), in a light and a dark desktop (switched live through a settings
# portal of the script's own), without a compositor and under picom. A day without hourly
# forecasts says so in the hours' header on a plate, whose ground reads in the same pictures, and
# so does the agenda's count of the day's appointments.
set -u
bin=$1
portal=$2
owner=$3
source "$(dirname "$0")/lib.sh"
export FLOATING_DIAG=1 TZ=UTC

mkfifo "$scratch/portal.in"
"$portal" light <"$scratch/portal.in" >"$scratch/portal.out" 2>&1 &
pids+=($!)
exec 5>"$scratch/portal.in"
check "the settings portal runs" wait_for "$scratch/portal.out" ready 10

# A city (so the day's hours show; this machine has no forecast for it) and the event at the
# start of the hours in view.
cal="$HOME/.local/share/Tolvane/Calendars/personal"
mkdir -p "$cal"
echo Personal >"$cal/displayname"
printf '{"manualCityName":"Greenwich","manualCity":{"name":"Greenwich","displayName":"Greenwich","latitude":51.48,"longitude":0,"timeZoneIdentifier":"UTC"}}' \
  >"$HOME/.local/share/Tolvane/Weather.json"
base=$(date -u +%H)
base=$((10#$base > 18 ? 18 : 10#$base))
stamp() { date -u -d "$(date -u +%F) $base:00 UTC + $1 min" +%Y%m%dT%H%M%SZ; }
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tolvane tests//EN\r\nBEGIN:VEVENT\r\nUID:team\r\nSUMMARY:Team standup\r\nDTSTART:%s\r\nDTEND:%s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
  "$(stamp 0)" "$(stamp 45)" >"$cal/team.ics"

"$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
wait_until 30 bash -c "xdotool search --class tolvane >/dev/null"
"$bin/tolvane" --show-floating=weatherCalendar >/dev/null 2>&1
check "the panel shows today's card" wait_for "$scratch/err" "FLOATDIAG testframe wc.day.0 {{" 30
read -r dx dy <<<"$(settled_frame wc.day.0 "$scratch/err" 10 | awk '{ printf "%d %d\n", $1 + $3 / 2, $2 + $4 / 2 }')"
xdotool mousemove "${dx:-0}" "${dy:-0}" click 1
check "today's hours open with the event's bar" wait_for "$scratch/err" "FLOATDIAG testframe wc.seg." 10
xdotool mousemove 700 860
# The bar's name holds the event's id: its file and uid.
segment=$(grep -o "FLOATDIAG testframe wc\.seg\.[^ ]*#team\.h[0-9]* {{" "$scratch/err" | head -n1 | awk '{print $3}')

# ink_bands NAME: the runs of pixel rows of NAME's frame on screen that hold the title's ink
# (3:1 or more against the bar's own ground), the bar's colour strip at its leading edge left
# out; and the same for the plate of "wc.hours.none", whose ground must be what most of it is.
ink_bands() {
  local x y w h
  read -r x y w h <<<"$(settled_frame "$1" "$scratch/err" 10)"
  [ -n "${h:-}" ] || return 1
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$scratch/$2.png" 2>/dev/null || return 1
  convert "$scratch/$2.png" -depth 8 rgb:- | python3 -c '
import sys
w, h, lead = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
data = sys.stdin.buffer.read()
def lum(i):
    def lin(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    return 0.2126 * lin(data[i]) + 0.7152 * lin(data[i + 1]) + 0.0722 * lin(data[i + 2])
rows = [[lum(3 * (y * w + x)) for x in range(lead, w - 3)] for y in range(3, h - 3)]
ground = sorted(v for row in rows for v in row)[len(rows) * len(rows[0]) // 2]
ratio = lambda a, b: (max(a, b) + 0.05) / (min(a, b) + 0.05)
inked = [any(ratio(v, ground) >= 3 for v in row) for row in rows]
bands, inside = 0, False
for i in inked:
    bands += i and not inside
    inside = i
print(bands)' "$w" "$h" "$3"
}

# look LABEL: the title on two lines, and the note on its plate.
look() {
  local bands
  sleep 0.8 # the panel redraws in the new appearance
  bands=$(ink_bands "$segment" "team-$1" 8)
  check "$1: the title takes a second line of its bar ($bands lines of ink)" test "${bands:-0}" -eq 2
  [ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/hours-titles-$1.png"
  bands=$(ink_bands wc.hours.none "note-$1" 8)
  check "$1: the no-forecast note reads on a plate of its own ($bands line)" test "${bands:-0}" -eq 1
  bands=$(ink_bands wc.agenda.count "count-$1" 8)
  check "$1: the agenda's count reads on a plate of its own ($bands line)" test "${bands:-0}" -eq 1
}

look light
echo dark >&5
look dark
picom --config /dev/null --backend xrender >/dev/null 2>&1 &
picom_pid=$!
pids+=($picom_pid)
check "a compositor runs" "$owner"
look "dark under picom"
echo light >&5
look "light under picom"
echo light >&5
finish
