# Sourced by the bench scripts that run the app on an X server (and a session bus) of their
# own, in a scratch folder that nothing of the user's session reaches.

# own_session VARIABLE ARGS...: runs this script again with ARGS on an Xvfb + openbox and a
# session bus started for it; the run inside has VARIABLE set and goes on past this call.
own_session() {
  # Local, not exported: the run inside has no use for it.
  local own_bus=1
  own_display "$@"
}

# own_display VARIABLE ARGS...: the same without a bus of its own, for the benches that measure
# the app with whatever bus (or none) the caller has.
own_display() {
  local inner=$1
  shift
  [ -n "${!inner:-}" ] && return 0
  export "$inner"=1
  exec xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp" \
    ${own_bus:+dbus-run-session --} "$root/tests/e2e/with-wm.sh" "$0" "$@"
}

# own_scratch: makes "$scratch" (removed at exit, with the app in "$app" killed) and points the
# temporary and runtime folders into it. The variables unset here would send the app's data,
# platform or logging elsewhere than a user's run has them. A script with more to end at exit
# sets its own trap after this call, and removes "$scratch" there.
own_scratch() {
  scratch=$(mktemp -d)
  app=""
  trap '[ -n "$app" ] && kill "$app" 2>/dev/null; rm -rf "$scratch"' EXIT
  export TMPDIR="$scratch" XDG_RUNTIME_DIR="$scratch/run" LC_ALL=C.UTF-8
  unset APP_STORE CFFIXED_USER_HOME TOLVANE_VERIFY_DATA_DIR QT_QPA_PLATFORM QT_LOGGING_RULES
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}
