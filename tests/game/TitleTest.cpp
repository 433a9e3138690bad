// The title screen: any keyboard event starts the one game of the run, and only once.
#include <gtest/gtest.h>

#include "Dungeon.h"
#include "GameHarness.h"
#include "Hero.h"
#include "Title.h"
#include "core/Box.h"
#include "globals.h"
#include "graphics/Sprite.h"
#include "world/ViewObject.h"
#include "world/WorldManager.h"

using tq::Vector;

namespace {

// One keyboard event for the title: the key, the action it comes with, and a name that also
// becomes the instantiated test's suffix.
struct KeyCase {
  const char *name;
  tq::Keyboard::Key key;
  tq::EventKeyboardAction action;
};

// Keeps test listings readable: gtest would print the case as raw bytes.
void PrintTo(const KeyCase &c, std::ostream *out) {
  *out << c.name;
}

class TitleStart : public ::testing::TestWithParam<KeyCase> {};

// Each case differs in action (pressed, released, held), and the last casts a raw number to Key,
// so a key with no named constant must start the game too.
const KeyCase KEY_CASES[] = {
    {"SpacePressed", tq::Keyboard::SPACE, tq::KEY_PRESSED},
    {"EscapeReleased", tq::Keyboard::ESCAPE, tq::KEY_RELEASED},
    {"AHeld", tq::Keyboard::A, tq::KEY_DOWN},
    {"UnmappedKeyPressed", static_cast<tq::Keyboard::Key>(136), tq::KEY_PRESSED},
};

} // namespace

// Before any key the title sits centred in the view and no dungeon exists; a single event must
// build the dungeon, place the hero in the start room with full health and add the four view
// objects.
TEST_P(TitleStart, AnyKeyboardEventStartsTheGame) {
  GameHarness game;
  ASSERT_TRUE(game.started());
  Title *title = new Title();
  EXPECT_EQ(title->getType(), "Title");
  EXPECT_EQ(title->getSolidness(), tq::SPECTRAL);
  EXPECT_EQ(title->getAnimation().getSprite()->getLabel(), "title");
  tq::Box view = tq::WorldManager::getInstance().getView();
  EXPECT_EQ(title->getPosition(),
            view.getCorner() + Vector(view.getHorizontal() / 2, view.getVertical() / 2));
  EXPECT_EQ(dungeon, nullptr);

  game.key(GetParam().key, GetParam().action);

  EXPECT_TRUE(title->isStarted());
  ASSERT_NE(dungeon, nullptr);
  ASSERT_NE(hero, nullptr);
  EXPECT_TRUE(current_room->is_start);
  EXPECT_EQ(hero->getPosition(), Vector(8, 20));
  // One cell more than the 96 x 40 room each way, so that the view reaches the far walls.
  tq::Box boundary = tq::WorldManager::getInstance().getBoundary();
  EXPECT_EQ(boundary.getCorner(), Vector(0, 0));
  EXPECT_EQ(boundary.getHorizontal(), 97);
  EXPECT_EQ(boundary.getVertical(), 41);
  // The cast relies on the first "ViewObject" being the health display, which the view string
  // check then confirms.
  auto p_health = static_cast<tq::ViewObject *>(game.firstOfType("ViewObject"));
  ASSERT_NE(p_health, nullptr);
  EXPECT_EQ(p_health->getViewString(), "Health");
  EXPECT_EQ(p_health->getValue(), 5);
  EXPECT_EQ(game.countOfType("ViewObject"), 4)
      << "the health display, the status line, the monster markers and the pause notice";

  // The title survives the key event itself and is only removed once a step builds the first room.
  game.step();
  EXPECT_EQ(game.countOfType("Title"), 0) << "the first room's building removes the title";
  EXPECT_EQ(game.countOfType("Hero"), 1);
  EXPECT_GE(monster_count, 2);
}

INSTANTIATE_TEST_SUITE_P(Keys, TitleStart, ::testing::ValuesIn(KEY_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// Further events, both while the title awaits deletion and after the step removes it, must keep
// the first dungeon and hero rather than build another game.
TEST(Title, LaterKeyboardEventsDoNotStartASecondGame) {
  GameHarness game;
  ASSERT_TRUE(game.started());
  Title *title = new Title();
  game.press(tq::Keyboard::SPACE);
  Dungeon *first_dungeon = dungeon;
  Hero *first_hero = hero;
  // The title is marked for deletion but still in the world until the end of this step.
  game.press(tq::Keyboard::ENTER);
  game.key(tq::Keyboard::SPACE, tq::KEY_RELEASED);
  // A default keyboard event handed straight to the handler: 0 means the title no longer takes it.
  tq::EventKeyboard again;
  EXPECT_EQ(title->eventHandler(&again), 0);
  EXPECT_EQ(dungeon, first_dungeon);
  EXPECT_EQ(hero, first_hero);
  EXPECT_EQ(game.countOfType("Hero"), 1);
  EXPECT_EQ(game.countOfType("ViewObject"), 4);
  game.step();
  game.press(tq::Keyboard::SPACE);
  EXPECT_EQ(dungeon, first_dungeon);
  EXPECT_EQ(game.countOfType("Hero"), 1);
}

// Three steps with no keyboard event leave the title in place and no dungeon built.
TEST(Title, OtherEventsAreIgnored) {
  GameHarness game;
  ASSERT_TRUE(game.started());
  Title *title = new Title();
  game.step(3);
  EXPECT_FALSE(title->isStarted());
  EXPECT_EQ(dungeon, nullptr);
  EXPECT_EQ(game.countOfType("Title"), 1);
}
