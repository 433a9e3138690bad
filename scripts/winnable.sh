#!/usr/bin/env bash
# Plays one autoplayed game headless for each seed from 1 to SEEDS and reports the win rate, the
# steps to win (median and 90th percentile) and, for each game not won, the seed, the room and
# what killed the hero, with the game's log (and its recording when the game can record) kept in
# OUT_DIR.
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

seq 1 "$seeds" | xargs -P "$(nproc)" -I{} bash -c 'play {}' | sort -n > "$out/results.txt"

awk -v out="$out" '
  $2 == "won:" { won++; steps[won] = $3 }
  $2 != "won:" { lost[++losses] = $0 }
  END {
    total = won + losses
    printf "winnable: %d of %d seeds won (%.1f %%)\n", won, total, total ? 100 * won / total : 0
    if (won > 0) {
      n = asort(steps)
      median = n % 2 ? steps[(n + 1) / 2] : (steps[n / 2] + steps[n / 2 + 1]) / 2
      p90 = steps[int(0.9 * n + 0.999999) > n ? n : int(0.9 * n + 0.999999)]
      printf "steps to win: median %d, 90th percentile %d\n", median, p90
    }
    for (i = 1; i <= losses; i++) {
      split(lost[i], parts, " ")
      printf "not won: seed %s: %s\n", parts[1], substr(lost[i], length(parts[1]) + 2)
    }
    if (losses > 0)
      printf "logs and recordings of the games not won: %s/seed-N.*\n", out
  }' "$out/results.txt"
# Only the games not won keep their files.
while read -r seed result _; do
  if [ "$result" = "won:" ]; then
    rm -f "$out/seed-$seed.log" "$out/seed-$seed.rec"
  fi
done < "$out/results.txt"
