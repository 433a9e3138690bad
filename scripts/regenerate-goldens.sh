#!/bin/sh
# Plays the golden input scripts headless and writes their recordings, which `make test` replays:
#   scripts/regenerate-goldens.sh [BUILD_DIR] [FILE...]
# Without FILEs, every tests/golden/*.input. A FILE may also be a recording made by any input
# source (a person, a program playing the game): its input and seed become tests/golden/NAME.input
# first. NAME starts with the program that plays it: dungeon-... or pathfinding-....
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/test}" && pwd)
[ $# -gt 0 ] && shift
golden="$root/tests/golden"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A recording's seed and input lines, with its end, as an input script; a run of steps with the
# same events becomes one line FIRST-LAST.
toScript() {
  awk 'function flush() {
         if (first != "") print (first == last ? first : first "-" last) events
         first = ""
       }
       NR == 1 { print "tarquel-input 1"; next }
       $1 == "seed" { print; next }
       $1 ~ /^[0-9]+$/ {
         rest = substr($0, length($1) + 1)
         if (first != "" && $1 == last + 1 && rest == events) { last = $1; next }
         flush(); first = $1; last = $1; events = rest; next
       }
       $1 == "end" { flush(); print "end " $2 }
       END { flush() }' "$1"
}

regenerate() {
  name=$(basename "$1" .input)
  case "$name" in
    dungeon-*) program="$build/dungeon"; dir="$root"; config="$root/tq-config.txt" ;;
    pathfinding-*) program="$build/examples/pathfinding/pathfinding"
                   dir="$build/examples/pathfinding"; config="$root/examples/pathfinding/tq-config.txt" ;;
    *) echo "$name: the name must start with dungeon- or pathfinding-" >&2; return 1 ;;
  esac
  { grep -v '^headless:' "$config"; echo "headless:true,"; } > "$scratch/config.txt"
  (cd "$dir" && TARQUEL_CONFIG="$scratch/config.txt" TARQUEL_LOG="$scratch/$name.log" \
    TARQUEL_REPLAY="$1" TARQUEL_REPLAY_SPEED=0 TARQUEL_RECORD="$golden/$name.rec" \
    ALSOFT_DRIVERS=null "$program" < /dev/null)
  echo "$golden/$name.rec: $(tail -n 1 "$golden/$name.rec")"
}

if [ $# -eq 0 ]; then
  set -- "$golden"/*.input
fi
for file in "$@"; do
  case "$file" in
    *.input) regenerate "$(cd "$(dirname "$file")" && pwd)/$(basename "$file")" ;;
    *) name=$(basename "$file" .rec)
       toScript "$file" > "$scratch/$name.input"
       cp "$scratch/$name.input" "$golden/$name.input"
       regenerate "$golden/$name.input" ;;
  esac
done
