#!/usr/bin/env bash
# Font configurations no one writes on purpose cannot hold up the start. The shipping app under
# Xvfb + openbox, once per configuration, each in a home of its own with a named pipe among the
# user's fonts beside it (so the font guard writes a configuration of its own): a 1 MB
# configuration of 10,000 rules (under the bound of a file) that includes itself twice, two files that include each other,
# a chain of 200 includes, files past the size bounds, and pipes as configuration files. Each
# time the bar shows, the log says what was left out, and SIGTERM quits.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"

export TOLVANE_AUDIO=null
rules() { # rules COUNT: COUNT match rules, some 90 bytes each
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++)
    printf "<match><test name=\"size\"><int>%d</int></test><edit name=\"size\"><int>12</int></edit></match>\n", i }'
}
conf() { # conf FILE BODY...: a configuration file holding BODY
  mkdir -p "$(dirname "$1")"
  { echo '<?xml version="1.0"?>'; echo '<fontconfig>'; shift; printf '%s\n' "$@"; echo '</fontconfig>'; } >"$1"
}
inc() { echo "<include ignore_missing=\"yes\">$1</include>"; }

# Each case: its name, the function that writes its configuration in $user, and what the log
# says of it (beside the pipe among the fonts), a grep pattern or empty.
self_include() {
  conf "$user/fonts.conf" "$(inc "$user/fonts.conf")" "$(rules 10000)" "$(inc "$user/fonts.conf")"
}
mutual_include() {
  conf "$user/fonts.conf" "$(rules 10)" "$(inc "$user/other.conf")"
  conf "$user/other.conf" "$(rules 10)" "$(inc "$user/fonts.conf")"
}
deep_chain() {
  conf "$user/fonts.conf" "$(inc "$user/chain/0.conf")"
  for i in $(seq 0 199); do conf "$user/chain/$i.conf" "$(rules 2)" "$(inc "$user/chain/$((i + 1)).conf")"; done
}
huge_files() {
  local body=() i
  for i in 0 1 2 3 4 5 6; do
    conf "$user/big$i.conf" "$(rules 11000)"
    body+=("$(inc "$user/big$i.conf")")
  done
  conf "$user/huge.conf" "$(rules 26000)"
  conf "$user/fonts.conf" "${body[@]}" "$(inc "$user/huge.conf")"
}
pipes() {
  mkdir -p "$user/conf.d"
  mkfifo "$user/conf.d/10-pipe.conf" "$user/pipe.conf"
  conf "$user/fonts.conf" "$(inc "$user/pipe.conf")" "$(rules 10)"
}
cases=(
  "self_include|"
  "mutual_include|"
  "deep_chain|chain/[0-9]*.conf is nested too deep in the font configuration"
  "huge_files|big[0-9].conf would take the font configuration past 4 MiB"
  "huge_files|huge.conf is larger than 2 MiB"
  "pipes|conf.d/10-pipe.conf is not a regular file (it is a FIFO)"
  "pipes|pipe.conf is not a regular file (it is a FIFO)"
)

err="$scratch/err"
done_cases=" "
for entry in "${cases[@]}"; do
  make=${entry%%|*}
  said=${entry#*|}
  # A case with two lines to say runs once; its second line is read from the same log.
  if [[ $done_cases == *" $make "* ]]; then
    [ -n "$said" ] && check "$make: the log says: $said" grep -q -- "$said" "$scratch/$make.err"
    continue
  fi
  done_cases+="$make "
  export HOME="$scratch/$make" XDG_CONFIG_HOME="$scratch/$make/.config"
  export XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
  welcome_seen "$HOME"
  printf '{"onboarding.welcome.status": "completed", "currency.enabled": false, "weather.enabled": false}' \
    >"$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"
  user="$XDG_CONFIG_HOME/fontconfig"
  mkdir -p "$HOME/.fonts" "$user"
  mkfifo "$HOME/.fonts/Broken.ttf"
  "$make"
  "$bin/tolvane" >/dev/null 2>"$scratch/$make.err" &
  pids+=($!)
  app=$!
  bar=$(status_bar) || bar=""
  check "$make: the bar shows" test -n "$bar"
  check "$make: the pipe among the fonts is said" \
    grep -q "Fonts from $HOME/.fonts are not used: $HOME/.fonts/Broken.ttf is not a regular file (it is a FIFO)" "$scratch/$make.err"
  [ -n "$said" ] && check "$make: the log says: $said" grep -q -- "$said" "$scratch/$make.err"
  kill -TERM "$app"
  gone() { ! kill -0 "$app" 2>/dev/null; }
  check "$make: SIGTERM quits" wait_until 15 gone
  gone || kill -9 "$app" 2>/dev/null
  cat "$scratch/$make.err" >>"$err"
done
finish
