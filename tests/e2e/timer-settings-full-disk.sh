#!/usr/bin/env bash
# The shipping app under Xvfb + openbox with its settings and data on a small disk that fills up
# while it runs: a countdown started on the full disk is kept and the timer window says so; the
# settings window, opened on the timer's page from there, says its change waits too. Once room
# comes back both are written by themselves and both lines go.
set -u
bin=$1
if [ -z "${TIMER_FULL_INNER:-}" ]; then
  # A mount namespace of our own for the small disk; the X server stays shared.
  TIMER_FULL_INNER=1 exec unshare --map-current-user --mount "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
shots=${TOLVANE_E2E_SHOTS:-}
shot() { [ -n "$shots" ] && mkdir -p "$shots" && import -window root "$shots/$1.png" 2>/dev/null; true; }

disk="$scratch/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=4m tmpfs "$disk" || { echo "FAIL no small disk can be mounted here"; exit 1; }
defaults="$disk/config/Tolvane/com.varnoli.tolvane.json"
mkdir -p "$disk/share" "$disk/config/Tolvane"
printf '{"onboarding.welcome.status": "completed", "currency.enabled": false, "weather.enabled": false}' >"$defaults"
err="$scratch/err"
XDG_DATA_HOME="$disk/share" XDG_CONFIG_HOME="$disk/config" TOLVANE_AUDIO=null LC_ALL=C.UTF-8 \
  FLOATING_DIAG=1 QT_LOGGING_RULES='com.tolvane.app.shortcuts.info=true' \
  "$bin/tolvane" >/dev/null 2>"$err" &
app=$!
pids+=($app)
check "the timer's shortcut is in force" wait_for "$err" "shortcuts: timer active" 30
fill() { dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null; }
lines() { wc -l <"$err"; }

fill
mark=$(lines)
xdotool key super+alt+4
check "the timer opens" since_in "$err" "$mark" "FLOATDIAG testframe timer.main {{" 20
timer_has_focus() { [ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" = Timer ]; }
wait_until 10 timer_has_focus
mark=$(lines)
xdotool key space
check "the countdown started on the full disk is kept, and said" \
  since_in "$err" "$mark" "FLOATDIAG testframe timer.unsaved {{" 20
check "nothing reached the timers' file" test ! -s "$disk/share/Tolvane/Timer.json"
# The timer's gear opens the settings on its page: that choice is a setting, and it waits too.
read -r gx gy gw gh <<<"$(settled_frame timer.settings "$err")"
mark=$(lines)
xdotool mousemove $((${gx:-0} + ${gw:-0} / 2)) $((${gy:-0} + ${gh:-0} / 2)) click 1
check "the settings window says its change waits" \
  since_in "$err" "$mark" "FLOATDIAG testframe settings.unsaved {{" 20
shot timer-settings-full-disk
tab_kept() { ! grep -q '"settings.tab"' "$defaults"; }
check "the settings file is as it was" tab_kept

mark=$(lines)
rm -f "$disk/filler"
# Nothing else happens: both write again by themselves.
check "room back, the countdown reaches its file" \
  wait_until 40 grep -qs '"duration"' "$disk/share/Tolvane/Timer.json"
check "room back, the settings reach theirs" wait_until 40 grep -qs '"settings.tab"' "$defaults"
check "the timer window no longer says so" since_in "$err" "$mark" "FLOATDIAG testframe timer.unsaved gone" 10
check "the settings window no longer says so" since_in "$err" "$mark" "FLOATDIAG testframe settings.unsaved gone" 10
kill -TERM "$app"
wait "$app" 2>/dev/null
umount "$disk" 2>/dev/null
finish
