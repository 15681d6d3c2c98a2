#!/usr/bin/env bash
# The bar's items follow the desktop's look: launched in a dark desktop (a settings portal of
# the script's own), switched to light and back to dark, the Tolvane and Shelf items stand out
# from the bar by 3:1 or more each time, measured on the bar window's own pixels.
set -u
bin=$1
pixels=$2
portal=$3
source "$(dirname "$0")/lib.sh"

limit=3

mkfifo "$scratch/portal.in"
"$portal" dark <"$scratch/portal.in" >"$scratch/portal.out" 2>&1 &
pids+=($!)
exec 5>"$scratch/portal.in"
check "the settings portal runs" wait_for "$scratch/portal.out" ready 10

"$bin/tolvane" >/dev/null 2>"$scratch/err" &
pids+=($!)
bar=$(status_bar)
check "the bar window is mapped" test -n "$bar"
width=$(xwininfo -id "$bar" | awk '/Width:/ {print $2}')

# background: the colour most of the bar's main item shows.
background() { "$pixels" "$bar" --contrast $((width - 28)) 28 | awk '{print $3}'; }
background_is_not() { [ "$(background)" != "$1" ]; }
# measure LOOK: each item's contrast against the bar, checked.
measure() {
  local item from line ratio
  for item in Tolvane:$((width - 28)) Shelf:$((width - 56)); do
    from=${item#*:}
    line=$("$pixels" "$bar" --contrast "$from" 28)
    read -r _ ratio _ _ <<<"$line"
    echo "  $1 ${item%%:*} item: $line"
    check "$1: the ${item%%:*} item stands out from the bar (${ratio:-none}:1)" \
      awk -v v="${ratio:-0}" -v m="$limit" 'BEGIN { exit !(v >= m) }'
  done
}
# settle: the desktop's answer and its repaint have arrived (the bar stops changing).
settle() {
  local before after
  for _ in $(seq 1 20); do
    before=$("$pixels" "$bar" | awk '{print $2}')
    sleep 0.3
    after=$("$pixels" "$bar" | awk '{print $2}')
    [ "$before" = "$after" ] && return 0
  done
}

settle
dark=$(background)
measure "dark launch"

echo light >&5
check "the bar turns light" wait_until 10 background_is_not "$dark"
settle
light=$(background)
measure "switched to light"

echo dark >&5
check "the bar turns dark again" wait_until 10 background_is_not "$light"
settle
measure "switched back to dark"

finish
