// View objects: where the nine locations put them, how view events change their value, their
// modified flags, and what the "Health" display looks like in the real window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "LoggedTest.h"
#include "TestSupport.h"
#include "core/Config.h"
#include "core/EventStep.h"
#include "core/EventView.h"
#include "core/LogManager.h"
#include "graphics/DisplayManager.h"
#include "world/ViewObject.h"
#include "world/WorldManager.h"

using namespace tq;
using testing_support::readFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// A started world whose view is the default 80 by 24 cells, with the log in a scratch file.
class ViewWorld : public testing_support::LoggedTest {
protected:
  // The log is set to flush before it starts so each warning reaches the scratch file at once,
  // where the logText() checks below read it back; the view is set only after the world has
  // started, so every location test computes against 80 by 24 cells.
  void SetUp() override {
    LogManager::getInstance().setFlush(true);
    ASSERT_EQ(LogManager::getInstance().startUp(), 0);
    ASSERT_EQ(WorldManager::getInstance().startUp(), 0);
    WorldManager::getInstance().setView(Box(Vector(0, 0), 80, 24));
  }

  // Shuts down in the reverse order of SetUp, world first, so the log is still open while the
  // world shuts down.
  void TearDown() override {
    WorldManager::getInstance().shutDown();
    LogManager::getInstance().shutDown();
  }
};

// TOP_CENTER in the 80 by 24 view with a border gives x = 80*3/6 = 40 and y = 1, one row below the
// top edge.
TEST_F(ViewWorld, StartsAsASpectralTopCentreDisplayOnTheHighestAltitude) {
  ViewObject view_object;

  EXPECT_EQ(view_object.getType(), "ViewObject");
  EXPECT_EQ(view_object.getSolidness(), SPECTRAL);
  EXPECT_EQ(view_object.getAltitude(), 4);
  EXPECT_EQ(view_object.getLocation(), TOP_CENTER);
  EXPECT_EQ(view_object.getPosition(), Vector(40, 1));
  EXPECT_EQ(view_object.getViewString(), "");
  EXPECT_EQ(view_object.getValue(), 0);
  EXPECT_TRUE(view_object.getBorder());
  EXPECT_TRUE(view_object.getDrawValue());
  EXPECT_EQ(view_object.getColor(), WHITE);
}

// With a border the rows are y = 1, 12 and 22; without one they are 0, 11 and 23, so the border
// moves the top and centre rows down one and the bottom row up one.
TEST_F(ViewWorld, LocationsPlaceTheObjectOnAThreeByThreeGridOfTheView) {
  struct Case {
    int location;
    bool border;
    float x;
    float y;
  };
  // In an 80 by 24 view the columns are 80/6, 80*3/6 and 80*5/6.
  const float left = 13.333333f, middle = 40, right = 66.666664f;
  // Each row is one location and border setting with the place it must yield; EXPECT_FLOAT_EQ
  // allows the few ulps by which 80/6 and 80*5/6 round as floats.
  const Case cases[] = {
      {TOP_LEFT, true, left, 1},         {TOP_CENTER, true, middle, 1},
      {TOP_RIGHT, true, right, 1},       {CENTER_LEFT, true, left, 12},
      {CENTER_CENTER, true, middle, 12}, {CENTER_RIGHT, true, right, 12},
      {BOTTOM_LEFT, true, left, 22},     {BOTTOM_CENTER, true, middle, 22},
      {BOTTOM_RIGHT, true, right, 22},   {TOP_LEFT, false, left, 0},
      {TOP_RIGHT, false, right, 0},      {CENTER_CENTER, false, middle, 11},
      {BOTTOM_LEFT, false, left, 23},    {BOTTOM_RIGHT, false, right, 23},
  };
  // A fresh object per case, so no location or border from an earlier case carries over.
  for (const Case &c : cases) {
    SCOPED_TRACE("location " + std::to_string(c.location) + (c.border ? " border" : ""));
    ViewObject view_object;
    view_object.setBorder(c.border);
    view_object.setLocation(c.location);
    EXPECT_EQ(view_object.getLocation(), c.location);
    EXPECT_FLOAT_EQ(view_object.getPosition().getX(), c.x);
    EXPECT_FLOAT_EQ(view_object.getPosition().getY(), c.y);
  }
}

// The view's corner (30, 50) does not enter the result: BOTTOM_RIGHT in a 96 by 40 view gives x =
// 96*5/6 = 80 and y = 40 - 2 = 38.
TEST_F(ViewWorld, LocationFollowsTheCurrentViewSize) {
  WorldManager::getInstance().setView(Box(Vector(30, 50), 96, 40));
  ViewObject view_object;
  view_object.setLocation(BOTTOM_RIGHT);
  EXPECT_EQ(view_object.getPosition(), Vector(80, 38));
}

// 9 and -1 lie just outside the valid range 0 to 8; each must leave both location and position as
// they were and log its own warning with the bad number.
TEST_F(ViewWorld, OutOfRangeLocationIsReportedAndChangesNothing) {
  ViewObject view_object;
  view_object.setLocation(TOP_LEFT);
  const Vector before = view_object.getPosition();

  for (int bad : {9, -1}) {
    view_object.setLocation(bad);
    EXPECT_EQ(view_object.getLocation(), TOP_LEFT);
    EXPECT_EQ(view_object.getPosition(), before);
    EXPECT_NE(logText().find("ViewObject::setLocation(): Warning! Location out of range (" +
                         std::to_string(bad) + "). Ignored."),
              std::string::npos);
  }
}

// Setting the very position the location gave keeps the location, while any other position drops
// it to -1.
TEST_F(ViewWorld, PlacingByPositionForgetsTheLocation) {
  ViewObject view_object;
  view_object.setLocation(TOP_LEFT);
  view_object.setPosition(view_object.getPosition());
  EXPECT_EQ(view_object.getLocation(), TOP_LEFT);

  view_object.setPosition(Vector(5, 5));
  EXPECT_EQ(view_object.getLocation(), -1);
  EXPECT_EQ(view_object.getPosition(), Vector(5, 5));
}

// A placed object moves from y 1 to y 0 when its border goes, and keeps its location; an object
// with location -1 keeps its position.
TEST_F(ViewWorld, RemovingTheBorderMovesAPlacedObjectToItsBorderlessPlace) {
  ViewObject placed;
  placed.setLocation(TOP_LEFT);
  placed.setBorder(false);
  EXPECT_FLOAT_EQ(placed.getPosition().getY(), 0);
  EXPECT_EQ(placed.getLocation(), TOP_LEFT);

  ViewObject free_standing;
  free_standing.setPosition(Vector(5, 5));
  free_standing.setBorder(false);
  EXPECT_EQ(free_standing.getPosition(), Vector(5, 5));
}

// The tag must match the view string exactly, "health" included; a delta adds to the value and a
// plain event replaces it. For example, from 5, -1 as a delta gives 4 and -1 as a set gives -1; a
// zero delta is still handled.
TEST_F(ViewWorld, ViewEventsWithTheLabelSetOrAddToTheValue) {
  struct Case {
    const char *tag;
    int value;
    bool delta;
    int handled;
    int shown;
  };
  const Case cases[] = {
      {"Health", -1, true, 1, 4}, {"Health", -1, false, 1, -1}, {"Health", 0, true, 1, 5},
      {"Health", 7, false, 1, 7}, {"Mana", 3, true, 0, 5},      {"health", 3, true, 0, 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.value) + (c.delta ? " delta" : ""));
    ViewObject health;
    health.setViewString("Health");
    health.setValue(5);
    const EventView event(c.tag, c.value, c.delta);
    EXPECT_EQ(health.eventHandler(&event), c.handled);
    EXPECT_EQ(health.getValue(), c.shown);
  }
}

// The count of 2 comes with two view objects in the world, only one labelled "Health"; the score
// display keeps its default 0.
TEST_F(ViewWorld, ViewEventsReachDisplaysThroughTheWorldManager) {
  ViewObject health;
  health.setViewString("Health");
  health.setValue(5);
  ViewObject score;
  score.setViewString("Score");

  const EventView event("Health", -1, true);
  EXPECT_EQ(WorldManager::getInstance().onEvent(&event), 2);
  EXPECT_EQ(health.getValue(), 4);
  EXPECT_EQ(score.getValue(), 0);
}

// A step event is not a view event, so it falls through to the object handler, which returns 0
// here.
TEST_F(ViewWorld, OtherEventsGoToTheObjectHandler) {
  ViewObject view_object;
  const EventStep step(3);
  EXPECT_EQ(view_object.eventHandler(&step), 0);
}

// serialize("") writes exactly the modified attributes and clears their flags, so a second call
// writes nothing; color 7 is WHITE and location 1 is TOP_CENTER, the defaults.
TEST_F(ViewWorld, EveryViewAttributeStartsModifiedAndWritingClearsIt) {
  ViewObject view_object;
  for (ViewObjectAttribute attr : {VIEW_STRING, VALUE, BORDER, COLOR, LOCATION, DRAW_VALUE})
    EXPECT_TRUE(view_object.isModified(attr)) << attr;
  EXPECT_TRUE(view_object.isModified());

  const std::string first = view_object.serialize("");
  EXPECT_NE(first.find("view_string:,view_value:0,view_border:true,view_color:7,"
                       "view_location:1,view_draw_value:true,"),
            std::string::npos)
      << first;
  EXPECT_FALSE(view_object.isModified());
  EXPECT_EQ(view_object.serialize(""), "");
}

// A view object whose flags have all been cleared by writing it.
class WrittenView : public ViewWorld {
protected:
  // serialize("ALL") clears every flag, so tests on this fixture start with nothing modified.
  void SetUp() override {
    ViewWorld::SetUp();
    view_object = new ViewObject;
    view_object->setViewString("Health");
    view_object->setValue(5);
    view_object->serialize("ALL");
  }
  ViewObject *view_object = nullptr;
};

// Writing an equal value and handling a zero delta must not set any flag; only the -1 hit, taking
// 5 to 4, marks VALUE.
TEST_F(WrittenView, OnlyChangesMarkAttributesModified) {
  view_object->setValue(5);
  view_object->setViewString("Health");
  view_object->setBorder(true);
  view_object->setColor(WHITE);
  const EventView no_change("Health", 0, true);
  EXPECT_EQ(view_object->eventHandler(&no_change), 1);
  EXPECT_FALSE(view_object->isModified());

  const EventView hit("Health", -1, true);
  view_object->eventHandler(&hit);
  EXPECT_TRUE(view_object->isModified(VALUE));
  EXPECT_FALSE(view_object->isModified(VIEW_STRING));
  EXPECT_EQ(view_object->serialize(""), "view_value:4,");
}

// Object keys come first, starting with "id:", and the six view keys close the text in a fixed
// order.
TEST_F(ViewWorld, HealthDisplayWritesItsViewKeysAfterTheObjectKeys) {
  ViewObject health;
  health.setValue(5);
  health.setLocation(TOP_LEFT);
  health.setViewString("Health");

  const std::string text = health.serialize("ALL");
  const std::string view_keys = "view_string:Health,view_value:5,view_border:true,view_color:7,"
                                "view_location:0,view_draw_value:true,";
  ASSERT_GT(text.size(), view_keys.size());
  EXPECT_EQ(text.substr(text.size() - view_keys.size()), view_keys);
  EXPECT_EQ(text.find("id:"), 0u);
}

// Attribute names are found by plain substring, so "DRAW_VALUE," also selects VALUE; keys come out
// in their fixed order, not the list's, which is why color precedes location. The location is -1
// because the object was placed by position.
TEST_F(ViewWorld, AttributeListsSelectViewKeysByPlainSubstring) {
  ViewObject view_object;
  view_object.setPosition(Vector(3, 4));
  // "VALUE," lies inside "DRAW_VALUE,".
  EXPECT_EQ(view_object.serialize("DRAW_VALUE,"), "view_value:0,view_draw_value:true,");
  EXPECT_EQ(view_object.serialize("LOCATION,COLOR,"), "view_color:7,view_location:-1,");
  EXPECT_EQ(view_object.serialize("ID,VIEW_STRING,"),
            "id:" + std::to_string(view_object.getId()) + ",view_string:,");
}

// A round trip through the full text restores every view attribute, and the position follows from
// the restored location and border.
TEST_F(ViewWorld, ReadsBackWhatAnotherDisplayWrote) {
  ViewObject written;
  written.setViewString("Score");
  written.setValue(120);
  written.setColor(YELLOW);
  written.setDrawValue(false);
  written.setLocation(BOTTOM_RIGHT);
  written.setBorder(false);

  ViewObject read;
  EXPECT_EQ(read.deserialize(written.serialize("ALL")), 0);
  EXPECT_EQ(read.getViewString(), "Score");
  EXPECT_EQ(read.getValue(), 120);
  EXPECT_EQ(read.getColor(), YELLOW);
  EXPECT_FALSE(read.getDrawValue());
  EXPECT_FALSE(read.getBorder());
  EXPECT_EQ(read.getLocation(), BOTTOM_RIGHT);
  EXPECT_EQ(read.getPosition(), written.getPosition());
}

// Reading a border behaves like setBorder: the TOP_LEFT display moves from y 1 to y 0, keeps its
// location and marks BORDER.
TEST_F(WrittenView, ReadingABorderMovesAPlacedDisplayToItsNewPlace) {
  view_object->setLocation(TOP_LEFT);
  view_object->serialize("ALL");

  view_object->deserialize("view_border:false,");
  EXPECT_FALSE(view_object->getBorder());
  EXPECT_FLOAT_EQ(view_object->getPosition().getY(), 0);
  EXPECT_EQ(view_object->getLocation(), TOP_LEFT);
  EXPECT_TRUE(view_object->isModified(BORDER));
}

// Unlike the border, reading draw_value changes the value but leaves its flag clear.
TEST_F(WrittenView, ReadingDrawValueLeavesItsFlagAsItWas) {
  view_object->deserialize("view_draw_value:false,");
  EXPECT_FALSE(view_object->getDrawValue());
  EXPECT_FALSE(view_object->isModified(DRAW_VALUE));
}

// "lots" reads as 0, location 12 is refused with the usual warning, "TRUE" in capitals reads as
// false, and color 99 is taken as it stands.
TEST_F(WrittenView, UnreadableValuesFallBackAndBadLocationsAreIgnored) {
  view_object->setLocation(TOP_LEFT);
  view_object->deserialize("view_value:lots,view_location:12,view_border:TRUE,view_color:99,");
  EXPECT_EQ(view_object->getValue(), 0);
  EXPECT_EQ(view_object->getLocation(), TOP_LEFT);
  EXPECT_FALSE(view_object->getBorder());
  EXPECT_EQ(view_object->getColor(), 99);
  EXPECT_NE(
      logText().find("ViewObject::setLocation(): Warning! Location out of range (12). Ignored."),
      std::string::npos);
}

// Which cells of an image hold ink, one string of '#' and '.' per character row, for the
// columns from first_column on (cells may start at fractional columns).
std::vector<std::string> inkMap(const sf::Image &image, float first_column, int columns, int rows) {
  // Cells are tested only inside an inset of 3 pixels at each side, 4 at the top and 2 at the
  // bottom; any pixel with red above 128 counts as ink.
  const float cell_width = charWidth(), cell_height = charHeight();
  std::vector<std::string> map;
  for (int row = 0; row < rows; row++) {
    std::string line;
    for (int column = 0; column < columns; column++) {
      const float left = (first_column + static_cast<float>(column)) * cell_width;
      const float top = static_cast<float>(row) * cell_height;
      bool ink = false;
      // The middle of each cell: glyphs are a little wider than a cell and may brush its edges.
      for (int y = static_cast<int>(top) + 4; y < static_cast<int>(top + cell_height) - 2; y++)
        for (int x = static_cast<int>(left) + 3; x < static_cast<int>(left + cell_width) - 3; x++)
          if (image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).r > 128)
            ink = true;
      line += ink ? '#' : '.';
    }
    map.push_back(line);
  }
  return map;
}

// Adds a real display on top of the world and log, taken down before them.
class ViewWindow : public ViewWorld {
protected:
  void SetUp() override {
    ViewWorld::SetUp();
    ASSERT_EQ(DisplayManager::getInstance().startUp(), 0);
  }
  void TearDown() override {
    DisplayManager::getInstance().shutDown();
    ViewWorld::TearDown();
  }

  // Copies the window's current contents into an image, saves it under the build directory's
  // screenshots folder for inspection, and returns it for the ink map.
  sf::Image screenshot(const std::string &name) {
    sf::RenderWindow *p_window = DisplayManager::getInstance().getWindow();
    sf::Texture texture;
    texture.create(p_window->getSize().x, p_window->getSize().y);
    texture.update(*p_window);
    const sf::Image image = texture.copyToImage();
    const std::filesystem::path folder = std::filesystem::path(TQ_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    image.saveToFile((folder / name).string());
    return image;
  }
};

// The view corner is moved to (7, 3) to show that the drawn position does not shift with the view.
TEST_F(ViewWindow, HealthDisplayIsFramedByDashesAndBars) {
  // The view has scrolled: the display stays at its place on screen.
  WorldManager::getInstance().setView(Box(Vector(7, 3), 80, 24));
  ViewObject health;
  health.setValue(5);
  health.setLocation(TOP_LEFT);
  health.setViewString("Health");

  // Buffers are swapped before the draw; draw must report 0.
  DisplayManager::getInstance().swapBuffers();
  EXPECT_EQ(health.draw(), 0);
  const sf::Image image = screenshot("ViewObject-health.png");

  // The text " Health 5 " is centred on column 13.33, so it covers columns 8.33 to 17.33;
  // the map starts two cells left of it.
  const std::vector<std::string> expected = {
      "..##########..",
      ".#.######.#.#.",
      "..##########..",
      "..............",
  };
  // 80/6 - 7 = 6.33, two cells left of column 8.33, over 14 columns and 4 rows: dashes above and
  // below, bars at the sides of the text row.
  EXPECT_EQ(inkMap(image, 80.0f / 6 - 7, 14, 4), expected);
}

} // namespace
