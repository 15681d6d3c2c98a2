#!/usr/bin/env bash
# My Files & Folders' Add in the shipping app under Xvfb + openbox, on a fresh home: a click on
# the Add card opens the real files-and-folders dialog above the launcher panel, where the
# pointer reaches it; a folder typed into its name field and taken with Return becomes a
# favourite, and the launcher shows its file card, as a screen reader reads it.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
shots=${TOLVANE_E2E_SHOTS:-}
shot() { [ -n "$shots" ] && mkdir -p "$shots" && import -window root "$shots/$1.png" 2>/dev/null; true; }

export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" TOLVANE_AUDIO=null
mkdir -p "$XDG_CONFIG_HOME/Tolvane" "$HOME/Projects/Garden plans"
printf 'Beds and paths\n' >"$HOME/Projects/Garden plans/layout.txt"
printf '{"onboarding.welcome.status": "completed", "kavoLaunch.seeded": true, "currency.enabled": false, "weather.enabled": false}' \
  >"$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"

# The launcher is read as a screen reader reads it, on an accessibility bus of this script's
# own session bus (as in sync-folder.sh).
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
a11y_connect
# announced PREFIX: some object's name begins with PREFIX, looked for from the top down.
announced() {
  local queue=() next
  mapfile -t queue < <(children org.a11y.atspi.Registry /org/a11y/atspi/accessible/root)
  while [ ${#queue[@]} -gt 0 ]; do
    next=${queue[0]}; queue=("${queue[@]:1}")
    case "$(accessible_name $next)" in "$1"*) return 0 ;; esac
    mapfile -t -O ${#queue[@]} queue < <(children $next)
  done
  return 1
}

err="$scratch/err"
FLOATING_DIAG=1 LC_ALL=C.UTF-8 "$bin/tolvane" >/dev/null 2>"$err" &
pids+=($!)
check "the KavoLaunch shortcut registers" wait_for "$err" "kavoLaunch active" 30

lines() { wc -l <"$err"; }
since() { since_in "$err" "$@"; }
press() { # press FRAME: a real click on the middle of a test frame once it has settled
  local x y w h
  read -r x y w h <<<"$(settled_frame "$1" "$err")"
  [ -n "${h:-}" ] && xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}

mark=$(lines)
xdotool key super+alt+8
check "Super+Alt+8 shows the launcher" since "$mark" "FLOATDIAG testframe launch.capsule.files {{" 20
mark=$(lines)
press launch.capsule.files
check "My Files & Folders opens with its Add card" since "$mark" "FLOATDIAG testframe launch.add {{" 10
press launch.add

title="Choose files and folders for My Files & Folders"
dialog_shown() { viewable_window "$title" >/dev/null; }
check "the Add card opens the files-and-folders dialog" wait_until 15 dialog_shown
dialog=$(viewable_window "$title")
panel=$(viewable_window "Kavo Launch")
wait_until 10 holds_still "$title"
shot kavolaunch-add-dialog
check "the dialog is stacked above the launcher panel" stacked_above "${dialog:-0}" "${panel:-0}"
# Where the two windows overlap, the pointer meets the dialog.
geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'; }
read -r dx dy dw dh <<<"$(geometry "$dialog")"
read -r px py pw ph <<<"$(geometry "$panel")"
left=$((dx > px ? dx : px)); right=$((dx + dw < px + pw ? dx + dw : px + pw))
top=$((dy > py ? dy : py)); bottom=$((dy + dh < py + ph ? dy + dh : py + ph))
# framed WINDOW: the window manager's frame of WINDOW, the child of the root that holds it.
framed() {
  local w=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/ {print $4}')
  while parent=$(xwininfo -tree -id "$w" | awk '/Parent window id:/ {print $4}') &&
    [ -n "$parent" ] && [ $((parent)) -ne $((root)) ]; do
    w=$parent
  done
  echo $((w))
}
pointer_meets_dialog() {
  # The middle of the overlap (of the dialog when they do not overlap); the pointer reports the
  # window manager's frame of the window it is over.
  local x=$(((left + right) / 2)) y=$(((top + bottom) / 2))
  if [ "$right" -le "$left" ] || [ "$bottom" -le "$top" ]; then
    x=$((dx + dw / 2)); y=$((dy + dh / 2))
  fi
  xdotool mousemove "$x" "$y"
  under_is_dialog() {
    under=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
    [ "$under" = "$dialog" ] || [ "$under" = "$(framed "$dialog")" ]
  }
  local under
  wait_until 5 under_is_dialog || {
    echo "the pointer at $x $y is over $under, not the dialog $dialog ($dx $dy $dw $dh); the panel is $panel ($px $py $pw $ph)"
    return 1
  }
}
check "the pointer meets the dialog, not the panel" pointer_meets_dialog

# The folder, typed into the name field, is taken as it is: the dialog does not go into it.
xdotool windowactivate --sync "$dialog" 2>/dev/null
xdotool key --window "$dialog" ctrl+a
xdotool type --delay 20 "$HOME/Projects"
# A pause after the typing, as a hand makes, before Return: the field's completion answers it.
sleep 0.3
mark=$(lines)
xdotool key Return
check "the dialog closes on Return" wait_until 10 bash -c "! xdotool search --name '^$title\$' >/dev/null 2>&1"
check "the folder becomes a favourite" \
  wait_until 10 grep -qF "\"$HOME/Projects\"" "$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"
check "a second card joins the Add card" since "$mark" "FLOATDIAG testframe launch.card.1 {{" 10
check "the card is the folder's, as a screen reader reads it" wait_until 20 announced "Projects, "
shot kavolaunch-add-card
finish
