# Helpers for the e2e scripts: a scratch world per script, checks that count, a summary line.
passed=0
failed=0
scratch=$(mktemp -d /tmp/tolvane-e2e.XXXXXX)
export HOME="$scratch/home" TMPDIR="$scratch" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The scripts are about the tools, not a first launch: in this home the welcome setup counts as
# seen, so it opens over nothing (onboarding.sh walks first launches in homes of its own).
# welcome_seen HOME: the same for the identities' defaults in another home, such as the
# "<APP_STORE>/Home" of an isolated prototype run.
welcome_seen() {
  mkdir -p "$1/.config/Tolvane"
  local identity
  for identity in com.varnoli.tolvane com.varnoli.check com.varnoli.tolvane.floatingproto; do
    printf '{"onboarding.welcome.status": "completed"}\n' >"$1/.config/Tolvane/$identity.json"
  done
}
welcome_seen "$HOME"
unset APP_STORE CFFIXED_USER_HOME TOLVANE_VERIFY_DATA_DIR QT_QPA_PLATFORM

pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

check() { # check NAME CONDITION-COMMAND...
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); echo "PASS $name"
  else failed=$((failed + 1)); echo "FAIL $name"; fi
}

# wait_for FILE TEXT [SECONDS]: true once FILE holds TEXT.
wait_for() {
  local deadline=$((SECONDS + ${3:-20}))
  while [ $SECONDS -lt $deadline ]; do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# in_scratch COMMAND... &: runs COMMAND in the scratch folder with core dumps on, in place of
# the background shell (so `$!` names it): a crash leaves its core where explain_end finds it,
# and the core goes with the folder.
in_scratch() {
  cd "$scratch" && ulimit -c unlimited 2>/dev/null
  exec "$@"
}

# explain_end LOG STATUS PROGRAM: when a run of PROGRAM ended with STATUS other than 0, what it
# left to read: the last lines of its log LOG and, where it left a core file in the scratch
# folder (see in_scratch) and gdb is at hand, the stacks of its threads; the core goes then.
explain_end() {
  [ "$2" -eq 0 ] && return 0
  echo "--- the app ended with status $2; the last 30 lines of its log ($1)"
  tail -n 30 "$1"
  local core
  core=$(ls -t "$scratch"/core* 2>/dev/null | head -n1)
  [ -n "$core" ] || return 0
  if command -v gdb >/dev/null; then
    echo "--- the stacks of its threads ($core)"
    gdb -batch -nx -ex 'thread apply all bt 40' "$3" "$core" 2>/dev/null | grep -E '^(Thread|#)'
  else
    echo "--- it left $core; gdb is not installed to read it"
  fi
  rm -f "$core"
}

finish() {
  echo "$passed passed, $failed failed"
  # The scratch folder goes with the script: a failure keeps the end of the app's log in the
  # test's output, where a run on another machine can still be read.
  if [ "$failed" -gt 0 ] && [ -s "$scratch/err" ]; then
    echo "--- the last 40 lines of the app's log ($scratch/err)"
    tail -n 40 "$scratch/err"
  fi
  [ "$failed" -eq 0 ]
}

# status_bar: the id of our mapped status bar window (Xvfb has no tray), waiting up to 10 s.
status_bar() {
  local id="" _
  for _ in $(seq 1 100); do
    id=$(xwininfo -root -tree 2>/dev/null | grep -F '"Tolvane status bar"' | awk '{print $1}' | head -n1)
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# click_module_icon TOOL LOG [SECONDS]: clicks along the bar, left of the Shelf's item, until
# the tool's own icon answers in LOG (the app runs with com.tolvane.app.navigation.info on);
# prints the x that hit it. A spot gets SECONDS (default 15) to answer, and the next spot is
# clicked only once this one answered or the time ran out: under load an icon's answer can come
# late, and a click on the next spot, still on the same icon, would toggle its panel back. The
# bar's items touch, and each module's icon answers every click, so the time is spent only on
# a spot that never answers.
click_module_icon() {
  local bar bx bw x opened seen deadline
  bar=$(status_bar) || return 1
  bx=$(xwininfo -id "$bar" | awk '/Absolute upper-left X/ {print $4}')
  bw=$(xwininfo -id "$bar" | awk '/Width:/ {print $2}')
  opened() { grep -c "module bar: open .* fromIcon=true" "$2" 2>/dev/null; }
  for x in $(seq $((bx + 6)) 10 $((bx + bw - 34))); do
    seen=$(opened "$1" "$2")
    xdotool mousemove "$x" 12 click 1
    deadline=$((SECONDS + ${3:-15}))
    while [ "$(opened "$1" "$2")" -eq "$seen" ] && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
    if grep "module bar: open .* fromIcon=true" "$2" | tail -n +$((seen + 1)) |
      grep -qF "module bar: open $1 fromIcon=true"; then
      echo "$x"
      return 0
    fi
  done
  return 1
}

# test_frame NAME LOG: the last frame LOG reports for a test identifier (the app runs with
# FLOATING_DIAG), as "x y w h" on the X screen, y running down from the top.
test_frame() {
  local height
  height=$(xwininfo -root | awk '/Height:/ {print $2}')
  grep "FLOATDIAG testframe $1 {{" "$2" | tail -1 |
    sed 's/.*{{\([-0-9.]*\), \([-0-9.]*\)}, {\([0-9.]*\), \([0-9.]*\)}}.*/\1 \2 \3 \4/' |
    awk -v H="$height" '{ printf "%d %d %d %d\n", $1, H - $2 - $4, $3, $4 }'
}
# test_frame_centre NAME LOG: "x y", the middle of that frame.
test_frame_centre() {
  test_frame "$1" "$2" | awk '{ printf "%d %d\n", $1 + $3 / 2, $2 + $4 / 2 }'
}

# settled_frame NAME LOG [SECONDS]: "x y w h" of NAME once its last frame lies wholly on the
# screen and stayed put for half a second. A panel lays out before its window is placed and
# may still glide in, so under load the first frames are not where a pointer meets it.
settled_frame() {
  local deadline=$((SECONDS + ${3:-10})) last="" now sw sh x y w h
  read -r sw sh <<<"$(xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')"
  while [ $SECONDS -lt $deadline ]; do
    now=$(test_frame "$1" "$2")
    read -r x y w h <<<"$now"
    if [ -n "${h:-}" ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$sw" ] &&
      [ $((y + h)) -le "$sh" ] && [ "$now" = "$last" ]; then
      echo "$now"
      return 0
    fi
    last=$now
    sleep 0.5
  done
  return 1
}

# wait_until SECONDS COMMAND...: true once COMMAND succeeds within the time. Every wait for
# an event in these scripts goes through it (or the helpers below built on it), with a bound
# generous enough for a busy machine; a fixed sleep is left only where the time itself is what
# is tested, and says so.
wait_until() {
  local deadline=$((SECONDS + $1)); shift
  while [ $SECONDS -lt $deadline ]; do "$@" && return 0; sleep 0.05; done
  return 1
}

# awaited NAME SECONDS WHAT COMMAND...: check NAME, COMMAND succeeding within SECONDS; when it
# does not, says WHAT was waited for, with what the function named by `awaited_context` (if set)
# prints. Once `budget_end` is set (a time of $SECONDS) the waits share that budget, so a case
# whose every wait fails still ends, saying why, well within its limit: past it each check is
# tried for a second.
awaited() {
  local name=$1 seconds=$2 what=$3 left
  shift 3
  if [ -n "${budget_end:-}" ]; then
    left=$((budget_end - SECONDS))
    [ "$left" -lt "$seconds" ] && seconds=$((left > 1 ? left : 1))
  fi
  if wait_until "$seconds" "$@"; then
    check "$name" true
    return 0
  fi
  echo "waited ${seconds} s for ${what}${awaited_context:+; $($awaited_context)}"
  check "$name" false
  return 1
}

# viewable NAME: a window named NAME is mapped and viewable.
viewable() { xwininfo -name "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
# wait_for_window NAME [SECONDS]: true once a window named NAME is viewable (default 10 s).
wait_for_window() { wait_until "${2:-10}" viewable "$1"; }
# wait_gone NAME [SECONDS]: true once no window named NAME is viewable (default 10 s).
not_viewable() { ! viewable "$1"; }
wait_gone() { wait_until "${2:-10}" not_viewable "$1"; }

# popup_menu_shown: some popup menu is mapped (a menu the app opened on a click, titled or not).
popup_menu_shown() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1}'); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q POPUP_MENU || continue
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
  done
  return 1
}

# holds_still NAME: true once the named window stands where it stood at the last call (the
# first call only takes its place); `wait_until 10 holds_still NAME` waits for it to be placed.
holds_still() {
  local now
  now=$(xdotool search --name "^$1\$" getwindowgeometry 2>/dev/null | tr -d '\n')
  [ -n "$now" ] && [ "$now" = "${still_last:-}" ] && return 0
  still_last=$now
  return 1
}

# holds FILE TEXT: FILE holds TEXT now (the one-look form of wait_for, for awaited).
holds() { grep -qF -- "$2" "$1" 2>/dev/null; }
# lines_of FILE: the number of lines FILE holds now, the N of since_in.
lines_of() { wc -l <"$1" 2>/dev/null || echo 0; }
# logged_since FILE N TEXT: FILE holds TEXT after its first N lines.
logged_since() { tail -n +$(($2 + 1)) "$1" 2>/dev/null | grep -qF -- "$3"; }
# since_in FILE N TEXT [SECONDS]: true once FILE holds TEXT after its first N lines (10 s).
since_in() { wait_until "${4:-10}" logged_since "$1" "$2" "$3"; }

# clipboard_is TEXT: the clipboard comes to hold exactly TEXT within 5 s.
clipboard_holds() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
clipboard_is() { wait_until 5 clipboard_holds "$1"; }

# stacking_position WINDOW: the window's place in the window manager's stacking list, bottom
# first; nothing while the manager has not listed it (or publishes no list yet).
stacking_position() {
  local i=0 w
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -F '# ' | sed 's/.*# //; s/,//g'); do
    [ $((w)) -eq $(($1)) ] && { echo $i; return 0; }
    i=$((i + 1))
  done
  return 1
}
# stacked_above UPPER LOWER: both windows are listed and UPPER lies above LOWER.
stacked_above() {
  local upper lower
  upper=$(stacking_position "$1") && lower=$(stacking_position "$2") && [ "$upper" -gt "$lower" ]
}

# frame_of WINDOW: the root's child that holds WINDOW (the window manager's frame, or the
# window itself when it has none).
frame_of() {
  local w=$(($1)) parent root
  root=$(($(xwininfo -root | awk '/Window id:/ {print $4}')))
  while :; do
    parent=$(xwininfo -id "$w" -tree 2>/dev/null | awk '/Parent window id:/ {print $4}')
    [ -n "$parent" ] || return 1
    [ $((parent)) -eq "$root" ] && break
    w=$((parent))
  done
  echo "$w"
}
# server_above UPPER LOWER: the X server's own stacking (the root's children, override-redirect
# windows included) has UPPER's frame above LOWER's.
server_above() {
  local upper lower i=0 u=-1 l=-1 w
  upper=$(frame_of "$1") && lower=$(frame_of "$2") || return 1
  for w in $(xwininfo -root -children | awk '/^ +0x/ {print $1}' | tac); do
    [ $((w)) -eq $((upper)) ] && u=$i
    [ $((w)) -eq $((lower)) ] && l=$i
    i=$((i + 1))
  done
  [ "$u" -ge 0 ] && [ "$l" -ge 0 ] && [ "$u" -gt "$l" ]
}

# viewable_window NAME: the id of a viewable window named exactly NAME (nothing while none is).
viewable_window() {
  local id
  for id in $(xdotool search --name "^$1\$" 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo "$id"; return 0; }
  done
  return 1
}

# The accessibility bus, read as a screen reader reads it. a11y_connect sets a11y_bus once the
# session bus runs; the other two take an object as "BUS PATH".
a11y_connect() {
  a11y_bus=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ')
}
# children BUS PATH: "BUS PATH" of each child of the object.
children() {
  dbus-send --bus="$a11y_bus" --print-reply=literal --dest="$1" "$2" \
    org.a11y.atspi.Accessible.GetChildren 2>/dev/null |
    grep -oE '(:[0-9.]+|/org/a11y/atspi/accessible/[A-Za-z0-9_]+)' | paste -d' ' - -
}
# property BUS PATH NAME: a string property of the object's Accessible interface, on a line.
property() {
  dbus-send --bus="$a11y_bus" --print-reply=literal --dest="$1" "$2" \
    org.freedesktop.DBus.Properties.Get string:org.a11y.atspi.Accessible "string:$3" \
    2>/dev/null | sed 's/^ *variant *//'
  echo
}
# accessible_name BUS PATH: the object's name as a screen reader says it, on a line.
accessible_name() { property "$1" "$2" Name; }
# accessible_shown TEXT: an object named TEXT is on the accessibility bus, looked for from the
# top down (a label is there only while it shows).
accessible_shown() {
  local queue=() next
  mapfile -t queue < <(children org.a11y.atspi.Registry /org/a11y/atspi/accessible/root)
  while [ ${#queue[@]} -gt 0 ]; do
    next=${queue[0]}; queue=("${queue[@]:1}")
    [ "$(accessible_name $next)" = "$1" ] && return 0
    mapfile -t -O ${#queue[@]} queue < <(children $next)
  done
  return 1
}

# frame_inked NAME LOG FILE: the screen's pixels in the last frame LOG reports for NAME, saved to
# FILE, hold dark text on a light ground (at least 20 pixels of each), as a notice capsule does.
frame_inked() {
  local x y w h dark light
  read -r x y w h <<<"$(test_frame "$1" "$2")"
  [ -n "${h:-}" ] && import -window root -crop "${w}x${h}+${x}+${y}" +repage "$3" 2>/dev/null ||
    return 1
  dark=$(convert "$3" -colorspace Gray -threshold 35% -negate -format '%[fx:int(w*h*mean)]' info:)
  light=$(convert "$3" -colorspace Gray -threshold 85% -format '%[fx:int(w*h*mean)]' info:)
  [ "${dark:-0}" -ge 20 ] && [ "${light:-0}" -ge 20 ]
}

# start_sound_server LOG: a sound server private to this run, one null output "heard" and
# nothing loaded from the machine's own configuration, its own log in LOG; its pid in
# $sound_server, its socket in $PULSE_SERVER.
start_sound_server() {
  local socket="$XDG_RUNTIME_DIR/pulse/native"
  export PULSE_SERVER="unix:$socket"
  pulseaudio --daemonize=no -n --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
    --realtime=no --high-priority=no --log-target=stderr \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$socket" \
    -L "module-null-sink sink_name=heard rate=44100" >/dev/null 2>"$1" &
  sound_server=$!
  pids+=("$sound_server")
}
