#!/usr/bin/env bash
# Runs the game in a window on a virtual X display and checks that the window opened, the script ran to
# its end and the picture was written. Usage: windowed.sh MECHMORPH SCRIPT WORKDIR
set -euo pipefail
bin="$1" script="$2" work="$3"
rm -rf "$work" && mkdir -p "$work" && cd "$work"
if ! command -v xvfb-run >/dev/null; then
  echo "windowed.sh: xvfb-run is missing (scripts/setup installs it)" >&2
  exit 1
fi
xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --script "$script" --window-size 640x360 --data-dir "$work/data" \
  2>"$work/stderr" || { cat "$work/stderr" >&2; exit 1; }
grep -q "window open, OpenGL" "$work/data/mechmorph.log" || { echo "no window was opened" >&2; exit 1; }
[ -s "$work/windowed-main-menu.png" ] || { echo "the picture was not written" >&2; exit 1; }
echo "windowed run OK"
