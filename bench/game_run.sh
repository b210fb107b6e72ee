#!/usr/bin/env bash
# The whole game, measured through its executable (Release): the cold start
# to the first home frame, the frame time of a level being played with
# rendering, and the peak memory of a ten-minute headless play. Headless
# runs step simulated time, so the waits the start-up itself specifies cost
# no wall time; what the figures show is the work beyond them.
#   bench/game_run.sh GAME [MINUTES]
set -euo pipefail
game=${1:?usage: bench/game_run.sh GAME [MINUTES]}
minutes=${2:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
services=$root/tests/levels/services.json
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== cold start (fresh data folder, first session)"
for i in 1 2 3; do
  rm -rf "$work/start"
  "$game" --headless --data "$work/start" --services "$services" --timings --seconds 3 2>/dev/null |
    grep -E "first frame [0-9]" || true
done

echo "== level 1 played by its replay, with rendering"
rm -rf "$work/level"
"$game" --headless --level 1 --replay "$root/tests/levels/level01.replay" --data "$work/level" \
  --services "$services" --timings --quit-after-replay 4 --seconds 120 2>/dev/null | grep -E "timing: scene '.*':" || true

echo "== $minutes minutes of headless play (level 1, then its win screen)"
rm -rf "$work/long"
"$game" --headless --level 1 --replay "$root/tests/levels/level01.replay" --data "$work/long" \
  --services "$services" --timings --seconds $((minutes * 60)) 2>/dev/null | grep -E "peak memory|game:" || true
