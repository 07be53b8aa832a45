#!/usr/bin/env bash
# The bot plays for 3,000 s of simulated time; in its report no wave has created more than four enemies
# (the largest wave size) and never more than four wave enemies have been alive at once, although the
# bot kills traffic and buildings too, also while waves are still being created.
# Usage: autoplay_waves.sh MECHMORPH SEED
set -euo pipefail
bin="$1" seed="$2"
data="$(mktemp -d -t mm-waves-XXXXXX)"
trap 'rm -rf "$data"' EXIT
report="$("$bin" --headless --autoplay --seed "$seed" --seconds 3000 --data-dir "$data" 2>/dev/null)"
echo "$report"
line="$(grep -E '^  waves: largest [0-9]+, most alive at once [0-9]+$' <<<"$report")" ||
  { echo "autoplay_waves.sh: the report has no waves line" >&2; exit 1; }
read -r largest alive < <(sed -E 's/.*largest ([0-9]+), most alive at once ([0-9]+)/\1 \2/' <<<"$line")
[ "$largest" -ge 2 ] && [ "$largest" -le 4 ] || { echo "autoplay_waves.sh: largest wave $largest" >&2; exit 1; }
[ "$alive" -ge 1 ] && [ "$alive" -le 4 ] || { echo "autoplay_waves.sh: $alive wave enemies alive at once" >&2; exit 1; }
grep -q "levels played" <<<"$report" || { echo "autoplay_waves.sh: no levels were played" >&2; exit 1; }
echo "waves bounded: largest $largest, most alive $alive"
