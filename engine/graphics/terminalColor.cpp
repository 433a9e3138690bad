/*
 * Maps colours onto what a terminal can show. colorDepth picks the depth from COLORTERM and the
 * terminfo colour count. colorSequence then builds the escape sequence for that depth. It passes
 * the channels straight through at 24 bits, and at lower depths it first finds the nearest palette
 * or basic colour by squared RGB distance.
 */
#include "graphics/terminalColor.h"

#include <climits>
#include <cstring>

namespace tq {

namespace {

// The six levels of each channel in the palette's colour cube.
const int CUBE_LEVELS[6] = {0, 95, 135, 175, 215, 255};
// Palette entries 16 to 231 form a 6x6x6 cube, and 232 to 255 a ramp of 24 greys.
const int CUBE_START = 16;
const int GREY_START = 232;
const int GREY_COUNT = 24;

// The basic colours as the terminal's order numbers them: black, red, green, yellow, blue,
// magenta, cyan, white.
const Rgb BASIC_COLORS[8] = {{0, 0, 0},   {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                             {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// The squared distance orders colours the same way the true distance does, without taking a square
// root.
int squaredDistance(Rgb a, Rgb b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

std::string number(int value) {
  return std::to_string(value);
}

std::string channels(Rgb color) {
  return number(color.red) + ";" + number(color.green) + ";" + number(color.blue);
}

} // namespace

bool operator==(const Rgb &a, const Rgb &b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

bool operator!=(const Rgb &a, const Rgb &b) {
  return !(a == b);
}

ColorDepth colorDepth(const char *colorterm, int terminfo_colors) {
  if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    return ColorDepth::TRUECOLOR;
  if (terminfo_colors >= 256)
    return ColorDepth::PALETTE;
  if (terminfo_colors >= 8)
    return ColorDepth::BASIC;
  return ColorDepth::NONE;
}

Rgb paletteColor(int index) {
  if (index >= GREY_START) {
    // The greys step by 10 from 8: entry 232 is (8,8,8) and entry 255 is (238,238,238).
    const unsigned char grey = static_cast<unsigned char>(8 + 10 * (index - GREY_START));
    return {grey, grey, grey};
  }
  // The cube offset splits into base-6 digits for red, green and blue. Entry 196 gives offset 180:
  // 180/36 = 5 gives red 255, (180/6)%6 = 0 gives green 0, and 180%6 = 0 gives blue 0, so the
  // entry is pure red.
  const int cube = index - CUBE_START;
  return {static_cast<unsigned char>(CUBE_LEVELS[cube / 36]),
          static_cast<unsigned char>(CUBE_LEVELS[(cube / 6) % 6]),
          static_cast<unsigned char>(CUBE_LEVELS[cube % 6])};
}

int nearestPaletteIndex(Rgb color) {
  int best = CUBE_START;
  int best_distance = INT_MAX;
  // Checks all 240 entries from 16 to 255. A strict comparison keeps the lower index on a tie.
  for (int index = CUBE_START; index < GREY_START + GREY_COUNT; index++) {
    const int distance = squaredDistance(color, paletteColor(index));
    if (distance < best_distance) {
      best = index;
      best_distance = distance;
    }
  }
  return best;
}

// On a tie the earlier colour in the terminal's order wins, because the comparison is strict.
int nearestBasicIndex(Rgb color) {
  int best = 0;
  for (int index = 1; index < 8; index++)
    if (squaredDistance(color, BASIC_COLORS[index]) < squaredDistance(color, BASIC_COLORS[best]))
      best = index;
  return best;
}

std::string colorSequence(ColorDepth depth, Rgb foreground, Rgb background) {
  switch (depth) {
  case ColorDepth::TRUECOLOR:
    return "\x1b[38;2;" + channels(foreground) + ";48;2;" + channels(background) + "m";
  case ColorDepth::PALETTE:
    return "\x1b[38;5;" + number(nearestPaletteIndex(foreground)) + ";48;5;" +
           number(nearestPaletteIndex(background)) + "m";
  case ColorDepth::BASIC:
    // Basic foregrounds are 30 to 37 and backgrounds 40 to 47: red on black gives "\x1b[31;40m".
    return "\x1b[" + number(30 + nearestBasicIndex(foreground)) + ";" +
           number(40 + nearestBasicIndex(background)) + "m";
  case ColorDepth::NONE:
    break;
  }
  return "";
}

} // namespace tq
