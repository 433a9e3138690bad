// Colours for terminals of each depth: the depth a terminal offers, and the nearest colour of a
// palette.
#include <gtest/gtest.h>

#include "graphics/terminalColor.h"

namespace {

using tq::ColorDepth;
using tq::Rgb;

// A COLORTERM of "truecolor" or "24bit" gives true colour whatever the colour count. Any other
// value, or none, falls back to the count: 256 gives the palette, 88 and 8 give basic colours, and
// 2 or 0 give none.
TEST(TerminalColor, DepthComesFromColortermThenTheColourCount) {
  struct Case {
    const char *colorterm;
    int colors;
    ColorDepth depth;
  };
  const Case cases[] = {
      {"truecolor", 8, ColorDepth::TRUECOLOR}, {"24bit", 0, ColorDepth::TRUECOLOR},
      {"yes", 256, ColorDepth::PALETTE},       {nullptr, 256, ColorDepth::PALETTE},
      {nullptr, 88, ColorDepth::BASIC},        {nullptr, 8, ColorDepth::BASIC},
      {nullptr, 2, ColorDepth::NONE},          {nullptr, 0, ColorDepth::NONE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.colorterm ? c.colorterm : "(unset)") + " " +
                 std::to_string(c.colors));
    EXPECT_EQ(tq::colorDepth(c.colorterm, c.colors), c.depth);
  }
}

TEST(TerminalColor, NearestColoursOfThePalettes) {
  struct Case {
    Rgb color;
    int palette;
    int basic;
  };
  // Each colour is checked twice: against the 256-entry palette and against the eight basic
  // colours. Mid grey (128,128,128) maps to palette 244 and to basic 7.
  const Case cases[] = {
      {{255, 0, 0}, 196, 1},     {{0, 255, 0}, 46, 2},     {{0, 0, 255}, 21, 4},
      {{255, 255, 0}, 226, 3},   {{255, 0, 255}, 201, 5},  {{0, 255, 255}, 51, 6},
      {{255, 255, 255}, 231, 7}, {{0, 0, 0}, 16, 0},       {{128, 128, 128}, 244, 7},
      {{200, 30, 30}, 160, 1},   {{238, 238, 238}, 255, 7},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.color.red) + "," + std::to_string(c.color.green) + "," +
                 std::to_string(c.color.blue));
    EXPECT_EQ(tq::nearestPaletteIndex(c.color), c.palette);
    EXPECT_EQ(tq::nearestBasicIndex(c.color), c.basic);
  }
}

TEST(TerminalColor, PaletteEntriesAreTheirOwnNearest) {
  // Only the entries from 16 up are checked for a round trip through paletteColor.
  for (int index = 16; index < 256; index++)
    EXPECT_EQ(tq::nearestPaletteIndex(tq::paletteColor(index)), index) << index;
}

TEST(TerminalColor, SequencesSetForegroundAndBackgroundAtEachDepth) {
  const Rgb red{255, 0, 0};
  const Rgb black{0, 0, 0};
  // Foreground and background go in one sequence: 38;2 and 48;2 with RGB values, 38;5 and 48;5
  // with palette indexes, or 30 and 40 plus the basic index, so red on black gives 31;40. NONE
  // gives no sequence.
  EXPECT_EQ(tq::colorSequence(ColorDepth::TRUECOLOR, red, black), "\x1b[38;2;255;0;0;48;2;0;0;0m");
  EXPECT_EQ(tq::colorSequence(ColorDepth::PALETTE, red, black), "\x1b[38;5;196;48;5;16m");
  EXPECT_EQ(tq::colorSequence(ColorDepth::BASIC, red, black), "\x1b[31;40m");
  EXPECT_EQ(tq::colorSequence(ColorDepth::NONE, red, black), "");
}

} // namespace
