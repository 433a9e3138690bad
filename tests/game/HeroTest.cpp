// The hero: movement keys, facing, the sword swing and its cooldown, damage and flashing,
// hearts and power-ups, and the losing game-over screen.
#include <vector>

#include <gtest/gtest.h>

#include "Block.h"
#include "Dungeon.h"
#include "Flashing.h"
#include "GameHarness.h"
#include "Hero.h"
#include "Room.h"
#include "Sword.h"
#include "core/EventCollision.h"
#include "core/ObjectListIterator.h"
#include "globals.h"
#include "graphics/Animation.h"
#include "graphics/Sprite.h"
#include "rooms.h"
#include "world/Object.h"
#include "world/ViewObject.h"
#include "world/WorldManager.h"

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

  // Sends the hero a collision with a stand-in object of the given type, where the hero stands.
  tq::Object *touch(const std::string &type) {
    tq::Object *p_other = new tq::Object();
    p_other->setType(type);
    p_other->setSolidness(tq::SPECTRAL);
    p_other->setPosition(hero->getPosition());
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
  expectNear(placedAt(made[0]), at + Vector(1, 3));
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
      {"up", {Key::UP_ARROW}, {0, -1}, "sword-up", {-1, -3}},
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

// The hero stands still only while the blade is out: on the swing's own step and each step after
// it that still shows the sword. Space is ignored for the 16 steps of the cooldown.
TEST_F(HeroTest, SwingHoldsTheHeroOnlyWhileTheSwordShowsAndIgnoresSpaceDuringTheCooldown) {
  game.hold(Key::RIGHT_ARROW);
  game.press(Key::SPACE);
  game.step();
  ASSERT_EQ(swords().size(), 1u);
  int still_steps = 1;
  int sword_steps = 1;
  for (int i = 0; i < 15; i++) {
    SCOPED_TRACE(testing::Message() << "cooldown step " << i);
    EXPECT_EQ(hero->getFireCooldown(), 16 - i);
    Vector at = hero->getPosition();
    game.hold(Key::RIGHT_ARROW);
    game.press(Key::SPACE);
    game.step();
    still_steps += hero->getPosition() == at ? 1 : 0;
    sword_steps += swords().size();
    EXPECT_LE(swords().size(), 1u);
  }
  EXPECT_EQ(sword_steps, 8) << "a normal sword shows for 8 steps";
  EXPECT_EQ(still_steps, sword_steps);
  EXPECT_EQ(hero->getFireCooldown(), 1);
  game.step();
  game.press(Key::SPACE);
  game.step();
  EXPECT_EQ(swords().size(), 1u);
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
  EXPECT_EQ(made[0]->getTimeToLive(), 8) << "made during the step event, counted from the next";
  EXPECT_EQ(made[1]->getTimeToLive(), 32);
  expectNear(made[1]->getVelocity(), Vector(0, 0.875f));
  // The longer, powered blade starts beyond the normal one.
  expectNear(placedAt(made[1]), placedAt(made[0]) + Vector(0, 4));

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
  EXPECT_EQ(hero->getInvulnerableCountdown(), 36);
  for (int i = 0; i < 35; i++) {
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

TEST_F(HeroTest, BlinksSlowlyRedGreenRedWhileInvulnerable) {
  tq::Sprite *p_sprite = hero->getAnimation().getSprite();
  ASSERT_NE(p_sprite, nullptr);
  game.step(11);
  EXPECT_EQ(p_sprite->getColor(), tq::GREEN);
  touchAndRemove("Monster");
  std::string seen;
  for (int i = 0; i < 40; i++) {
    game.step();
    seen += p_sprite->getColor() == tq::RED ? 'R' : 'G';
  }
  EXPECT_EQ(seen, std::string(12, 'R') + std::string(12, 'G') + std::string(12, 'R') +
                      std::string(4, 'G'));
}

// However the hits follow each other (a monster pressing against the hero all the time, or one
// that comes back a step after each invulnerable time) the hero's colour never changes more than
// three times in a second.
TEST_F(HeroTest, HurtBlinkNeverChangesColourMoreThanThreeTimesASecond) {
  tq::Sprite *p_sprite = hero->getAnimation().getSprite();
  ASSERT_NE(p_sprite, nullptr);
  for (int late_by : {0, 1, 2, 5, 11}) {
    SCOPED_TRACE(testing::Message() << "touched again " << late_by << " steps late");
    std::vector<tq::Color> shown;
    int free_steps = 0;
    for (int i = 0; i < 8 * STEPS_PER_SECOND; i++) {
      free_steps = hero->getInvulnerableCountdown() > 0 ? 0 : free_steps + 1;
      if (free_steps > late_by) {
        touchAndRemove("Monster");
        touchAndRemove("Heart");
      }
      game.step();
      shown.push_back(p_sprite->getColor());
    }
    EXPECT_LE(mostChangesInAnyWindow(shown, STEPS_PER_SECOND), 3);
    EXPECT_NE(std::count(shown.begin(), shown.end(), tq::RED), 0);
    game.step(60);
  }
}

TEST_F(HeroTest, FifthHitShowsTheLosingScreen) {
  for (int hit = 1; hit <= 4; hit++) {
    touchAndRemove("Monster");
    game.step(36);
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

// A diagonal into a wall or a line of blocks keeps the part of the move that the obstacle lets
// through.
TEST_F(HeroTest, DiagonalSlidesAlongWallsAndBlocks) {
  struct Case {
    const char *name;
    // A line of blocks put in an empty part of the room: the first, the step to the next, how
    // many.
    Vector first_block;
    Vector block_step;
    int blocks;
    Vector start;
    std::vector<Key> keys;
    Vector moved;
  };
  // The room's left wall stands at x = 0 and its top wall at y = 0. Each case runs 20 steps: a
  // diagonal step or two up to the obstacle, the rest along it.
  const Case cases[] = {
      {"down and left along the left wall",
       {},
       {},
       0,
       {1.6f, 6},
       {Key::DOWN_ARROW, Key::LEFT_ARROW},
       {-0.5f, 5}},
      {"up and right along the top wall", {}, {}, 0, {10, 1.3f}, {Key::W, Key::D}, {10, -0.25f}},
      {"right and down over a row of blocks",
       {30, 30},
       {1, 0},
       12,
       {30, 28.6f},
       {Key::RIGHT_ARROW, Key::S},
       {10, 0.25f}},
      {"up and left beside a column of blocks",
       {20, 25},
       {0, 1},
       11,
       {21.6f, 32},
       {Key::UP_ARROW, Key::A},
       {-0.5f, -5}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<tq::Object *> blocks;
    for (int i = 0; i < c.blocks; i++) {
      blocks.push_back(new Block());
      blocks.back()->setPosition(c.first_block +
                                 Vector(c.block_step.getX() * i, c.block_step.getY() * i));
    }
    hero->setPosition(c.start);
    for (int i = 0; i < 20; i++) {
      for (Key key : c.keys) {
        game.hold(key);
      }
      game.step();
    }
    expectNear(hero->getPosition(), c.start + c.moved);
    for (tq::Object *p_block : blocks) {
      tq::WorldManager::getInstance().markForDelete(p_block);
    }
    game.step();
  }
}

// A hero held against a wall on a straight line stays where it is: only diagonals slide.
TEST_F(HeroTest, StraightIntoAWallStops) {
  hero->setPosition(Vector(1.6f, 6));
  for (int i = 0; i < 10; i++) {
    game.hold(Key::LEFT_ARROW);
    game.step();
  }
  expectNear(hero->getPosition(), Vector(1.1f, 6));
}

// A press and a release within one step, too short for a held-key event, still turns the hero:
// the next swing goes the new way. It does not move the hero.
TEST_F(HeroTest, ATapOfAnyLengthTurnsTheHero) {
  struct Case {
    Key key;
    Vector swing;
  };
  const Case cases[] = {
      {Key::LEFT_ARROW, {-1, 0}}, {Key::W, {0, -1}}, {Key::D, {1, 0}}, {Key::DOWN_ARROW, {0, 1}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    Vector at = hero->getPosition();
    game.key(c.key, tq::KEY_PRESSED);
    game.key(c.key, tq::KEY_RELEASED);
    game.step();
    EXPECT_EQ(hero->getPosition(), at);
    game.press(Key::SPACE);
    game.step();
    std::vector<Sword *> made = swords();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->getSwingDirection(), c.swing);
    game.step(16);
  }
}

// Walking out through a doorway with the key held: the hero stops at the entry point of the next
// room for 15 steps, the key still held, and only then walks on.
TEST_F(HeroTest, EnteringARoomHoldsTheHeroAtTheDoorForAMoment) {
  struct Way {
    int dx;
    int dy;
    Vector start;
    Key key;
  };
  const Way ways[] = {{1, 0, {95, 20}, Key::RIGHT_ARROW},
                      {-1, 0, {1, 20}, Key::LEFT_ARROW},
                      {0, 1, {48, 39}, Key::DOWN_ARROW},
                      {0, -1, {48, 1}, Key::UP_ARROW}};
  const Way *p_way = nullptr;
  for (const Way &way : ways) {
    Room *p_next = dungeon->getRoom(current_room->x + way.dx, current_room->y + way.dy);
    if (!p_way && p_next && p_next->exists) {
      p_way = &way;
    }
  }
  ASSERT_NE(p_way, nullptr);
  Room *p_first = current_room;
  hero->setPosition(p_way->start);
  for (int i = 0; i < 20 && current_room == p_first; i++) {
    game.hold(p_way->key);
    game.step();
  }
  ASSERT_NE(current_room, p_first);
  Vector entry = hero->getPosition();
  EXPECT_EQ(hero->getMoveHold(), 15);
  for (int i = 0; i < 15; i++) {
    game.hold(p_way->key);
    game.step();
    EXPECT_EQ(hero->getPosition(), entry) << "step " << i;
  }
  game.hold(p_way->key);
  game.step();
  EXPECT_NE(hero->getPosition(), entry);
}
