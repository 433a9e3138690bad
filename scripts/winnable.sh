#!/usr/bin/env bash
# Plays one autoplayed game headless for each seed from 1 to SEEDS and reports the win rate, the
# steps to win (median and 90th percentile) and, for each game not won, the seed, the room and
# what killed the hero, with the game's log (and its recording when the game can record) kept in
# OUT_DIR. WINNABLE_JOBS games play at once (default 2).
set -euo pipefail
dungeon=${1:?usage: winnable.sh DUNGEON [SEEDS] [OUT_DIR]}
seeds=${2:-200}
out=${3:-build/winnable}
here=$(cd "$(dirname "$0")/.." && pwd)
dungeon=$(cd "$(dirname "$dungeon")" && pwd)/$(basename "$dungeon")

export ALSOFT_DRIVERS=null
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$here"

play() {
  local seed=$1
  local line
  line=$(TARQUEL_LOG="$out/seed-$seed.log" "$dungeon" --autoplay --fast --seed "$seed" \
    --record "$out/seed-$seed.rec" 2>/dev/null || true)
  echo "$seed $line"
}
export -f play
export dungeon out

seq 1 "$seeds" | xargs -P "${WINNABLE_JOBS:-2}" -I{} bash -c 'play {}' | sort -n > "$out/results.txt"

total=$(wc -l < "$out/results.txt")
won=$(awk '$2 == "won:"' "$out/results.txt" | wc -l)
awk -v won="$won" -v total="$total" \
  'BEGIN { printf "winnable: %d of %d seeds won (%.1f %%)\n", won, total, total ? 100 * won / total : 0 }'
if [ "$won" -gt 0 ]; then
  awk '$2 == "won:" { print $3 }' "$out/results.txt" | sort -n | awk '
    { steps[NR] = $1 }
    END {
      median = NR % 2 ? steps[(NR + 1) / 2] : (steps[NR / 2] + steps[NR / 2 + 1]) / 2
      rank = int(0.9 * NR); if (rank < 0.9 * NR) rank++
      printf "steps to win: median %d, 90th percentile %d\n", median, steps[rank]
    }'
fi
awk '$2 != "won:" { seed = $1; $1 = ""; printf "not won: seed %s:%s\n", seed, $0 }' "$out/results.txt"
if [ "$won" -lt "$total" ]; then
  # The games ran headless without pauses; their replays need the same settings.
  { grep -v -e '^headless:' -e '^frame_time:' tq-config.txt
    echo "headless:true,"
    echo "frame_time:0,"; } > "$out/replay-config.txt"
  echo "logs and recordings of the games not won: $out/seed-N.log, $out/seed-N.rec"
  echo "replay one: TARQUEL_CONFIG=$out/replay-config.txt $dungeon --replay $out/seed-N.rec --fast"
fi
# Only the games not won keep their files.
while read -r seed result _; do
  if [ "$result" = "won:" ]; then
    rm -f "$out/seed-$seed.log" "$out/seed-$seed.rec"
  fi
done < "$out/results.txt"
