/*
 * Tests Frame, which holds a width, a height and a string of width × height characters, row by
 * row. Frame::draw places the cells through DisplayManager so that the frame is centred on the
 * given cell. Cells holding the transparency character are skipped, and transparency 0 draws every
 * cell, blanks included. The window tests read pixels back from the WindowTest window; the
 * headless test uses the -1 refusals to show which cells reach the display.
 */
#include "graphics/Frame.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Config.h"
#include "graphics/DisplayManager.h"
#include "WindowTestSupport.h"

using namespace tq;
using testing_support::cellArea;
using testing_support::countPixels;
using testing_support::isReddish;

namespace {

TEST(Frame, DefaultIsTheEmptyFrame) {
  Frame frame;
  EXPECT_EQ(frame.getWidth(), 0);
  EXPECT_EQ(frame.getHeight(), 0);
  EXPECT_EQ(frame.getString(), "");
}

class FrameWindow : public testing_support::WindowTest {
protected:
  // True if any red pixel lies in the cell. Positions may be half cells, which cellArea accepts as
  // floats.
  bool drawnAt(const sf::Image &image, float x, float y) const {
    return countPixels(image, cellArea(x, y, 3), isReddish) > 0;
  }
};

// The frame's middle lands on (10, 5). Width 3 covers columns 9–11, and width 4 covers 8.5–11.5,
// that is 10 − (width − 1)/2 onward. Height 2 covers rows 4.5 and 5.5 in the same way.
TEST_F(FrameWindow, IsCentredOnThePosition) {
  struct Case {
    int width, height;
    std::vector<float> columns, rows;
  };
  const Case cases[] = {
      {3, 2, {9, 10, 11}, {4.5f, 5.5f}},
      {1, 1, {10}, {5}},
      {4, 1, {8.5f, 9.5f, 10.5f, 11.5f}, {5}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    window()->clear();
    // Every cell holds 'X', so every cell in the expected rows and columns must show red.
    Frame frame(c.width, c.height, std::string(static_cast<std::size_t>(c.width * c.height), 'X'));
    ASSERT_EQ(frame.draw(Vector(10, 5), RED, 0), 0);
    sf::Image image = shot();
    for (float row : c.rows)
      for (float column : c.columns)
        EXPECT_TRUE(drawnAt(image, column, row)) << column << "," << row;
    // The four checks look at the cells just outside each edge of the frame.
    EXPECT_FALSE(drawnAt(image, c.columns.front() - 1, c.rows.front()));
    EXPECT_FALSE(drawnAt(image, c.columns.back() + 1, c.rows.front()));
    EXPECT_FALSE(drawnAt(image, c.columns.front(), c.rows.front() - 1));
    EXPECT_FALSE(drawnAt(image, c.columns.front(), c.rows.back() + 1));
  }
}

// With '#' as the transparency character, only the middle 'X' is drawn, and its neighbours keep
// the green clear.
TEST_F(FrameWindow, TransparentCharacterLeavesItsCellUntouched) {
  window()->clear(sf::Color::Green);
  Frame frame(3, 1, "#X#");
  ASSERT_EQ(frame.draw(Vector(10, 5), RED, '#'), 0);
  sf::Image image = shot();

  // The neighbours keep every pixel; a margin leaves out the middle cell's rectangle and its bold
  // glyph, which reach a pixel or two into them.
  for (float x : {9.0f, 11.0f}) {
    testing_support::PixelArea area = cellArea(x, 5, 3);
    EXPECT_EQ(countPixels(image, area, sf::Color::Green),
              (area.right - area.left) * (area.bottom - area.top))
        << "cell " << x;
  }
  EXPECT_TRUE(drawnAt(image, 10, 5));
}

// Transparency 0 turns transparency off: '#' is drawn as a red glyph, and the blank paints its
// cell black.
TEST_F(FrameWindow, WithoutTransparencyEveryCharacterIsDrawnBlanksIncluded) {
  window()->clear(sf::Color::Green);
  Frame frame(3, 1, "# X");
  ASSERT_EQ(frame.draw(Vector(10, 5), RED, 0), 0);
  sf::Image image = shot();

  // The blank paints its cell's background black; the '#' is drawn in red.
  EXPECT_GT(countPixels(image, cellArea(10, 5, 2), sf::Color::Black), 100);
  EXPECT_TRUE(drawnAt(image, 9, 5));
  EXPECT_TRUE(drawnAt(image, 11, 5));
}

// A frame with no characters returns 0 and leaves all 1024 × 768 pixels green, whatever its width
// and height.
TEST_F(FrameWindow, EmptyFrameDrawsNothing) {
  window()->clear(sf::Color::Green);
  EXPECT_EQ(Frame(3, 2, "").draw(Vector(10, 5), RED, 0), 0);
  EXPECT_EQ(countPixels(shot(), {0, 0, 1024, 768}, sf::Color::Green), 1024 * 768);
}

// In headless mode the display refuses every drawCh. The first cell of "ab" makes draw return -1.
// "##" with '#' as transparency makes no calls at all, so it returns 0.
TEST(FrameHeadless, StopsAtTheFirstRefusedCharacter) {
  Config::getInstance().loadConfig("headless:true,");
  ASSERT_EQ(DisplayManager::getInstance().startUp(), 0);
  EXPECT_EQ(Frame(2, 1, "ab").draw(Vector(3, 3), RED, 0), -1);
  EXPECT_EQ(Frame(2, 1, "##").draw(Vector(3, 3), RED, '#'), 0);
  // Shuts the singleton down so headless mode does not carry into later tests.
  DisplayManager::getInstance().shutDown();
}

} // namespace
