#!/usr/bin/env bash
# A chain of icon themes the toolkit would parse whole at its first icon is turned down at the
# start; an ordinary home is left as it is. The shipping app under Xvfb + openbox, in three
# homes, each with a Fave Apps candidate whose icon (magenta) is in the user's hicolor folder:
# - ordinary: nothing in the user's theme folders but that icon;
# - chain: 19 themes of 900 KB index files in ~/.icons, each inheriting the next, the desktop's
#   theme (Adwaita) first;
# - hicolor: the same, and a ~/.icons/hicolor that leads into the chain too;
# - named: the chain's first theme is the one the desktop names (KDE's setting), so the
#   installed Adwaita takes its place.
# In each the bar shows, the log says the guard's decision once (nothing in the ordinary home),
# and the Fave Apps chooser opens and draws the candidate's icon.
set -u
bin=$1
source "$(dirname "$0")/lib.sh"
shots=${TOLVANE_E2E_SHOTS:-}

plant_chain() { # plant_chain FOLDER [FIRST]: the 19 themes, FIRST (default Adwaita) first
  python3 - "$1" "${2:-Adwaita}" <<'PY'
import os, sys
folder, first = sys.argv[1], sys.argv[2]
filler = ("# " + "x" * 98 + "\n") * (900 * 1024 // 101)
for i in range(19):
    name = first if i == 0 else "Chain%d" % i
    os.makedirs(os.path.join(folder, name), exist_ok=True)
    with open(os.path.join(folder, name, "index.theme"), "w") as f:
        f.write("[Icon Theme]\nName=%s\n" % name + filler +
                ("Inherits=Chain%d\n" % (i + 1) if i + 1 < 19 else ""))
PY
}

# magenta PNG: how many pixels of PNG are the candidate's icon's colour.
magenta() {
  convert "$1" -alpha off -fuzz 15% -fill black +opaque '#e000e0' -fill white -opaque '#e000e0' \
    -format '%[fx:int(mean*w*h)]' info: 2>/dev/null || echo 0
}

bar_shows() { status_bar >/dev/null; }

run_home() { # run_home KIND
  local kind=$1 err chooser said x y w h
  export HOME="$scratch/$kind"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" TOLVANE_AUDIO=null
  export XDG_CACHE_HOME="$HOME/.cache"
  welcome_seen "$HOME"
  local apps="$XDG_DATA_HOME/applications" themed="$XDG_DATA_HOME/icons/hicolor/48x48/apps"
  mkdir -p "$apps" "$themed"
  # Full colour: the chooser's decoding of a one-bit palette picture is another matter.
  convert -size 48x48 xc:'#e000e0' "PNG32:$themed/org.test.chain.png"
  printf '[Desktop Entry]\nType=Application\nName=Chain Candidate\nExec=/bin/true\nIcon=org.test.chain\n' \
    >"$apps/org.test.Chain.desktop"
  printf '{"onboarding.welcome.status": "completed", "kavoLaunch.seeded": true, "currency.enabled": false, "weather.enabled": false}' \
    >"$XDG_CONFIG_HOME/Tolvane/com.varnoli.tolvane.json"
  case $kind in
    chain) plant_chain "$HOME/.icons" ;;
    named)
      # The desktop names the chain's first theme as the user's icon theme.
      plant_chain "$HOME/.icons" Hostile
      printf '[Icons]\nTheme=Hostile\n' >"$XDG_CONFIG_HOME/kdeglobals"
      ;;
    hicolor)
      plant_chain "$HOME/.icons"
      # hicolor's own index, read last in every chain, leads into the chain as well.
      mkdir -p "$HOME/.icons/hicolor"
      printf '[Icon Theme]\nName=hicolor\nInherits=Chain1\n' >"$HOME/.icons/hicolor/index.theme"
      ;;
  esac

  err="$scratch/$kind.err"
  FLOATING_DIAG=1 "$bin/tolvane" >/dev/null 2>"$err" &
  pids+=($!)
  local app=$!
  check "$kind: the bar shows" bar_shows
  check "$kind: the Kavo Launch shortcut registers" wait_for "$err" "kavoLaunch active" 30
  said=$(grep -c "The icon theme .* is not used" "$err")
  case $kind in
    ordinary) check "$kind: the icon theme is left as it is" test "$said" -eq 0 ;;
    chain)
      check "$kind: the chain is turned down for hicolor, said once" test "$said" -eq 1
      check "$kind: the log names the bound it passed" grep -qF \
        "The icon theme Adwaita is not used: its index files come to more than 2048 KB; icons come from hicolor for this run." "$err"
      ;;
    named)
      check "$kind: the chain is turned down for the system's Adwaita, said once" test "$said" -eq 1
      check "$kind: the log names the theme the desktop named" grep -qF \
        "The icon theme Hostile is not used: its index files come to more than 2048 KB; icons come from Adwaita for this run." "$err"
      ;;
    hicolor)
      check "$kind: the chain is turned down for the system's hicolor, said once" test "$said" -eq 1
      check "$kind: the log names the folders left out" grep -qF \
        "icons come from hicolor, without the icons in $HOME/.icons, $XDG_DATA_HOME/icons for this run." "$err"
      ;;
  esac

  local mark
  mark=$(wc -l <"$err")
  xdotool key super+alt+8
  check "$kind: Super+Alt+8 shows the launcher" \
    since_in "$err" "$mark" "FLOATDIAG testframe launch.capsule.apps {{" 20
  read -r x y w h <<<"$(settled_frame launch.capsule.apps "$err")"
  [ -n "${h:-}" ] && xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  check "$kind: Fave Apps shows its Add card" wait_for "$err" "FLOATDIAG testframe launch.add {{" 10
  read -r x y w h <<<"$(settled_frame launch.add "$err")"
  [ -n "${h:-}" ] && xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  check "$kind: the Add card opens the chooser" wait_for_window "Fave Apps" 15
  chooser=$(viewable_window "Fave Apps")
  # The icon is read off the main thread and comes in after the list.
  has_icon() {
    import -window "$chooser" "$scratch/$kind-chooser.png" 2>/dev/null &&
      [ "$(magenta "$scratch/$kind-chooser.png")" -gt 40 ]
  }
  check "$kind: the chooser draws the candidate's icon" wait_until 10 has_icon
  [ -n "$shots" ] && mkdir -p "$shots" && import -window root "$shots/themes-chain-$kind.png" 2>/dev/null
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
}

run_home ordinary
run_home chain
run_home hicolor
XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 run_home named
finish
