#!/usr/bin/env bash
# The floating world clock of the real executable under Xvfb + openbox, holding a city whose
# label another computer wrote with markup in it (a picture from this disk and bold text), as a
# peer's record leaves it in the store: the strip shows the label as the text it is, which a
# screen reader reads back letter for letter over the accessibility bus, and draws no picture.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"

eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

picture=/usr/share/icons/Adwaita/48x48/legacy/accessories-calculator.png
label="<img src=\"$picture\" width=300 height=300><b>BOLD</b>"
mkdir -p "$scratch/store"
printf '{"zones":[{"timeZoneIdentifier":"Asia/Tokyo","label":"%s"},{"timeZoneIdentifier":"Europe/Oslo","label":"Oslo"}]}\n' \
  "${label//\"/\\\"}" >"$scratch/store/WorldClock.json"

LC_ALL=C.UTF-8 FLOATING_DIAG=1 APP_STORE="$scratch/store" \
  "$bin/tolvane-check" --floating-tools --show-floating=worldClock >"$scratch/out" 2>&1 &
pids+=($!)
check "the strip shows its clocks" wait_for "$scratch/out" "FLOATDIAG worldclock regions=" 30

a11y_connect
# names: every object's name, from the top down.
names() {
  local queue=() next
  mapfile -t queue < <(children org.a11y.atspi.Registry /org/a11y/atspi/accessible/root)
  while [ ${#queue[@]} -gt 0 ]; do
    next=${queue[0]}; queue=("${queue[@]:1}")
    accessible_name $next
    mapfile -t -O ${#queue[@]} queue < <(children $next)
  done
}
shows_label() { names >"$scratch/names"; grep -qxF -- "$label" "$scratch/names"; }
check "the label reads as the text it was written as" wait_until 30 shows_label
check "the plain city beside it reads as before" grep -qxF "Oslo" "$scratch/names"
check "no label was drawn as bold text alone" bash -c "! grep -qE '^.?BOLD$' '$scratch/names'"
grep -F "BOLD" "$scratch/names" | sed 's/^/  read: /'
finish
