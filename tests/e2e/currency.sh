#!/usr/bin/env bash
# The floating currency converter of the real executable under Xvfb + openbox, with the
# calculator open beside it: rates from a loopback service named in a test Info.json, fetched
# once; a real right-click "Copy Amount" on the EUR card puts its amount on the X clipboard, and
# on the JPY card, which the service gave no rate, copies nothing and says why in its toast.
set -u
bin=$1
server=$2
source "$(dirname "$0")/lib.sh"

# The toast is read as a screen reader reads it, on a session bus of this script's own.
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
a11y_connect

# rect_of LINE KEY: "x y w h" of the "{{x, y}, {w, h}}" after KEY= in a FLOATDIAG frame line.
rect_of() {
  sed -n "s/.*$2={{\([-0-9.]*\), \([-0-9.]*\)}, {\([-0-9.]*\), \([-0-9.]*\)}}.*/\1 \2 \3 \4/p" <<<"$1"
}

"$server" '{"amount":1.0,"base":"USD","date":"2026-01-15","rates":{"EUR":0.92,"GBP":0.79}}' \
  >"$scratch/requests" &
pids+=($!)
check "the rate service listens" wait_for "$scratch/requests" "" 10
port=$(head -1 "$scratch/requests")

# The executable beside a test Info.json that names the loopback service.
mkdir -p "$scratch/app" "$scratch/store"
cp "$bin/tolvane-check" "$scratch/app/"
printf '{"CurrencyRatesURL": "http://127.0.0.1:%s"}\n' "$port" >"$scratch/app/Info.json"
printf '{"watchlist":["USD","EUR","GBP","JPY"]}\n' >"$scratch/store/Currency.json"

FLOATING_DIAG=1 APP_STORE="$scratch/store" \
  "$scratch/app/tolvane-check" --floating-calculator --show-floating=currency \
  >"$scratch/out" 2>"$scratch/err" &
pids+=($!)
check "frame lines after the launch" wait_for "$scratch/err" "FLOATDIAG frame currency " 30
check "the converter fetched the keyless rates" wait_for "$scratch/requests" "GET /v1/latest?from=USD" 20
check "and only once" test "$(grep -c '^GET ' "$scratch/requests")" -eq 1

line=$(grep '^FLOATDIAG frame currency ' "$scratch/err")
read -r x y w h <<<"$(rect_of "$line" objects)"
check "the converter has a panel" test -n "${w:-}"
x=${x:-0} y=${y:-0} w=${w:-0} h=${h:-0}
# Header 30, gap 12, then cards of 62 with 10 between: the EUR card is the second.
top=$((900 - y - h))
card_y=$((top + 30 + 12 + 62 + 10 + 31))
xdotool mousemove $((x + 60)) "$card_y"
check "the panel takes the pointer over the EUR card" wait_for "$scratch/err" "FLOATDIAG Currency capture=true"
xdotool click 3
# The menu opens at the pointer; its one item lies just below and to the right.
check "the context menu opens" wait_for "$scratch/err" "FLOATDIAG Currency menu shown for EUR" 10
xdotool mousemove $((x + 90)) $((card_y + 12)) click 1
check "Copy Amount puts the EUR amount on the clipboard" clipboard_is 0.9200

# Two cards further down, JPY has no rate: its Copy Amount says so instead of doing nothing.
jpy_y=$((card_y + 2 * 72))
mark=$(lines_of "$scratch/err")
xdotool mousemove $((x + 60)) "$jpy_y" click 3
check "the JPY card's menu opens" \
  wait_until 10 logged_since "$scratch/err" "$mark" "FLOATDIAG Currency menu shown for JPY"
xdotool mousemove $((x + 90)) $((jpy_y + 12))
# The toast stands for 1.2 s; a screen reader's walk of the tree can take longer than that on a
# busy machine, so its pixels are taken as soon as it is placed, beside that walk, not after it.
mark=$(lines_of "$scratch/err")
toast_inked() {
  logged_since "$scratch/err" "$mark" "FLOATDIAG testframe currency.toast {{" &&
    frame_inked currency.toast "$scratch/err" "$scratch/toast.png"
}
(wait_until 5 toast_inked && touch "$scratch/toast.inked") &
inked=$!
xdotool click 1
check "a refused Copy Amount says why to a screen reader" wait_until 3 accessible_shown "No rate for JPY"
wait "$inked"
check "and shows it in the toast over the header" test -e "$scratch/toast.inked"
check "and leaves the clipboard as it was" clipboard_is 0.9200

finish
