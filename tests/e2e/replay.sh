#!/usr/bin/env bash
# Replays: a run of the bot recorded with --record plays again from the replay alone, in a fresh data
# folder, to the same log lines and the same save file; every run keeps its replay as last.replay (the
# one before as last-prev.replay); a replay of another version, of other content or a damaged one is
# refused with a clear message. Usage: replay.sh MECHMORPH WORKDIR
set -euo pipefail
bin="$1" work="$2"
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail() { echo "replay.sh: $*" >&2; exit 1; }

"$bin" --headless --autoplay --levels 1 --seconds 1200 --seed 3 --data-dir rec --record bot.replay >/dev/null 2>rec.err \
  || { cat rec.err >&2; fail "the recorded run failed"; }
[ -s rec/last.replay ] || fail "the run kept no last.replay"
cmp -s bot.replay rec/last.replay || fail "--record and last.replay differ"
"$bin" --replay bot.replay --data-dir play >/dev/null 2>play.err || { cat play.err >&2; fail "the replay failed"; }
# The same lines but for the first (it names the data folder) and the replay's own.
strip() { tail -n +2 "$1/mechmorph.log" | grep -v '\] replay: ' | sed "s|$1/||g"; }
diff <(strip rec) <(strip play) >log.diff || { head -20 log.diff >&2; fail "the replay's log differs from the run's"; }
grep -q "autoplay: survival level 1 won" play/mechmorph.log || fail "the replay did not win the level"
cmp -s rec/SavedGame.json play/SavedGame.json || fail "the replay's save file differs from the run's"
# A replay refuses a data folder that is not empty, and leaves it alone.
cp rec/SavedGame.json keep.json
status=0; "$bin" --replay bot.replay --data-dir rec >/dev/null 2>busy.err || status=$?
[ "$status" = 2 ] && grep -q "is in the way" busy.err || fail "a replay into a used data folder was not refused (status $status)"
cmp -s keep.json rec/SavedGame.json || fail "a refused replay changed the save file"
# The next run keeps the last one's replay beside its own.
"$bin" --headless --seconds 1 --data-dir rec >/dev/null 2>&1
cmp -s bot.replay rec/last-prev.replay || fail "the previous run's replay was not kept as last-prev.replay"

# With the promotion service on, its replies are recorded with the frame they reached the game at, and
# the replay hands them back with the service gone.
here="$(cd "$(dirname "$0")" && pwd)"
cp -r "$here/../../content" content
python3 "$here/promotion_server.py" >port.txt &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -s port.txt ] && break; sleep 0.1; done
port=$(cat port.txt)
sed -i "s|127.0.0.1:[0-9]*/|127.0.0.1:$port/|" content/config/ads.json
sed -i 's/"useServerConfig": false/"useServerConfig": true/' content/config/adsDataHandler.json
"$bin" --headless --autoplay --levels 1 --seconds 1200 --seed 3 --content-dir content --data-dir srec >/dev/null 2>srec.err \
  || { cat srec.err >&2; fail "the run with the promotion service failed"; }
kill $server; wait $server 2>/dev/null || true
[ "$(grep -c ' reply [0-9]* 200 1 ' srec/last.replay)" -ge 3 ] || fail "the promotion replies (game info, icon, picture) were not recorded"
"$bin" --replay srec/last.replay --content-dir content --data-dir splay >/dev/null 2>splay.err || { cat splay.err >&2; fail "the replay with replies failed"; }
diff <(strip srec) <(strip splay) >slog.diff || { head -20 slog.diff >&2; fail "the replay with replies logs otherwise"; }
cmp -s srec/SavedGame.json splay/SavedGame.json || fail "the replay with replies saves otherwise"
# Played against the stock content, the same replay is refused: the content differs.
refuse_content=0; "$bin" --replay srec/last.replay >/dev/null 2>content.err || refuse_content=$?
[ "$refuse_content" = 2 ] && grep -q "recorded with other content" content.err || fail "a replay of other content was not refused"

# Refused with a clear message and status 2.
refuse() {  # NAME TEXT-EXPECTED, the replay in NAME.replay
  local status=0
  "$bin" --replay "$1.replay" >/dev/null 2>"$1.err" || status=$?
  [ "$status" = 2 ] || fail "$1: status $status, expected 2"
  grep -qF -- "$2" "$1.err" || { cat "$1.err" >&2; fail "$1: the message lacks: $2"; }
}
sed 's/^version .*/version 0.0.1/' bot.replay >old.replay
refuse old "recorded by mechmorph 0.0.1"
sed 's/^content .*/content 0000000000000000000000000000000000000000000000000000000000000000/' bot.replay >other.replay
refuse other "recorded with other content"
head -c 20 bot.replay >torn.replay
refuse torn "torn.replay:2: the file ends inside its header"
sed '0,/ dt /s/ dt .*/ dt banana/' bot.replay >bad.replay
refuse bad "dt needs seconds above 0"
printf 'PK\003\004 not a replay\n' >zip.replay
refuse zip "not a mechmorph replay"
refuse missing "cannot read the replay missing.replay"
echo "replay OK"
