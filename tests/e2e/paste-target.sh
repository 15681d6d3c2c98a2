# The other application's text window that the paste and typing checks work in, for the e2e
# scripts that source it after lib.sh. It prints "READY" once up and "TEXT <content>" on every
# change of its text.


# --sync waits for the window manager without end when it is slow to answer: each try is capped.
activate_target() { timeout 3 xdotool search --name '^paste target$' windowactivate --sync >/dev/null 2>&1; }

# start_paste_target PROGRAM: starts the text window and makes it the active window (two checks).
start_paste_target() {
  "$1" >"$scratch/target" 2>/dev/null &
  pids+=($!)
  check "the text window is up" wait_for "$scratch/target" READY 20
  check "the text window is active" wait_until 30 activate_target
}
