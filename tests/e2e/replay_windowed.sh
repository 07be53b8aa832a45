#!/usr/bin/env bash
# A windowed run played by hand, with real mouse clicks and key presses reaching the game through the
# X server and SDL, is recorded; the replay, played headless in a fresh data folder, logs the same lines
# and writes the same save file. The run: accept the privacy terms, pass the splash screen, open the
# level selection, close its ad, pick survival and level 1, a robot and the sky, close the promotion,
# skip the fly-over and walk the robot with W.
# Usage: replay_windowed.sh MECHMORPH WORKDIR
set -euo pipefail
bin="$1" work="$2"
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail() { echo "replay_windowed.sh: $*" >&2; exit 1; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

# The X server picks a free display number and writes it to display.txt.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>display.txt >xvfb.log 2>&1 &
xvfb=$!
game=""
trap 'kill $game $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s display.txt ] && break; sleep 0.1; done
[ -s display.txt ] || fail "the X server did not start"
display=":$(cat display.txt)"
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# The game runs 50 seconds of its own time and then ends itself; the clicks land in between.
"$bin" --seconds 50 --data-dir rec --record hand.replay >/dev/null 2>rec.err &
game=$!
for _ in $(seq 100); do grep -qs "window open, OpenGL" rec/mechmorph.log && break; sleep 0.1; done
grep -qs "window open, OpenGL" rec/mechmorph.log || { cat rec.err >&2; fail "no window opened"; }
wait_log() {  # TEXT: waits up to 30 s for the game to log TEXT
  for _ in $(seq 300); do grep -qsF -- "$1" rec/mechmorph.log && return 0; sleep 0.1; done
  fail "the game did not log: $1"
}
click() { sleep 1.5; xdotool mousemove "$1" "$2"; sleep 0.1; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; }
sleep 1
click 790 505                       # Accept
wait_log "frames of SplashScreen"   # the main menu is up
click 640 320                       # Play
wait_log "Showing Ad of Sequence with Scene Name : LevelSelection"
sleep 2                             # the ad can be closed after its countdown
click 1165 58                       # the ad's Close
click 235 208                       # Survival
click 130 440                       # level 1
wait_log "frames of LevelSelection"
click 640 640                       # Play on the robot selection
click 340 380                       # the Day sky
sleep 1
click 1107 119                      # the promotion's close
wait_log "frames of PlayerSelection"
sleep 2
click 1150 558                      # Skip the fly-over
window="$(xdotool search --name mechmorph | head -1)"
sleep 0.5
xdotool keydown --window "$window" w
sleep 1.5
xdotool keyup --window "$window" w
wait $game || { cat rec.err >&2; fail "the recorded run failed"; }
game=""
grep -q " key " hand.replay || fail "no key event was recorded"
grep -q " pos " hand.replay || fail "no mouse event was recorded"

"$bin" --replay hand.replay --data-dir play >/dev/null 2>play.err || { cat play.err >&2; fail "the replay failed"; }
# The same lines but for the first (it names the data folder), the replay's own, and the window's own
# (its OpenGL version and each screen's frame rate, which a headless replay does not have).
strip() {
  tail -n +2 "$1/mechmorph.log" | grep -v -e '\] replay: ' -e '\] window open, ' -e '\] frames of ' | sed "s|$1/||g"
}
diff <(strip rec) <(strip play) >log.diff || { head -20 log.diff >&2; fail "the replay's log differs from the run's"; }
grep -q "frames of GamePlay" rec/mechmorph.log || fail "the run never reached the level"
cmp -s rec/SavedGame.json play/SavedGame.json || fail "the replay's save file differs from the run's"
echo "windowed replay OK: $(strip play | wc -l) log lines alike"
