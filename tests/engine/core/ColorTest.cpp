/*
 * Checks that the eight named colours run 0 to 7 in the listed order with CUSTOM at 8, and that
 * colorFromName and colorName map them to and from their exact lower-case names. It also checks
 * that colorFromName leaves its output untouched when it fails, and that colorName gives an empty
 * string outside the named range.
 */
#include "core/Color.h"

#include <gtest/gtest.h>

namespace {

TEST(Color, NamesAndValuesMatch) {
  const std::pair<const char *, tq::Color> names[] = {
      {"black", tq::BLACK}, {"red", tq::RED},         {"green", tq::GREEN}, {"yellow", tq::YELLOW},
      {"blue", tq::BLUE},   {"magenta", tq::MAGENTA}, {"cyan", tq::CYAN},   {"white", tq::WHITE},
  };
  int value = 0;
  for (const auto &[name, color] : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(color, value++);
    tq::Color found = tq::CUSTOM;
    EXPECT_EQ(tq::colorFromName(name, found), 0);
    EXPECT_EQ(found, color);
    EXPECT_EQ(tq::colorName(color), name);
  }
  EXPECT_EQ(tq::CUSTOM, 8);
}

TEST(Color, OnlyExactLowerCaseNamesAreColours) {
  for (const char *name : {"Yellow", "WHITE", "red ", "", "custom", "grey"}) {
    SCOPED_TRACE(name);
    tq::Color color = tq::GREEN;
    EXPECT_EQ(tq::colorFromName(name, color), -1);
    EXPECT_EQ(color, tq::GREEN);
  }
}

TEST(Color, OnlyNamedColoursHaveNames) {
  EXPECT_EQ(tq::colorName(tq::CUSTOM), "");
  EXPECT_EQ(tq::colorName(static_cast<tq::Color>(-1)), "");
}

} // namespace
