#!/bin/bash
# SPDX-FileCopyrightText: 2026 The VELMORA developers
#
# SPDX-License-Identifier: MIT

# The pictures of the windows of our own in docs/, as a user sees them: on an
# X server of its own (Xvfb) under openbox, light and dark, at 100 % on a
# 1366x768 screen and at 200 % on a 1920x1080 one, after a queue-depth ALL
# run and a 1 GiB sustained write on DRIVE, with the History of both, and
# the main window with its Tools menu open. Needs Xvfb, openbox, xdotool,
# xprop, xwininfo and ImageMagick's import.
#
#   tests/desktop/window_pictures.sh BUILD_DIR OUT_DIR DRIVE   (OUT_DIR docs: the pictures there)
set -euo pipefail

build=$1 out=$2 drive=$3
program=$build/tests/desktop/own_windows
mkdir -p "$out"

# The last place the program told of a control: "X Y".
place() { grep "^window: at $1 $2 " "$log" | tail -n 1 | awk '{print $(NF-1), $NF}'; }
# Waits up to $2 seconds for a line the program tells.
await() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    grep -q "^window: $1" "$log" && return 0
    sleep 0.1
  done
  echo "no \"$1\" in $log" >&2
  return 1
}
window() { xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1; }
click() {
  local id
  id=$(window "$1")
  xdotool windowactivate --sync "$id"
  # shellcheck disable=SC2046
  xdotool mousemove --window "$id" $(place "$1" "$2") click 1
}
fromTools() {
  click VELMORA m_btnTools
  await "entry $1" 10
  sleep 0.7
  # shellcheck disable=SC2046
  xdotool mousemove $(grep "^window: entry $1 " "$log" | tail -n 1 | awk '{print $(NF-1), $NF}') click 1
}
# Closes the box after a run, if one comes.
closeBox() {
  sleep 1.5
  if [ "$(grep -c '^window: box ' "$log")" -gt "$boxes" ]; then
    boxes=$(grep -c '^window: box ' "$log")
    xdotool key Return
    sleep 0.5
  fi
}
shoot() { sleep 0.7; import -window "$(window "$1")" "$2"; }

pictures() {
  local palette=$1 scale=$2 screen=$3
  local home
  home=$(mktemp -d)
  chmod 700 "$home"
  log=$home/window.log
  boxes=0
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$home/display" &
  local xvfb=$!
  while [ ! -s "$home/display" ]; do sleep 0.1; done
  DISPLAY=:$(cat "$home/display")
  export DISPLAY
  HOME=$home openbox --sm-disable &
  local wm=$!
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.1; done
  local dark=()
  [ "$palette" = dark ] && dark=(VELMORA_TEST_DARK=1)
  env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=xcb \
    QT_SCALE_FACTOR="$scale" "${dark[@]}" "$program" "$drive" >"$log" 2>"$home/err" &
  local app=$!
  await "at VELMORA m_btnTools" 20
  local suffix=$palette-$((scale * 100))

  # The main window and its Tools menu, the window's frame included.
  click VELMORA m_btnTools
  sleep 1
  local main
  main=$(window VELMORA)
  local x y width height
  read -r x y width height < <(xwininfo -id "$main" |
    awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
         /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}')
  local frame=21 # openbox's title bar, which Qt's scale leaves as it is
  import -window root -crop "${width}x$((height + frame))+$x+$((y - frame))" +repage \
    "$out/own-tools-menu-$suffix.png"
  xdotool key Escape

  fromTools "Queue depth..."
  await "at VELMORA - Queue depth m_btnDepthAll" 10
  click "VELMORA - Queue depth" m_btnDepthAll
  await "run ended VELMORA - Queue depth" 300
  closeBox
  shoot "VELMORA - Queue depth" "$out/own-depth-$suffix.png"

  fromTools "Sustained write..."
  await "at VELMORA - Sustained write m_btnStart" 10
  click "VELMORA - Sustained write" m_btnStart
  await "run ended VELMORA - Sustained write" 300
  closeBox
  shoot "VELMORA - Sustained write" "$out/own-sustained-$suffix.png"

  fromTools "History..."
  await "at VELMORA - History m_listRuns" 10
  shoot "VELMORA - History" "$out/own-history-$suffix.png"

  kill "$app" "$wm" "$xvfb"
  wait "$app" "$wm" "$xvfb" 2>/dev/null || true
  rm -rf "$home"
}

for palette in light dark; do
  pictures "$palette" 1 1366x768
  pictures "$palette" 2 1920x1080
done
