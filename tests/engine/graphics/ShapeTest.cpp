/*
 * Checks Shape from its defaults through drawing. Setting a type, a colour or a size shows in how
 * configure shapes an sf::CircleShape: its point count, radius, rotation and position. The
 * headless fixture starts the log and then a windowless display, because shapes read the display's
 * cell size. Its cases compare the exact log text a call leaves. The window fixture draws for real
 * and checks single pixels of a screenshot. Those pixels sit at a cell's top-left pixel plus the
 * offset of the figure's middle.
 */
#include "graphics/Shape.h"

#include <string>

#include <gtest/gtest.h>

#include "LoggedTest.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "core/Config.h"
#include "core/LogManager.h"
#include "graphics/DisplayManager.h"
#include "world/WorldManager.h"

using namespace tq;
using testing_support::countPixels;

namespace {

// Shapes read the display's cell size, so a headless display is started first.
class ShapeHeadless : public testing_support::LoggedTest {
protected:
  // The log starts before the display so the display's own startup has a log to write to; flushing
  // makes each message readable by logText() at once.
  void SetUp() override {
    LogManager &log_manager = LogManager::getInstance();
    log_manager.setLogTimeString(false);
    log_manager.setLogStepCount(false);
    log_manager.setFlush(true);
    log_manager.setLogLevel(5);
    ASSERT_EQ(log_manager.startUp(), 0);
    // Loading the headless flag before DisplayManager::startUp() is what makes the display start
    // without a window.
    Config::getInstance().loadConfig("headless:true,");
    ASSERT_EQ(DisplayManager::getInstance().startUp(), 0);
    // Marking last keeps the startup messages out of what logText() returns, so tests can compare
    // the log text exactly.
    markLog();
  }
  // Shuts down in reverse order of SetUp, display before log, so the display can still log while
  // stopping.
  void TearDown() override {
    DisplayManager::getInstance().shutDown();
    LogManager::getInstance().shutDown();
  }
};

TEST_F(ShapeHeadless, StartsAsAWhiteOpaqueCircleSizedFromTheCells) {
  Shape shape;
  EXPECT_EQ(shape.getType(), CIRCLE);
  EXPECT_EQ(shape.getColor(), WHITE);
  EXPECT_FLOAT_EQ(shape.getSize(), 24.0f);
  EXPECT_EQ(shape.getOpacity(), 255);
}

// Types -1 through 2 are accepted and anything outside, on either side, is refused with one log
// line and no change.
TEST_F(ShapeHeadless, RefusesUnknownTypes) {
  struct Case {
    int type;
    bool accepted;
  };
  const Case cases[] = {{-1, true}, {0, true}, {1, true}, {2, true}, {3, false}, {-2, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    // Re-marked per case so each expected log holds only that case's message, not the ones before
    // it.
    markLog();
    Shape shape;
    // Starting from SQUARE makes a refused value visible, since the type must then still read
    // SQUARE rather than the default CIRCLE.
    shape.setType(SQUARE);
    shape.setType(c.type);
    EXPECT_EQ(shape.getType(), c.accepted ? c.type : SQUARE);
    std::string expected = c.accepted ? ""
                                      : "Shape::setType(): Unknown shape type " +
                                            std::to_string(c.type) + ". Ignoring.\n";
    EXPECT_EQ(logText(), expected);
  }
}

// Three channels switch the named colour to CUSTOM, and configure copies them with alpha 255 from
// the default full opacity.
TEST_F(ShapeHeadless, CustomChannelsMakeTheColorCustom) {
  Shape shape;
  shape.setColor(1, 2, 3);
  EXPECT_EQ(shape.getColor(), CUSTOM);
  sf::CircleShape figure;
  ASSERT_EQ(shape.configure(figure, Vector(100, 100)), 0);
  EXPECT_EQ(figure.getFillColor(), sf::Color(1, 2, 3, 255));
}

TEST_F(ShapeHeadless, CirclePointsFollowTheSizeBetweenThreeAndTen) {
  struct Case {
    float size;
    std::size_t points;
  };
  const Case cases[] = {{2.5f, 3}, {3.0f, 3}, {7.9f, 7}, {10.0f, 10}, {24.0f, 10}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.size);
    Shape shape;
    shape.setSize(c.size);
    sf::CircleShape figure;
    ASSERT_EQ(shape.configure(figure, Vector(100, 200)), 0);
    EXPECT_EQ(figure.getPointCount(), c.points);
    EXPECT_FLOAT_EQ(figure.getRadius(), c.size);
    EXPECT_FLOAT_EQ(figure.getPosition().x, 100 - c.size * 0.5f);
    EXPECT_FLOAT_EQ(figure.getPosition().y, 200 - c.size * 0.5f);
  }
}

// A square is a four-point figure of radius 12, half the default 24, turned 45 degrees, with x at
// 100 + 12.
TEST_F(ShapeHeadless, SquareIsATurnedFourPointCircleAndTheNextCircleIsUpright) {
  Shape shape;
  shape.setType(SQUARE);
  sf::CircleShape figure;
  ASSERT_EQ(shape.configure(figure, Vector(100, 200)), 0);
  EXPECT_EQ(figure.getPointCount(), 4u);
  EXPECT_FLOAT_EQ(figure.getRadius(), 12.0f);
  EXPECT_FLOAT_EQ(figure.getRotation(), 45.0f);
  EXPECT_FLOAT_EQ(figure.getPosition().x, 112.0f);
  EXPECT_NEAR(figure.getPosition().y, 200 - 13.714286f, 1e-4);

  // Reusing the same figure proves configure sets the rotation back to 0 for a circle instead of
  // leaving the square's 45 degrees.
  shape.setType(CIRCLE);
  ASSERT_EQ(shape.configure(figure, Vector(100, 200)), 0);
  EXPECT_FLOAT_EQ(figure.getRotation(), 0.0f);
}

// Unlike the circle, the triangle's radius is half the size, 12, and its corner sits 12 back on
// both axes, at (88, 188).
TEST_F(ShapeHeadless, TriangleHasThreePointsAndHalfTheSizeAsRadius) {
  Shape shape;
  shape.setType(TRIANGLE);
  sf::CircleShape figure;
  ASSERT_EQ(shape.configure(figure, Vector(100, 200)), 0);
  EXPECT_EQ(figure.getPointCount(), 3u);
  EXPECT_FLOAT_EQ(figure.getRadius(), 12.0f);
  EXPECT_FLOAT_EQ(figure.getPosition().x, 88.0f);
  EXPECT_FLOAT_EQ(figure.getPosition().y, 188.0f);
}

// The figure is prebuilt with 7 points so that an unchanged count shows configure returned -1
// without touching it.
TEST_F(ShapeHeadless, UndefinedShapeConfiguresNothing) {
  Shape shape;
  shape.setType(UNDEFINED_SHAPE);
  sf::CircleShape figure(5.0f, 7);
  EXPECT_EQ(shape.configure(figure, Vector(100, 200)), -1);
  EXPECT_EQ(figure.getPointCount(), 7u);
}

// Headless there is no window, so draw only logs this one line and renders nothing.
TEST_F(ShapeHeadless, DrawingWithoutWindowOnlyLogs) {
  Shape shape;
  shape.draw(Vector(3, 3));
  EXPECT_EQ(logText(), "Shape::draw(): DisplayManager window not defined.\n");
}

class ShapeWindow : public testing_support::WindowTest {};

// Each case clears the window, draws one figure at world (10, 5) and samples its middle. That
// corner pixel fits cells of 12.8 by 32 pixels: 10 × 12.8 = 128 and 5 × 32 = 160.
TEST_F(ShapeWindow, FiguresAreDrawnStraightIntoTheWindow) {
  struct Case {
    int type;
    Color color;
    sf::Color expected;
    Vector world_pos;
    // Where the figure's middle falls, relative to its cell's top-left pixel.
    float dx, dy;
  };
  // Defaults: 24-pixel figures; the cell of (10, 5) has its corner at pixel (128, 160).
  const Case cases[] = {
      {CIRCLE, GREEN, sf::Color::Green, Vector(10, 5), 12, 12},
      {SQUARE, YELLOW, sf::Color::Yellow, Vector(10, 5), 12, 3.3f},
      {TRIANGLE, CYAN, sf::Color::Cyan, Vector(10, 5), 0, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    window()->clear();
    Shape shape;
    shape.setType(c.type);
    shape.setColor(c.color);
    shape.draw(c.world_pos);
    sf::Image image = shot();
    // The cast truncates, so the square's 3.3 offset samples row 163.
    unsigned x = static_cast<unsigned>(128 + c.dx);
    unsigned y = static_cast<unsigned>(160 + c.dy);
    EXPECT_EQ(image.getPixel(x, y), c.expected);
    // Far from the figure the window stays clear.
    EXPECT_EQ(image.getPixel(x + 60, y), sf::Color::Black);
    EXPECT_EQ(image.getPixel(x - 60, y), sf::Color::Black);
  }
}

// A later named colour replaces the custom channels; pixel (140, 172) is the cell corner (128,
// 160) plus 12 on each axis, the figure's middle.
TEST_F(ShapeWindow, NamedColorOverwritesEarlierCustomChannels) {
  Shape shape;
  shape.setColor(1, 2, 3);
  shape.setColor(RED);
  shape.draw(Vector(10, 5));
  EXPECT_EQ(shot().getPixel(140, 172), sf::Color::Red);
}

// At opacity 0 the blue adds nothing, so the white behind shows through unchanged.
TEST_F(ShapeWindow, OpacityBlendsWithWhatIsBehind) {
  window()->clear(sf::Color::White);
  Shape shape;
  shape.setColor(BLUE);
  shape.setOpacity(0);
  shape.draw(Vector(10, 5));
  EXPECT_EQ(shot().getPixel(140, 172), sf::Color::White);
}

// With the view's corner at world (10, 5), world (20, 10) lands on view cell (10, 5). Pixel (268,
// 332) is where world (20, 10) would fall with no view offset: 20 × 12.8 + 12 and 10 × 32 + 12. It
// must stay black.
TEST_F(ShapeWindow, IsDrawnAtTheViewCellOfItsWorldPosition) {
  WorldManager::getInstance().setView(Box(Vector(10, 5), 80, 24));
  Shape shape;
  shape.setColor(GREEN);
  shape.draw(Vector(20, 10));
  sf::Image image = shot();
  // World (20, 10) is view cell (10, 5), whose corner is pixel (128, 160).
  EXPECT_EQ(image.getPixel(140, 172), sf::Color::Green);
  EXPECT_EQ(image.getPixel(268, 332), sf::Color::Black);
}

} // namespace
