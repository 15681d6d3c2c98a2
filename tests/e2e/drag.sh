# Helpers of the cases that drag from another program onto the dock and the share zone, sourced
# after lib.sh.

# glide X Y: moves the real pointer there in small steps, as a hand does during a drag.
glide() {
  local x0 y0 i
  eval "$(xdotool getmouselocation --shell)"
  x0=$X y0=$Y
  for i in $(seq 1 12); do
    xdotool mousemove $((x0 + ($1 - x0) * i / 12)) $((y0 + ($2 - y0) * i / 12))
    sleep 0.03
  done
}

# window_point TITLE DX DY: "x y", a point DX, DY inside the window titled TITLE.
window_point() {
  xdotool search --name "^$1\$" getwindowgeometry --shell |
    awk -F= -v dx="$2" -v dy="$3" '/^X=/{x=$2} /^Y=/{y=$2} END{print x + dx, y + dy}'
}

# dock_zone: "x y", a point on the dock's capsule, from the dock window's own geometry (its
# composition's top-right corner lies 28 px inside the window; the capsule is 200 x 50 there).
dock_zone() {
  xdotool search --name '^Kavo Dock$' getwindowgeometry --shell 2>/dev/null | awk -F= '
    /^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} END{print x + w - 28 - 100, y + 28 + 25}'
}

# share_zone: "x y", a point of the share zone from the dock window's own geometry (its
# composition lies 28 px inside the window; the capsules are 50 px high at its top).
share_zone() {
  xdotool search --name '^Kavo Dock$' getwindowgeometry --shell 2>/dev/null |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{if (x != "") print x + 28 + 60, y + 28 + 25}'
}
