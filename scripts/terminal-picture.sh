#!/usr/bin/env bash
# Renders a terminal capture with colours (tmux capture-pane -p -e) to a PNG with ImageMagick:
# one character cell per 10 x 20 pixels, in the game's font, on black.
#   scripts/terminal-picture.sh capture.txt picture.png [columns rows]
set -euo pipefail
capture=$1
picture=$2
columns=${3:-80}
rows=${4:-24}
font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf
draw=$(mktemp)
trap 'rm -f "$draw"' EXIT

# Each character becomes one text primitive at its cell, in its colour.
python3 - "$capture" "$draw" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
out = open(sys.argv[2], "w")
basic = ["#000000", "#ff0000", "#00ff00", "#ffff00", "#0000ff", "#ff00ff", "#00ffff", "#ffffff"]
colour = "#ffffff"
for row, line in enumerate(text.split("\n")):
    column = 0
    for part in re.split(r"(\x1b\[[0-9;:]*m)", line):
        if part.startswith("\x1b["):
            numbers = [int(n) if n else 0 for n in re.split("[;:]", part[2:-1])]
            i = 0
            while i < len(numbers):
                n = numbers[i]
                if n in (0, 39):
                    colour = "#ffffff"
                elif 30 <= n <= 37:
                    colour = basic[n - 30]
                elif n in (38, 48) and i + 4 < len(numbers) and numbers[i + 1] == 2:
                    if n == 38:
                        colour = "#%02x%02x%02x" % tuple(numbers[i + 2:i + 5])
                    i += 4
                elif n in (38, 48) and i + 2 < len(numbers) and numbers[i + 1] == 5:
                    i += 2
                i += 1
            continue
        for character in part:
            if character != " ":
                escaped = character.replace("\\", "\\\\").replace("'", "\\'")
                out.write("fill '%s' text %d,%d '%s'\n" % (colour, column * 10, row * 20 + 15, escaped))
            column += 1
PY
convert -size $((columns * 10))x$((rows * 20)) xc:black -font "$font" -pointsize 16 \
  -draw "$(cat "$draw")" "$picture"
