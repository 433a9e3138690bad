/*
 * Tests for the DisplayManager singleton: start-up in headless mode, with a missing or unreadable
 * font and without an X server; refusal to draw while stopped; cell and pixel conversions; colour
 * conversions; and drawing checked against screenshots of a real window. DisplayWithoutWindow
 * starts only the log and the configuration, and each test loads its own Config entries before
 * calling startUp. DisplayWindow and BlueDisplayWindow come from WindowTest, whose window the
 * tests draw into and read back with shot(). Log output is checked by exact whole-line comparison
 * against logLines(), so the log must be started with timestamps and step counts turned off.
 */
#include "graphics/DisplayManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LoggedTest.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "core/Config.h"
#include "core/LogManager.h"
#include "world/WorldManager.h"

// Last: Xlib's macros (None, True, ...) clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace tq;
using testing_support::cellArea;
using testing_support::countPixels;
using testing_support::isReddish;
using testing_support::PixelArea;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// Finds exact whole-line matches only; a line that merely contains the text does not count.
bool contains(const std::vector<std::string> &lines, const std::string &line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The log and configuration without a window: for start-up failures, headless runs and the
// colour and cell conversions.
class DisplayWithoutWindow : public testing_support::LoggedTest {
protected:
  // Bare lines with no time or step prefix let tests compare against literal strings. Flushing
  // puts each line in the file before logLines() reads it. Each test picks the threshold its
  // expected lines need.
  void startLog(int level) {
    LogManager &log_manager = LogManager::getInstance();
    log_manager.setLogTimeString(false);
    log_manager.setLogStepCount(false);
    log_manager.setFlush(true);
    log_manager.setLogLevel(level);
    ASSERT_EQ(log_manager.startUp(), 0);
  }
  // Runs even when startUp failed or was never called. It stops the display first and then the
  // log, the reverse of the order they start in.
  void TearDown() override {
    DisplayManager::getInstance().shutDown();
    LogManager::getInstance().shutDown();
  }
};

TEST_F(DisplayWithoutWindow, HeadlessStartsWithoutWindowAndRefusesEveryDrawing) {
  startLog(5);
  // Entries are key:value pairs, each ended by a comma.
  Config::getInstance().loadConfig(
      "headless:true,window_horizontal_chars:96,window_vertical_chars:40,");
  DisplayManager &display = DisplayManager::getInstance();

  ASSERT_EQ(display.startUp(), 0);
  EXPECT_TRUE(display.isStarted());
  EXPECT_EQ(display.getWindow(), nullptr);
  EXPECT_EQ(display.drawCh(Vector(1, 1), 'X', RED), -1);
  EXPECT_EQ(display.drawCh(Vector(1, 1), 'X', 1, 2, 3), -1);
  EXPECT_EQ(display.drawString(Vector(1, 1), "abc", CENTER_JUSTIFIED, RED), -1);
  EXPECT_EQ(display.swapBuffers(), -1);
  EXPECT_EQ(display.getHorizontal(), 96);
  EXPECT_EQ(display.getVertical(), 40);
  EXPECT_FLOAT_EQ(charWidth(), 1024.0f / 96);
  EXPECT_FLOAT_EQ(charHeight(), 768.0f / 40);

  std::vector<std::string> lines = logLines();
  EXPECT_TRUE(
      contains(lines, "DisplayManager::startUp(): not doing graphics since in headless mode."));
  EXPECT_TRUE(contains(lines, "DisplayManager::startUp(): successfully started."));
  // The refusals here are for headless mode, not for a stopped manager, so the not-started line
  // must not appear.
  EXPECT_FALSE(contains(lines, "DisplayManager not started!"));
}

// The three calls before startUp each log "DisplayManager not started!", as does the drawCh after
// shutDown, which makes 4 lines. getHorizontal returns 0 and adds no line.
TEST_F(DisplayWithoutWindow, DrawingBeforeStartUpAndAfterShutDownIsRefusedAsNotStarted) {
  startLog(0);
  DisplayManager &display = DisplayManager::getInstance();
  EXPECT_EQ(display.drawCh(Vector(1, 1), 'X', 255, 0, 0), -1);
  EXPECT_EQ(display.drawString(Vector(1, 1), "abc", LEFT_JUSTIFIED, RED), -1);
  EXPECT_EQ(display.swapBuffers(), -1);
  EXPECT_EQ(display.getHorizontal(), 0);

  Config::getInstance().loadConfig("headless:true,");
  ASSERT_EQ(display.startUp(), 0);
  display.shutDown();
  EXPECT_FALSE(display.isStarted());
  // Headless is turned off after shutDown, so the last refusal can only come from the manager
  // being stopped.
  Config::getInstance().loadConfig("headless:false,");
  EXPECT_EQ(display.drawCh(Vector(1, 1), 'X', WHITE), -1);

  std::vector<std::string> lines = logLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "DisplayManager not started!"), 4);
}

// Reddish pixels of an X drawn in a started window.
long redGlyphPixels() {
  DisplayManager &display = DisplayManager::getInstance();
  // Clearing first makes the count cover only this glyph, so two runs with different fonts can be
  // compared.
  display.getWindow()->clear();
  display.drawCh(Vector(5, 3), 'X', RED);
  return countPixels(testing_support::screenshot(*display.getWindow()), cellArea(5, 3, 3),
                     isReddish);
}

// A game run where its font file is not draws with the font built into the engine, the same
// font the game ships, glyph for glyph.
TEST_F(DisplayWithoutWindow, MissingFontFileFallsBackToTheBuiltInFont) {
  startLog(0);
  // This path in the scratch directory is never created.
  std::string font_file = dir.file("no-such-font.ttf");
  Config::getInstance().loadConfig("font_file:" + font_file + ",");
  DisplayManager &display = DisplayManager::getInstance();

  ASSERT_EQ(display.startUp(), 0);
  EXPECT_TRUE(contains(logLines(), "DisplayManager::startUp(): Font file '" + font_file +
                                       "' not found; drawing with the built-in DejaVu Sans Mono "
                                       "Bold."));
  const long built_in = redGlyphPixels();
  display.shutDown();

  // fontEntry() points at the font file the game ships. Equal pixel counts show the built-in font
  // draws the same glyph.
  Config::getInstance().loadConfig(testing_support::fontEntry());
  ASSERT_EQ(display.startUp(), 0);
  // Requiring more than 20 pixels keeps the equality below from passing as 0 == 0.
  EXPECT_GT(built_in, 20);
  EXPECT_EQ(redGlyphPixels(), built_in);
}

// Fatal start-up errors show on standard error as well as in the log.
TEST_F(DisplayWithoutWindow, FontFileThatIsNoFontFailsStartUpOnStandardErrorToo) {
  startLog(0);
  std::string font_file = dir.file("not-a-font.ttf");
  testing_support::writeFile(font_file, "not a font\n");
  Config::getInstance().loadConfig("font_file:" + font_file + ",");

  // Standard error is captured until GetCapturedStderr, and the expectation requires exactly the
  // one error line.
  testing::internal::CaptureStderr();
  EXPECT_EQ(DisplayManager::getInstance().startUp(), -1);
  const std::string line = "DisplayManager::startUp(): Unable to load font from file '" +
                           font_file + "'.";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), line + "\n");
  EXPECT_FALSE(DisplayManager::getInstance().isStarted());
  EXPECT_TRUE(contains(logLines(), line));
}

// ScopedEnv empties DISPLAY for this test only. The X connection then fails, and startUp returns
// -1 with no window instead of ending the process.
TEST_F(DisplayWithoutWindow, UnreachableXServerFailsStartUpInsteadOfAborting) {
  startLog(0);
  ScopedEnv no_display("DISPLAY", "");
  Config::getInstance().loadConfig(testing_support::fontEntry());

  testing::internal::CaptureStderr();
  EXPECT_EQ(DisplayManager::getInstance().startUp(), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "DisplayManager::startUp(): Unable to allocate window!\n");
  EXPECT_EQ(DisplayManager::getInstance().getWindow(), nullptr);
  EXPECT_TRUE(contains(logLines(), "DisplayManager::startUp(): Unable to allocate window!"));
}

// The default 1024 x 768 window with 80 x 24 cells gives 12.8 x 32 px per cell. Cells (2.5, 3)
// become (2.5·12.8, 3·32) = (32, 96) px, and pixels (64, 48) become (64/12.8, 48/32) = (5, 1.5)
// cells.
TEST_F(DisplayWithoutWindow, ConvertsBetweenCellsAndPixelsWithTheConfiguredGeometry) {
  startLog(0);
  Config::getInstance().loadConfig("headless:true,");
  ASSERT_EQ(DisplayManager::getInstance().startUp(), 0);

  EXPECT_FLOAT_EQ(charWidth(), 12.8f);
  EXPECT_FLOAT_EQ(charHeight(), 32.0f);
  Vector pixels = spacesToPixels(Vector(2.5f, 3));
  EXPECT_FLOAT_EQ(pixels.getX(), 32.0f);
  EXPECT_FLOAT_EQ(pixels.getY(), 96.0f);
  Vector spaces = pixelsToSpaces(Vector(64, 48));
  EXPECT_FLOAT_EQ(spaces.getX(), 5.0f);
  EXPECT_FLOAT_EQ(spaces.getY(), 1.5f);
}

// Covers each of the eight named colours, checking both the channel triple and the matching SFML
// constant.
TEST_F(DisplayWithoutWindow, ColorsConvertToTheirChannelsAndSfmlColors) {
  struct Case {
    Color color;
    unsigned char red, green, blue;
    sf::Color sfml;
  };
  const Case cases[] = {
      {BLACK, 0, 0, 0, sf::Color::Black},   {RED, 255, 0, 0, sf::Color::Red},
      {GREEN, 0, 255, 0, sf::Color::Green}, {YELLOW, 255, 255, 0, sf::Color::Yellow},
      {BLUE, 0, 0, 255, sf::Color::Blue},   {MAGENTA, 255, 0, 255, sf::Color::Magenta},
      {CYAN, 0, 255, 255, sf::Color::Cyan}, {WHITE, 255, 255, 255, sf::Color::White},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.color));
    // The channels start at 7, which no case expects, so a conversion that left them unset would
    // fail.
    unsigned char red = 7, green = 7, blue = 7;
    colorToRGB(c.color, red, green, blue);
    EXPECT_EQ(red, c.red);
    EXPECT_EQ(green, c.green);
    EXPECT_EQ(blue, c.blue);
    EXPECT_EQ(colorToSFML(c.color), c.sfml);
  }
}

// 8 is the value the log reports as CUSTOM, while 9 and -1 are out of range. In every case
// colorToRGB leaves the channels as they were and colorToSFML returns white. Only the out-of-range
// values make colorToRGB log "not supported".
TEST_F(DisplayWithoutWindow, CustomAndUnsupportedColorsLeaveChannelsAndGiveWhite) {
  startLog(5);
  for (int value : {8, 9, -1}) {
    SCOPED_TRACE(value);
    Color color = static_cast<Color>(value);
    unsigned char red = 1, green = 2, blue = 3;
    colorToRGB(color, red, green, blue);
    EXPECT_EQ(red, 1);
    EXPECT_EQ(green, 2);
    EXPECT_EQ(blue, 3);
    EXPECT_EQ(colorToSFML(color), sf::Color::White);
  }
  std::vector<std::string> lines = logLines();
  EXPECT_TRUE(contains(lines, "colorToSFML(): Color is CUSTOM."));
  EXPECT_FALSE(contains(lines, "colorToRGB(): Color 8 not supported."));
  for (const char *line :
       {"colorToRGB(): Color 9 not supported.", "colorToRGB(): Color -1 not supported.",
        "colorToSFML(): Color 9 not supported.", "colorToSFML(): Color -1 not supported."})
    EXPECT_TRUE(contains(lines, line)) << line;
}

class DisplayWindow : public testing_support::WindowTest {};

// The fixture has already started the display, so each of the two extra startUp calls returns 0
// and logs "Already started." once, giving a count of 2.
TEST_F(DisplayWindow, StartsWithConfiguredWindowAndTwiceOnlyComplains) {
  DisplayManager &display = DisplayManager::getInstance();
  EXPECT_EQ(window()->getSize(), sf::Vector2u(1024, 768));
  EXPECT_EQ(display.getHorizontal(), 80);
  EXPECT_EQ(display.getVertical(), 24);

  EXPECT_EQ(display.startUp(), 0);
  EXPECT_EQ(display.startUp(), 0);
  std::vector<std::string> lines = logLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "DisplayManager::startUp(): Already started."),
            2);

  display.shutDown();
  EXPECT_EQ(display.getWindow(), nullptr);
}

// Cell (5, 3) has its top-left corner at (5·12.8, 3·32) = (64, 96). The right bound allows 64 +
// 15, a little past the cell's 76.8 px edge, for the bold glyph.
TEST_F(DisplayWindow, RedCharacterFallsInItsCell) {
  ASSERT_EQ(DisplayManager::getInstance().drawCh(Vector(5, 3), 'X', RED), 0);
  sf::Image image = shot();

  // The glyph sits inside its 12.8 x 32 cell, below the line's top, nowhere else.
  PixelArea bounds = testing_support::boundsOf(image, isReddish);
  EXPECT_GE(bounds.left, 64);
  EXPECT_LE(bounds.right, 64 + 15);
  EXPECT_GE(bounds.top, 96 + 4);
  EXPECT_LE(bounds.bottom, 96 + 32);
  EXPECT_GT(countPixels(image, cellArea(5, 3, 3), isReddish), 20);
}

// Cell x positions are multiples of 12.8, so rounding lets the shift differ from 12.8 by up to a
// pixel. The row stays the same.
TEST_F(DisplayWindow, OneCellRightDrawsTheSameGlyphOneCellWidthRight) {
  DisplayManager &display = DisplayManager::getInstance();
  ASSERT_EQ(display.drawCh(Vector(5, 3), 'X', RED), 0);
  PixelArea first = testing_support::boundsOf(shot(), isReddish);
  window()->clear();
  ASSERT_EQ(display.drawCh(Vector(6, 3), 'X', RED), 0);
  PixelArea second = testing_support::boundsOf(shot(), isReddish);

  EXPECT_NEAR(second.left - first.left, 12.8, 1.0);
  EXPECT_EQ(second.top, first.top);
}

// With the view's corner at (10, 5), world cell (15, 8) lands on screen cell (15 − 10, 8 − 5) =
// (5, 3), and the screen cell (15, 8) stays empty.
TEST_F(DisplayWindow, ViewCornerShiftsTheDrawing) {
  WorldManager::getInstance().setView(Box(Vector(10, 5), 80, 24));
  DisplayManager &display = DisplayManager::getInstance();
  ASSERT_EQ(display.drawCh(Vector(15, 8), 'X', RED), 0);
  sf::Image image = shot();
  EXPECT_GT(countPixels(image, cellArea(5, 3, 3), isReddish), 20);
  EXPECT_EQ(countPixels(image, cellArea(15, 8, 3), isReddish), 0);

  // The view's corner is the window's top-left cell.
  window()->clear();
  ASSERT_EQ(display.drawCh(Vector(10, 5), 'X', RED), 0);
  EXPECT_GT(countPixels(shot(), cellArea(0, 0, 3), isReddish), 20);
}

// A blank paints its cell's background, black here, over the green clear, and draws no glyph.
TEST_F(DisplayWindow, BackgroundCellIsPaintedATenthLeftAndAFifthBelowTheCorner) {
  window()->clear(sf::Color::Green);
  ASSERT_EQ(DisplayManager::getInstance().drawCh(Vector(5, 3), ' ', RED), 0);
  sf::Image image = shot();

  // Cell corner (64, 96); the 12.8 x 32 rectangle spans (62.72, 102.4) to (75.52, 134.4), which
  // covers the pixels whose centres fall inside it.
  PixelArea painted =
      testing_support::boundsOf(image, [](sf::Color pixel) { return pixel == sf::Color::Black; });
  // Pixel centres inside the rectangle are columns 63–75 and rows 102–133. Because right and
  // bottom are exclusive, the bounds are 76 and 134 and the area is 13 × 32 pixels.
  EXPECT_EQ(painted.left, 63);
  EXPECT_EQ(painted.right, 76);
  EXPECT_EQ(painted.top, 102);
  EXPECT_EQ(painted.bottom, 134);
  EXPECT_EQ(countPixels(image, painted, sf::Color::Black), 13 * 32);
}

// CUSTOM has no channels of its own, so the glyph comes out white, as colorToSFML gives.
TEST_F(DisplayWindow, CustomColorDrawsWhite) {
  ASSERT_EQ(DisplayManager::getInstance().drawCh(Vector(5, 3), 'X', CUSTOM), 0);
  EXPECT_GT(countPixels(shot(), cellArea(5, 3, 3), sf::Color::White), 10);
}

// Anti-aliased edges blend with the background, so the test only needs more than 10 pixels in the
// exact colour.
TEST_F(DisplayWindow, RgbOverloadDrawsTheGivenChannels) {
  ASSERT_EQ(DisplayManager::getInstance().drawCh(Vector(2, 2), 'X', 10, 200, 30), 0);
  EXPECT_GT(countPixels(shot(), cellArea(2, 2, 3), sf::Color(10, 200, 30)), 10);
}

// Drawn at column 10, the cases match these first cells: the position itself for left; the
// position minus len/2, rounded down, for centred (3 gives 9, 4 gives 8); and the position minus
// len for right (3 gives 7). An empty string still returns 0 and draws nothing.
TEST_F(DisplayWindow, StringsAreJustifiedAroundThePosition) {
  struct Case {
    const char *text;
    Justification just;
    int first_cell;
  };
  const Case cases[] = {
      {"XXX", LEFT_JUSTIFIED, 10}, {"XXX", CENTER_JUSTIFIED, 9}, {"XXXX", CENTER_JUSTIFIED, 8},
      {"XXX", RIGHT_JUSTIFIED, 7}, {"X", CENTER_JUSTIFIED, 10},  {"", CENTER_JUSTIFIED, 10},
  };
  DisplayManager &display = DisplayManager::getInstance();
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.text) + " justification " + std::to_string(c.just));
    window()->clear();
    ASSERT_EQ(display.drawString(Vector(10, 4), c.text, c.just, RED), 0);
    sf::Image image = shot();
    // For the empty string this is 9, below first_cell, so every cell is expected to stay blank.
    int last_cell = c.first_cell + static_cast<int>(std::string(c.text).size()) - 1;
    // Scanning cells 5–15 covers each expected cell plus the columns on either side.
    for (int cell = 5; cell <= 15; cell++) {
      bool drawn = countPixels(image, cellArea(static_cast<float>(cell), 4, 3), isReddish) > 0;
      EXPECT_EQ(drawn, cell >= c.first_cell && cell <= last_cell) << "cell " << cell;
    }
  }
}

// The strong red pixels the X server shows in the window's cell: what was presented, not what is
// being drawn for the next frame.
int shownReddishPixels(unsigned long window, PixelArea cell) {
  // Opens its own X connection, apart from the one SFML uses, and returns -1 if no display can be
  // reached.
  Display *p_display = XOpenDisplay(nullptr);
  if (!p_display)
    return -1;
  int count = 0;
  // Asks the server for what the window shows in the cell rectangle. Width and height are right −
  // left and bottom − top because right and bottom are exclusive. The result is null if the
  // request fails, and the count then stays 0.
  XImage *p_image = XGetImage(p_display, window, cell.left, cell.top,
                              static_cast<unsigned>(cell.right - cell.left),
                              static_cast<unsigned>(cell.bottom - cell.top), AllPlanes, ZPixmap);
  for (int y = 0; p_image && y < p_image->height; y++)
    for (int x = 0; x < p_image->width; x++) {
      unsigned long pixel = XGetPixel(p_image, x, y);
      // The masks pick out each channel, and the shifts of 16, 8 and 0 bring them down to bytes.
      // This assumes 8-bit channels laid out red, green, blue from high to low.
      sf::Color color(static_cast<sf::Uint8>((pixel & p_image->red_mask) >> 16),
                      static_cast<sf::Uint8>((pixel & p_image->green_mask) >> 8),
                      static_cast<sf::Uint8>(pixel & p_image->blue_mask));
      count += isReddish(color) ? 1 : 0;
    }
  if (p_image)
    XDestroyImage(p_image);
  XCloseDisplay(p_display);
  return count;
}

// Two drawCh calls queue two cells, and swapBuffers empties the queue.
TEST_F(DisplayWindow, SwapBuffersPresentsTheQueuedCells) {
  DisplayManager &display = DisplayManager::getInstance();
  ASSERT_EQ(display.drawCh(Vector(5, 3), 'X', RED), 0);
  ASSERT_EQ(display.drawCh(Vector(6, 3), 'Y', GREEN), 0);
  EXPECT_EQ(display.getQueuedCells().size(), 2u);
  ASSERT_EQ(display.swapBuffers(), 0);
  EXPECT_TRUE(display.getQueuedCells().empty());

  // The server takes the presented frame in its own time.
  unsigned long handle = window()->getSystemHandle();
  int shown = 0;
  // Polls up to 100 times, 10 ms apart, and stops at the first read with more than 20 red pixels.
  // A failed read (-1) keeps it polling.
  for (int attempt = 0; attempt < 100 && shown <= 20; attempt++) {
    shown = shownReddishPixels(handle, cellArea(5, 3, 3));
    if (shown <= 20)
      sf::sleep(sf::milliseconds(10));
  }
  EXPECT_GT(shown, 20);
  // The frame being drawn now starts empty.
  EXPECT_EQ(countPixels(shot(), cellArea(5, 3, 3), isReddish), 0);
}

class BlueDisplayWindow : public testing_support::WindowTest {
protected:
  // The fixture adds this entry to its configuration, so the window is cleared to blue rather than
  // black.
  std::string extraConfig() const override { return "window_background_color:blue,"; }
};

// After presenting, the new frame is cleared to the configured background. Every one of the 1024 ×
// 768 pixels is blue, with none of the red glyph left.
TEST_F(BlueDisplayWindow, SwapBuffersPresentsThenClearsToTheBackground) {
  DisplayManager &display = DisplayManager::getInstance();
  ASSERT_EQ(display.drawCh(Vector(5, 3), 'X', RED), 0);
  ASSERT_EQ(display.swapBuffers(), 0);

  sf::Image image = shot();
  PixelArea whole{0, 0, 1024, 768};
  EXPECT_EQ(countPixels(image, whole, sf::Color::Blue), 1024 * 768);
}

TEST_F(BlueDisplayWindow, BlankPaintsItsCellWithTheBackgroundColour) {
  window()->clear(sf::Color::Yellow);
  ASSERT_EQ(DisplayManager::getInstance().drawCh(Vector(5, 3), ' ', RED), 0);
  // This is the same 13 × 32 rectangle as the black-background case, now painted in the configured
  // blue over the yellow clear.
  EXPECT_EQ(countPixels(shot(), PixelArea{63, 102, 76, 134}, sf::Color::Blue), 13 * 32);
}

} // namespace
