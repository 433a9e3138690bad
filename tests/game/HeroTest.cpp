// The hero: movement keys, facing, the sword swing and its cooldown, damage and flashing,
// hearts and power-ups, and the losing game-over screen.
#include <vector>

#include <gtest/gtest.h>

#include "graphics/Animation.h"
#include "core/EventCollision.h"
#include "GameHarness.h"
#include "Hero.h"
#include "world/Object.h"
#include "world/ObjectListIterator.h"
#include "Room.h"
#include "graphics/Sprite.h"
#include "Sword.h"
#include "graphics/ViewObject.h"
#include "world/WorldManager.h"
#include "globals.h"
#include "rooms.h"

using tq::Vector;
using tq::Keyboard::Key;

namespace {

// A started game whose current room has been emptied of monsters, so the hero is alone with the
// walls, the obstacle and its health display.
class HeroTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(game.started());
    game.startGame();
    ASSERT_NE(hero, nullptr);
    current_room->cleared = true;
    populateRoom();
    game.step();
    // The monsters' drops and particles of the first clearing go with the second.
    populateRoom();
    game.step();
    ASSERT_EQ(game.countOfType("Monster"), 0);
  }

  // Sends the hero a collision with a stand-in object of the given type.
  tq::Object *touch(const std::string &type) {
    tq::Object *p_other = new tq::Object();
    p_other->setType(type);
    tq::EventCollision collision(p_other, hero, hero->getPosition());
    hero->eventHandler(&collision);
    return p_other;
  }

  void touchAndRemove(const std::string &type) {
    tq::WorldManager::getInstance().markForDelete(touch(type));
  }

  int healthDisplay() const {
    auto p_view = static_cast<tq::ViewObject *>(game.firstOfType("ViewObject"));
    return p_view ? p_view->getValue() : -999;
  }

  std::vector<Sword *> swords() const {
    std::vector<Sword *> found;
    tq::ObjectList objects = game.allObjects();
    for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
      if (it.currentObject()->getType() == "Sword") {
        found.push_back(static_cast<Sword *>(it.currentObject()));
      }
    }
    return found;
  }

  // Where a sword was placed: it has moved once, in the update of the step that made it.
  static Vector placedAt(const Sword *p_sword) {
    return p_sword->getPosition() - p_sword->getVelocity();
  }

  GameHarness game;
};

void expectNear(Vector actual, Vector expected) {
  EXPECT_NEAR(actual.getX(), expected.getX(), 1e-4);
  EXPECT_NEAR(actual.getY(), expected.getY(), 1e-4);
}

} // namespace

TEST_F(HeroTest, HeldKeysAddUpToTheStepsVelocity) {
  struct Case {
    const char *name;
    std::vector<Key> keys;
    Vector velocity;
  };
  const Case cases[] = {
      {"left arrow", {Key::LEFT_ARROW}, {-0.5f, 0}},
      {"D", {Key::D}, {0.5f, 0}},
      {"W", {Key::W}, {0, -0.25f}},
      {"down arrow", {Key::DOWN_ARROW}, {0, 0.25f}},
      {"left and A", {Key::LEFT_ARROW, Key::A}, {-1, 0}},
      {"left and right cancel", {Key::LEFT_ARROW, Key::RIGHT_ARROW}, {0, 0}},
      {"left and up", {Key::LEFT_ARROW, Key::UP_ARROW}, {-0.5f, -0.25f}},
      {"S and right arrow", {Key::S, Key::RIGHT_ARROW}, {0.5f, 0.25f}},
      {"other keys", {Key::ENTER, Key::Q}, {0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Vector before = hero->getPosition();
    for (Key key : c.keys) {
      game.hold(key);
    }
    game.step();
    expectNear(hero->getVelocity(), c.velocity);
    expectNear(hero->getPosition(), before + c.velocity);
  }
}

TEST_F(HeroTest, MovementKeysPressedOrReleasedDoNothing) {
  Vector before = hero->getPosition();
  game.key(Key::LEFT_ARROW, tq::KEY_PRESSED);
  game.key(Key::RIGHT_ARROW, tq::KEY_RELEASED);
  game.step();
  EXPECT_EQ(hero->getVelocity(), Vector(0, 0));
  EXPECT_EQ(hero->getPosition(), before);
}

TEST_F(HeroTest, FirstSwingGoesDown) {
  Vector at = hero->getPosition();
  EXPECT_EQ(hero->getFacing(), Vector(0, 1));
  game.press(Key::SPACE);
  game.step();
  std::vector<Sword *> made = swords();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->getSwingDirection(), Vector(0, 1));
  EXPECT_EQ(made[0]->getAnimation().getSprite()->getLabel(), "sword-down");
  expectNear(placedAt(made[0]), at + Vector(1, 2));
  expectNear(made[0]->getVelocity(), Vector(0, 0.05f));
}

TEST_F(HeroTest, SwingFollowsTheLastMovement) {
  struct Case {
    const char *name;
    std::vector<Key> keys;
    Vector direction;
    const char *sprite;
    Vector offset;
  };
  const Case cases[] = {
      {"right", {Key::RIGHT_ARROW}, {1, 0}, "sword-right", {5, 0}},
      {"up", {Key::UP_ARROW}, {0, -1}, "sword-up", {-1, -2}},
      {"diagonal swings sideways",
       {Key::LEFT_ARROW, Key::UP_ARROW},
       {-1, 0},
       "sword-left",
       {-5, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (Key key : c.keys) {
      game.hold(key);
    }
    game.step();
    Vector at = hero->getPosition();
    game.press(Key::SPACE);
    game.step();
    std::vector<Sword *> made = swords();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->getSwingDirection(), c.direction);
    EXPECT_EQ(made[0]->getAnimation().getSprite()->getLabel(), c.sprite);
    expectNear(placedAt(made[0]), at + c.offset);
    // Let the sword expire and the cooldown run out before the next case.
    game.step(16);
    ASSERT_TRUE(swords().empty());
  }
}

TEST_F(HeroTest, DiagonalMovementBecomesTheFacing) {
  game.hold(Key::LEFT_ARROW);
  game.hold(Key::UP_ARROW);
  game.step();
  expectNear(hero->getFacing(), Vector(-0.5f, -0.25f));
}

TEST_F(HeroTest, SwingFreezesTheHeroAndIgnoresSpaceDuringTheCooldown) {
  game.press(Key::SPACE);
  game.step();
  Vector at = hero->getPosition();
  for (int i = 0; i < 16; i++) {
    SCOPED_TRACE(testing::Message() << "cooldown step " << i);
    EXPECT_EQ(hero->getFireCooldown(), 16 - i);
    game.hold(Key::RIGHT_ARROW);
    game.press(Key::SPACE);
    game.step();
    EXPECT_EQ(hero->getPosition(), at);
    EXPECT_LE(swords().size(), 1u);
  }
  EXPECT_EQ(hero->getFireCooldown(), 0);
  EXPECT_TRUE(swords().empty()) << "a normal sword lives 16 steps";
  game.hold(Key::RIGHT_ARROW);
  game.step();
  expectNear(hero->getPosition(), at + Vector(0.5f, 0));
}

TEST_F(HeroTest, AnimationRunsOnlyWhileMoving) {
  game.step();
  EXPECT_EQ(hero->getAnimation().getSlowdownCount(), -1);
  game.hold(Key::RIGHT_ARROW);
  game.step();
  EXPECT_EQ(hero->getAnimation().getSlowdownCount(), 0);
  game.step();
  EXPECT_EQ(hero->getAnimation().getSlowdownCount(), -1);
}

TEST_F(HeroTest, PowerupGivesTwoSwordsPerSwingFor300Steps) {
  game.recordSounds();
  touchAndRemove("Powerup");
  EXPECT_EQ(hero->getPowerCountdown(), 300);
  EXPECT_EQ(game.timesPlayed("powerup"), 1);
  game.press(Key::SPACE);
  game.step();
  EXPECT_EQ(game.timesPlayed("spacey"), 1);
  std::vector<Sword *> made = swords();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0]->getAnimation().getSprite()->getLabel(), "sword-down");
  EXPECT_EQ(made[1]->getAnimation().getSprite()->getLabel(), "sword-down-powered");
  EXPECT_EQ(made[0]->getTimeToLive(), 16) << "made during the step event, counted from the next";
  EXPECT_EQ(made[1]->getTimeToLive(), 32);
  expectNear(made[1]->getVelocity(), Vector(0, 0.875f));
  expectNear(placedAt(made[0]), placedAt(made[1]));

  game.step(297);
  EXPECT_EQ(hero->getPowerCountdown(), 2);
  game.step(2);
  EXPECT_EQ(hero->getPowerCountdown(), 0);
  game.press(Key::SPACE);
  game.step();
  EXPECT_EQ(swords().size(), 1u);
  EXPECT_EQ(game.timesPlayed("spacey"), 1);
}

TEST_F(HeroTest, SecondPowerupRestartsTheCount) {
  touchAndRemove("Powerup");
  game.step(100);
  EXPECT_EQ(hero->getPowerCountdown(), 200);
  touchAndRemove("Powerup");
  EXPECT_EQ(hero->getPowerCountdown(), 300);
}

TEST_F(HeroTest, PickupsAreRemovedOnContact) {
  for (const char *type : {"Heart", "Powerup"}) {
    SCOPED_TRACE(type);
    tq::Object *p_pickup = touch(type);
    int id = p_pickup->getId();
    game.step();
    tq::ObjectList objects = game.allObjects();
    for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
      EXPECT_NE(it.currentObject()->getId(), id);
    }
  }
}

TEST_F(HeroTest, HeartAtFullHealthIsConsumedWithoutChange) {
  game.recordSounds();
  EXPECT_EQ(healthDisplay(), 5);
  touchAndRemove("Heart");
  EXPECT_EQ(game.timesPlayed("health"), 1);
  game.step();
  EXPECT_EQ(hero->getHealth(), 5);
  EXPECT_EQ(healthDisplay(), 5);

  touchAndRemove("Monster");
  EXPECT_EQ(hero->getHealth(), 4);
  EXPECT_EQ(healthDisplay(), 4);
  touchAndRemove("Heart");
  EXPECT_EQ(hero->getHealth(), 5);
  EXPECT_EQ(healthDisplay(), 5);
}

TEST_F(HeroTest, MonsterContactHurtsOncePerInvulnerableTime) {
  touchAndRemove("Monster");
  EXPECT_EQ(hero->getHealth(), 4);
  EXPECT_EQ(hero->getInvulnerableCountdown(), 30);
  for (int i = 0; i < 29; i++) {
    game.step();
    touchAndRemove("Monster");
  }
  EXPECT_EQ(hero->getHealth(), 4);
  EXPECT_EQ(healthDisplay(), 4);
  game.step();
  EXPECT_EQ(hero->getInvulnerableCountdown(), 0);
  touchAndRemove("Monster");
  EXPECT_EQ(hero->getHealth(), 3);
  EXPECT_EQ(healthDisplay(), 3);
}

TEST_F(HeroTest, FlashesRedOnOddInvulnerableSteps) {
  tq::Sprite *p_sprite = hero->getAnimation().getSprite();
  ASSERT_NE(p_sprite, nullptr);
  game.step();
  EXPECT_EQ(p_sprite->getColor(), tq::GREEN);
  touchAndRemove("Monster");
  // The colour is chosen from the countdown before the step counts it down: 30, 29, 28, ...
  for (int countdown = 30; countdown > 0; countdown--) {
    SCOPED_TRACE(testing::Message() << "countdown " << countdown);
    game.step();
    EXPECT_EQ(p_sprite->getColor(), countdown % 2 ? tq::RED : tq::GREEN);
  }
  game.step();
  EXPECT_EQ(p_sprite->getColor(), tq::GREEN);
}

TEST_F(HeroTest, FifthHitShowsTheLosingScreen) {
  for (int hit = 1; hit <= 4; hit++) {
    touchAndRemove("Monster");
    game.step(30);
  }
  ASSERT_EQ(hero->getHealth(), 1);
  EXPECT_EQ(game.countOfType("GameOver"), 0);
  game.recordSounds();
  touchAndRemove("Monster");
  EXPECT_EQ(game.timesPlayed("player-damage"), 1);
  EXPECT_EQ(game.timesPlayed("player-death"), 1);
  EXPECT_EQ(healthDisplay(), 0);
  tq::Object *p_game_over = game.firstOfType("GameOver");
  ASSERT_NE(p_game_over, nullptr);
  EXPECT_EQ(p_game_over->getAnimation().getSprite()->getLabel(), "you-died");
  game.step();
  EXPECT_EQ(hero, nullptr) << "the global does not outlive the hero";
  EXPECT_EQ(game.countOfType("Hero"), 0);
  EXPECT_EQ(game.countOfType("GameOver"), 1);
}
