// The pause key: P or Escape holds the world still, with a "Paused" notice away from the hero;
// nothing moves, acts, animates or hurts until the key is pressed again, and then play goes on
// where it stopped.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "GameHarness.h"
#include "Harpy.h"
#include "Hero.h"
#include "Pause.h"
#include "core/ObjectListIterator.h"
#include "globals.h"
#include "world/Object.h"
#include "world/ViewObject.h"
#include "world/WorldManager.h"

using tq::Vector;
using tq::Keyboard::Key;

namespace {

// Everything about an object that the running world changes from step to step.
struct ObjectState {
  tq::Object *p_o;
  bool active;
  Vector position;
  Vector velocity;
  int frame;
  int slowdown_count;

  bool operator==(const ObjectState &other) const {
    return p_o == other.p_o && active == other.active && position == other.position &&
           velocity == other.velocity && frame == other.frame &&
           slowdown_count == other.slowdown_count;
  }
};

// Sorted by object, since resuming may put the objects back in another order. The on-screen
// displays, which stay in play, are left out.
std::vector<ObjectState> worldState() {
  std::vector<ObjectState> state;
  tq::ObjectList objects = tq::WorldManager::getInstance().getAllObjects(true);
  for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
    tq::Object *p_o = it.currentObject();
    if (p_o->getType() == "ViewObject") {
      continue;
    }
    tq::Animation animation = p_o->getAnimation();
    state.push_back({p_o, p_o->isActive(), p_o->getPosition(), p_o->getVelocity(),
                     animation.getIndex(), animation.getSlowdownCount()});
  }
  std::sort(state.begin(), state.end(), [](const ObjectState &a, const ObjectState &b) {
    return std::less<const tq::Object *>()(a.p_o, b.p_o);
  });
  return state;
}

Pause *findPause() {
  tq::ObjectList objects = tq::WorldManager::getInstance().getAllObjects(true);
  for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
    if (auto p_pause = dynamic_cast<Pause *>(it.currentObject())) {
      return p_pause;
    }
  }
  return nullptr;
}

// A game in its start room with the shipped sprites, so that animations have frames to run
// through, and a pause notice to press.
class PauseTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(game.started());
    std::srand(1013);
    game.startGame();
    game.step();
    p_pause = findPause();
    ASSERT_NE(p_pause, nullptr);
  }

  // A step of the loop that also draws, which is when animations advance.
  void stepAndDraw() {
    game.step();
    tq::WorldManager::getInstance().draw();
  }

  // The world in full swing: a harpy flying at the hero, a burst of particles from a monster that
  // has just died, and a sword in mid-swing.
  void setBusyScene() {
    tq::Object *p_victim = game.firstOfType("Monster");
    ASSERT_NE(p_victim, nullptr);
    tq::WorldManager::getInstance().markForDelete(p_victim);
    (new Harpy())->setPosition(hero->getPosition() + Vector(12, 0));
    stepAndDraw();
    game.press(Key::SPACE);
    stepAndDraw();
    ASSERT_GT(game.countOfType("Particle"), 0);
    ASSERT_EQ(game.countOfType("Sword"), 1);
  }

  GameHarness game{GameData::SHIPPED};
  Pause *p_pause = nullptr;
};

} // namespace

TEST_F(PauseTest, PausedWorldStandsStillForAHundredStepsAndThenGoesOn) {
  setBusyScene();
  std::vector<ObjectState> running = worldState();
  int health = hero->getHealth();
  int monsters = monster_count;

  game.press(Key::P);
  ASSERT_TRUE(p_pause->isPaused());
  std::vector<ObjectState> paused = worldState();
  for (int i = 0; i < 100; i++) {
    game.hold(Key::RIGHT_ARROW);
    game.press(Key::SPACE);
    stepAndDraw();
  }
  EXPECT_TRUE(worldState() == paused) << "something moved, acted or animated while paused";
  EXPECT_EQ(hero->getHealth(), health);
  EXPECT_EQ(monster_count, monsters);
  EXPECT_EQ(game.countOfType("Sword"), 1);

  game.press(Key::P);
  EXPECT_FALSE(p_pause->isPaused());
  // Every object is back in play as it was, its animation where it stopped.
  EXPECT_TRUE(worldState() == running);
  stepAndDraw();
  EXPECT_FALSE(worldState() == running) << "the world did not go on";
  // The sword's life runs out, and the harpy reaches the hero.
  for (int i = 0; i < 100 && hero->getHealth() == health; i++) {
    stepAndDraw();
  }
  EXPECT_EQ(game.countOfType("Sword"), 0);
  EXPECT_EQ(hero->getHealth(), health - 1);
}

TEST_F(PauseTest, OnlyAPressOfPOrEscapePausesAndResumes) {
  struct Case {
    const char *name;
    Key key;
    tq::EventKeyboardAction action;
    bool pauses;
  };
  const Case cases[] = {
      {"P pressed", Key::P, tq::KEY_PRESSED, true},
      {"Escape pressed", Key::ESCAPE, tq::KEY_PRESSED, true},
      {"P held", Key::P, tq::KEY_DOWN, false},
      {"P released", Key::P, tq::KEY_RELEASED, false},
      {"Escape held", Key::ESCAPE, tq::KEY_DOWN, false},
      {"Pause key pressed", Key::PAUSE, tq::KEY_PRESSED, false},
      {"Space pressed", Key::SPACE, tq::KEY_PRESSED, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    game.key(c.key, c.action);
    game.step();
    EXPECT_EQ(p_pause->isPaused(), c.pauses);
    EXPECT_EQ(p_pause->isVisible(), c.pauses);
    EXPECT_EQ(hero->isActive(), !c.pauses);
    game.key(c.key, c.action);
    game.step();
    EXPECT_FALSE(p_pause->isPaused());
    EXPECT_FALSE(p_pause->isVisible());
    EXPECT_TRUE(hero->isActive());
  }
  // One key pauses and the other resumes.
  game.press(Key::P);
  game.press(Key::ESCAPE);
  EXPECT_FALSE(p_pause->isPaused());
}

// The notice stands in the half of the screen the hero is not in, so that its three rows never
// cover the hero's three, nor the health display on the second row.
TEST_F(PauseTest, NoticeSaysPausedAwayFromTheHeroAndTheHealthDisplay) {
  EXPECT_FALSE(p_pause->isVisible());
  for (Vector at : {Vector(48, 3), Vector(48, 20), Vector(30, 38), Vector(90, 12)}) {
    SCOPED_TRACE(testing::Message() << at.getX() << "," << at.getY());
    hero->setPosition(at);
    tq::WorldManager::getInstance().setViewFollowing(hero);
    game.press(Key::ESCAPE);
    ASSERT_TRUE(p_pause->isVisible());
    EXPECT_EQ(p_pause->getViewString(), "Paused");
    EXPECT_FALSE(p_pause->getDrawValue());
    EXPECT_TRUE(p_pause->getBorder());
    tq::Box view = tq::WorldManager::getInstance().getView();
    float hero_row = at.getY() - view.getCorner().getY();
    float notice_row = p_pause->getPosition().getY();
    EXPECT_GE(std::abs(notice_row - hero_row), 3) << "hero row " << hero_row;
    EXPECT_GE(notice_row - 1, 3) << "the box's top row clears the health display";
    EXPECT_LE(notice_row + 1, view.getVertical() - 1);
    EXPECT_EQ(p_pause->getPosition().getX(), view.getHorizontal() / 2);
    game.press(Key::ESCAPE);
    ASSERT_FALSE(p_pause->isVisible());
  }
  // The health display stays in play above it.
  auto p_health = static_cast<tq::ViewObject *>(game.firstOfType("ViewObject"));
  ASSERT_NE(p_health, nullptr);
  EXPECT_EQ(p_health->getViewString(), "Health");
  EXPECT_TRUE(p_health->isActive());
  EXPECT_GT(p_health->getAltitude(), p_pause->getAltitude());
}

TEST_F(PauseTest, WithoutAHeroTheKeyDoesNothing) {
  tq::WorldManager::getInstance().markForDelete(hero);
  game.step();
  ASSERT_EQ(hero, nullptr);
  game.press(Key::P);
  EXPECT_FALSE(p_pause->isPaused());
  EXPECT_FALSE(p_pause->isVisible());
  EXPECT_GT(game.countOfType("Monster"), 0);
  tq::Object *p_monster = game.firstOfType("Monster");
  EXPECT_TRUE(p_monster->isActive());
}

// An object taken out of the world while it is frozen is not reached again when play resumes.
TEST_F(PauseTest, ObjectRemovedDuringAPauseIsLeftOutOfTheResumedWorld) {
  game.press(Key::P);
  tq::Object *p_monster = game.firstOfType("Monster");
  ASSERT_NE(p_monster, nullptr);
  int monsters = monster_count;
  tq::WorldManager::getInstance().markForDelete(p_monster);
  game.step();
  EXPECT_EQ(monster_count, monsters - 1);
  game.press(Key::P);
  for (const ObjectState &object : worldState()) {
    EXPECT_TRUE(object.active) << object.p_o->getType();
  }
  game.step();
}
