// Monsters in a headless world: how each kind moves, the hurt state and
// knock-back after a sword hit, contact with the hero, death with its sound,
// drops, particles and the doors' unlock, and the count of monsters through
// deletion, room changes and shut-down.
#include <gtest/gtest.h>

#include <SFML/Graphics/CircleShape.hpp>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Cyclops.h"
#include "Demon.h"
#include "Door.h"
#include "Dungeon.h"
#include "EventUnlock.h"
#include "Flashing.h"
#include "Harpy.h"
#include "Hero.h"
#include "LoggedTest.h"
#include "Monster.h"
#include "Room.h"
#include "Sword.h"
#include "TestSupport.h"
#include "core/Box.h"
#include "core/EventCollision.h"
#include "core/EventStep.h"
#include "core/LogManager.h"
#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "globals.h"
#include "graphics/ResourceManager.h"
#include "graphics/Sprite.h"
#include "loop/GameManager.h"
#include "rooms.h"
#include "world/WorldManager.h"

using namespace tq;
using testing_support::readFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

std::vector<Object *> toVector(const ObjectList &list) {
  std::vector<Object *> result;
  for (ObjectListIterator it(&list); !it.isDone(); it.next())
    result.push_back(it.currentObject());
  return result;
}

size_t countOf(const std::string &text, const std::string &part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    count++;
  return count;
}

std::string soundRequest(const std::string &label) {
  // No sound is loaded in these tests, so every sound the game plays leaves
  // this line.
  return "Sound '" + label + "' not found.";
}

// Counts the unlock events that reach it.
class UnlockProbe : public Object {
public:
  UnlockProbe() {
    setSolidness(SPECTRAL);
    registerInterest(UNLOCK_EVENT);
  }
  int eventHandler(const Event *p_event) override {
    if (p_event->getType() == UNLOCK_EVENT)
      unlocks++;
    return 0;
  }
  int unlocks = 0;
};

// Something a monster can bump into, known only by its type.
Object *thing(const std::string &type, Vector where) {
  Object *p_o = new Object;
  p_o->setType(type);
  p_o->setPosition(where);
  return p_o;
}

class MonsterTest : public testing_support::LoggedTest {
protected:
  MonsterTest()
      : config_env("TARQUEL_CONFIG", dir.file("tq-config.txt")) {}

  void SetUp() override {
    writeFile(dir.file("tq-config.txt"),
              "headless:true,\nrandom_seed:-1,\n" + testing_support::sceneGraphEntry());
    ASSERT_EQ(GameManager::getInstance().startUp(), 0);
    LogManager::getInstance().setFlush(true);
    loadSprite("cyclops", "yellow");
    loadSprite("cyclops-hurt", "red");
    loadSprite("demon", "magenta");
    loadSprite("demon-hurt", "red");
    loadSprite("harpy", "cyan");
    loadSprite("harpy-hurt", "red");
    monster_count = 0;
    current_room = &room;
    srand(4242);
  }
  void TearDown() override { GameManager::getInstance().shutDown(); }

  // A one-character sprite in the given colour, so that pictures and colours
  // can be told apart.
  void loadSprite(const std::string &label, const std::string &color) {
    const std::string path = dir.file(label + "-spr.txt");
    writeFile(path, "<HEADER>\nframes 1\nwidth 1\nheight 1\ncolor " + color +
                        "\nslowdown 1\ntransparency #\n</HEADER>\n<BODY>\nM\nend\n</BODY>\n"
                        "<FOOTER>\nversion 1\n</FOOTER>\n");
    ASSERT_EQ(ResourceManager::getInstance().loadSprite(path, label), 0);
  }

  std::vector<Object *> ofType(const std::string &type) {
    return toVector(WorldManager::getInstance().objectsOfType(type));
  }

  void sendStep() {
    EventStep event(step_count++);
    GameManager::getInstance().onEvent(&event);
  }
  // One game step: the step event, then the world update that moves, collides
  // and deletes.
  void step() {
    sendStep();
    WorldManager::getInstance().update();
  }

  // A sword swung in `dir`, touching the monster.
  int swordHit(Monster *p_monster, Vector dir, bool sword_first = false) {
    Sword *p_sword = new Sword(dir, false);
    p_sword->setPosition(p_monster->getPosition());
    EventCollision collision(sword_first ? static_cast<Object *>(p_sword) : p_monster,
                             sword_first ? static_cast<Object *>(p_monster) : p_sword,
                             p_monster->getPosition());
    const int before = p_monster->getHealth();
    p_monster->eventHandler(&collision);
    WorldManager::getInstance().markForDelete(p_sword);
    return before - p_monster->getHealth();
  }

  // Steps the monster alone (no world movement) until its hurt state is over.
  void waitOutHurt(Monster *p_monster) {
    EventStep event(0);
    while (p_monster->getHurtCountdown() > 0)
      p_monster->eventHandler(&event);
  }

  std::string spriteOf(const Object *p_o) {
    const Sprite *p_sprite = p_o->getAnimation().getSprite();
    return p_sprite ? p_sprite->getLabel() : "";
  }

  ScopedEnv config_env;
  Room room;
  int step_count = 0;
};

TEST_F(MonsterTest, EveryKindIsAHardMonsterWithThreeHitPointsAndIsCounted) {
  std::vector<Monster *> made = {new Cyclops, new Demon, new Harpy, new Monster};
  EXPECT_EQ(monster_count, 4);
  const char *sprites[] = {"cyclops", "demon", "harpy", ""};
  for (size_t i = 0; i < made.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(made[i]->getType(), "Monster");
    EXPECT_EQ(made[i]->getSolidness(), HARD);
    EXPECT_EQ(made[i]->getHealth(), 3);
    EXPECT_EQ(spriteOf(made[i]), sprites[i]);
  }
  EXPECT_EQ(ofType("Monster").size(), 4u);
  for (Monster *p_monster : made)
    WorldManager::getInstance().markForDelete(p_monster);
  WorldManager::getInstance().update();
  EXPECT_EQ(monster_count, 0);
  EXPECT_TRUE(ofType("Monster").empty());
}

TEST_F(MonsterTest, CyclopsWalksAtAHeadingDrawnInWholeDegrees) {
  for (unsigned seed : {1u, 2u, 3u, 99u}) {
    SCOPED_TRACE(seed);
    srand(seed);
    const int degrees = rand() % 360;
    const double angle = static_cast<float>(degrees / 360.0) * 6.2831853;
    srand(seed);
    Cyclops *p_cyclops = new Cyclops;
    EXPECT_NEAR(p_cyclops->getSpeed(), 0.125f, 1e-6);
    EXPECT_NEAR(p_cyclops->getVelocity().getX(), std::cos(angle) * 0.125, 1e-6);
    EXPECT_NEAR(p_cyclops->getVelocity().getY(), std::sin(angle) * 0.125, 1e-6);
    // Its own move leaves the heading alone.
    const Vector heading = p_cyclops->getVelocity();
    sendStep();
    EXPECT_EQ(p_cyclops->getVelocity(), heading);
  }
}

TEST_F(MonsterTest, CyclopsTurnsOnlyWhenItBumpsIntoWallsDoorsOrOtherMonsters) {
  struct Case {
    const char *other_type;
    bool turns;
  };
  const Case cases[] = {{"Block", true}, {"Door", true},   {"Monster", true},
                        {"Hero", false}, {"Heart", false}, {"Trophy", false}};
  for (const Case &c : cases) {
    for (bool other_first : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.other_type << (other_first ? " first" : " second"));
      Cyclops *p_cyclops = new Cyclops;
      Object *p_other = thing(c.other_type, Vector(20, 12));
      srand(7);
      const int next_draw = rand();
      srand(7);
      const int degrees = rand() % 360;
      const double angle = static_cast<float>(degrees / 360.0) * 6.2831853;
      srand(7);
      const Vector heading = p_cyclops->getVelocity();
      EventCollision collision(other_first ? p_other : p_cyclops, other_first ? p_cyclops : p_other,
                               Vector(20, 12));
      EXPECT_EQ(p_cyclops->eventHandler(&collision), 1);
      if (c.turns) {
        EXPECT_NEAR(p_cyclops->getVelocity().getX(), std::cos(angle) * 0.125, 1e-6);
        EXPECT_NEAR(p_cyclops->getVelocity().getY(), std::sin(angle) * 0.125, 1e-6);
      } else {
        EXPECT_EQ(p_cyclops->getVelocity(), heading);
        EXPECT_EQ(rand(), next_draw);
      }
      EXPECT_EQ(p_cyclops->getHealth(), 3);
    }
  }
}

TEST_F(MonsterTest, CyclopsDoesNotTurnAtTheSightOfItself) {
  Cyclops *p_cyclops = new Cyclops;
  const Vector heading = p_cyclops->getVelocity();
  srand(7);
  const int next_draw = rand();
  srand(7);
  EventCollision collision(p_cyclops, p_cyclops, p_cyclops->getPosition());
  p_cyclops->hit(&collision);
  EXPECT_EQ(p_cyclops->getVelocity(), heading);
  EXPECT_EQ(rand(), next_draw);
}

TEST_F(MonsterTest, CyclopsTurnsWhenItWalksIntoAWallInTheWorld) {
  Cyclops *p_cyclops = new Cyclops;
  p_cyclops->setPosition(Vector(20, 12));
  p_cyclops->setVelocity(Vector(0.125f, 0));
  thing("Block", Vector(21, 12));
  for (int i = 0; i < 8 && p_cyclops->getVelocity() == Vector(0.125f, 0); i++)
    WorldManager::getInstance().update();
  EXPECT_NE(p_cyclops->getVelocity(), Vector(0.125f, 0));
  EXPECT_NEAR(p_cyclops->getSpeed(), 0.125f, 1e-6);
}

TEST_F(MonsterTest, DemonWalksAlongAnAxisAndTurnsEveryTwentySteps) {
  const Vector axis_velocity[4] = {Vector(-0.125f, 0), Vector(0.125f, 0), Vector(0, -0.0625f),
                                   Vector(0, 0.0625f)};
  srand(31);
  const int first = rand() % 4;
  const int second = rand() % 4;
  srand(31);
  Demon *p_demon = new Demon;
  EXPECT_EQ(p_demon->getSpeed(), 0.0f);
  EventStep event(0);
  p_demon->eventHandler(&event);
  EXPECT_EQ(p_demon->getVelocity(), axis_velocity[first]);
  for (int i = 2; i <= 20; i++) {
    p_demon->setVelocity(Vector(1, 0));
    p_demon->eventHandler(&event);
    // Between turns the demon leaves its velocity as it is.
    EXPECT_EQ(p_demon->getVelocity(), Vector(1, 0));
  }
  p_demon->eventHandler(&event);
  EXPECT_EQ(p_demon->getVelocity(), axis_velocity[second]);
}

TEST_F(MonsterTest, HarpyChasesTheHeroOnlyWithinTwentyTwoCells) {
  struct Case {
    Vector offset;
    bool chases;
  };
  const Case cases[] = {{Vector(21.9f, 0), true},
                        {Vector(0, -21.9f), true},
                        {Vector(12, 12), true},
                        {Vector(22, 0), false},
                        {Vector(-30, 5), false}};
  Hero *p_hero = new Hero;
  p_hero->setPosition(Vector(40, 12));
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset.getX() << "," << c.offset.getY());
    Harpy *p_harpy = new Harpy;
    p_harpy->setPosition(Vector(40, 12) - c.offset);
    p_harpy->setVelocity(Vector(3, 3));
    EventStep event(0);
    p_harpy->eventHandler(&event);
    if (c.chases) {
      Vector expected = c.offset;
      expected.normalize();
      EXPECT_NEAR(p_harpy->getVelocity().getX(), expected.getX() * 0.22f, 1e-6);
      EXPECT_NEAR(p_harpy->getVelocity().getY(), expected.getY() * 0.22f, 1e-6);
    } else {
      EXPECT_EQ(p_harpy->getVelocity(), Vector(0, 0));
    }
  }
}

TEST_F(MonsterTest, HarpyHoversWithoutAHero) {
  Harpy *p_harpy = new Harpy;
  p_harpy->setVelocity(Vector(1, 0));
  thing("Heroine", Vector(41, 12));
  EventStep event(0);
  p_harpy->eventHandler(&event);
  EXPECT_EQ(p_harpy->getVelocity(), Vector(0, 0));
}

TEST_F(MonsterTest, SwordHitKnocksBackAwayFromTheSwing) {
  struct Case {
    Vector swing;
    Vector knock_back;
  };
  const Case cases[] = {{Vector(1, 0), Vector(0.5f, 0)},
                        {Vector(-1, 0), Vector(-0.5f, 0)},
                        {Vector(0, 1), Vector(0, 0.25f)},
                        {Vector(0, -1), Vector(0, -0.25f)}};
  for (const Case &c : cases) {
    for (bool sword_first : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << c.swing.getX() << "," << c.swing.getY() << " " << sword_first);
      Demon *p_demon = new Demon;
      EXPECT_EQ(swordHit(p_demon, c.swing, sword_first), 1);
      EXPECT_EQ(p_demon->getHurtCountdown(), 30);
      EXPECT_EQ(p_demon->getVelocity(), c.knock_back);
    }
  }
  EXPECT_EQ(countOf(logText(), soundRequest("explosion")), 8u);
}

// The hurt picture shows from the hit to the end of the hurt state without flickering, and a
// hit that follows at once keeps it on.
TEST_F(MonsterTest, HurtMonsterShowsItsHurtPictureThroughoutKeepsItsKnockBackAndMovesAgain) {
  Demon *p_demon = new Demon;
  p_demon->setPosition(Vector(40, 12));
  ASSERT_EQ(swordHit(p_demon, Vector(1, 0)), 1);
  EXPECT_EQ(spriteOf(p_demon), "demon-hurt");
  for (int countdown = 29; countdown >= 0; countdown--) {
    SCOPED_TRACE(countdown);
    sendStep();
    EXPECT_EQ(p_demon->getHurtCountdown(), countdown);
    EXPECT_EQ(spriteOf(p_demon), countdown > 0 ? "demon-hurt" : "demon");
    EXPECT_EQ(p_demon->getVelocity(), Vector(0.5f, 0));
  }
  ASSERT_EQ(swordHit(p_demon, Vector(1, 0)), 1);
  EXPECT_EQ(spriteOf(p_demon), "demon-hurt") << "the normal picture never reaches the screen";
  waitOutHurt(p_demon);
  sendStep();
  EXPECT_NE(p_demon->getVelocity(), Vector(0.5f, 0));
  EXPECT_TRUE(p_demon->getSpeed() == 0.125f || p_demon->getSpeed() == 0.0625f);
}

// A sword at every step, counted whenever the hurt state allows, and swords a few steps apart: the
// monster's picture changes at most three times in any second until it dies.
TEST_F(MonsterTest, HurtPictureNeverChangesMoreThanThreeTimesASecond) {
  for (int gap : {0, 1, 3}) {
    SCOPED_TRACE(testing::Message() << "swords " << gap << " steps after the hurt state");
    Demon *p_demon = new Demon;
    p_demon->setPosition(Vector(40, 12));
    std::vector<std::string> shown;
    int free_steps = 0;
    while (p_demon->getHealth() > 0) {
      free_steps = p_demon->getHurtCountdown() > 0 ? 0 : free_steps + 1;
      if (free_steps > gap)
        swordHit(p_demon, Vector(1, 0));
      shown.push_back(spriteOf(p_demon));
      sendStep();
    }
    EXPECT_LE(mostChangesInAnyWindow(shown, STEPS_PER_SECOND), 3);
    WorldManager::getInstance().update();
  }
}

TEST_F(MonsterTest, CyclopsKeepsTheKnockBackHeadingAfterItsHurtState) {
  Cyclops *p_cyclops = new Cyclops;
  ASSERT_EQ(swordHit(p_cyclops, Vector(0, -1)), 1);
  waitOutHurt(p_cyclops);
  EXPECT_EQ(spriteOf(p_cyclops), "cyclops");
  sendStep();
  EXPECT_EQ(p_cyclops->getVelocity(), Vector(0, -0.25f));
}

TEST_F(MonsterTest, SwordDuringTheHurtStateCountsForNothing) {
  Harpy *p_harpy = new Harpy;
  ASSERT_EQ(swordHit(p_harpy, Vector(1, 0)), 1);
  EventStep event(0);
  p_harpy->eventHandler(&event);
  // A second sword of the same powered swing, and a later one while still hurt.
  EXPECT_EQ(swordHit(p_harpy, Vector(-1, 0)), 0);
  EXPECT_EQ(p_harpy->getVelocity(), Vector(0.5f, 0));
  EXPECT_EQ(p_harpy->getHurtCountdown(), 29);
  EXPECT_EQ(countOf(logText(), soundRequest("explosion")), 1u);
}

TEST_F(MonsterTest, OnlySwordsHurt) {
  Demon *p_demon = new Demon;
  for (const char *type : {"Hero", "Block", "Door", "Monster", "sword", "Sword "}) {
    SCOPED_TRACE(type);
    Object *p_other = thing(type, Vector(3, 3));
    EventCollision collision(p_other, p_demon, Vector(3, 3));
    EXPECT_EQ(p_demon->hit(&collision), 0);
    EXPECT_EQ(p_demon->eventHandler(&collision), 1);
  }
  EXPECT_EQ(p_demon->getHealth(), 3);
  EXPECT_EQ(p_demon->getHurtCountdown(), 0);
  EXPECT_EQ(countOf(logText(), soundRequest("explosion")), 0u);
}

TEST_F(MonsterTest, ThirdCountedHitKillsWithTheDeathSound) {
  Cyclops *p_cyclops = new Cyclops;
  Monster *p_other = new Monster;
  p_other->setPosition(Vector(70, 20));
  for (int hit = 1; hit <= 3; hit++) {
    SCOPED_TRACE(hit);
    waitOutHurt(p_cyclops);
    ASSERT_EQ(swordHit(p_cyclops, Vector(1, 0)), 1);
    EXPECT_EQ(p_cyclops->getHealth(), 3 - hit);
    if (hit < 3) {
      WorldManager::getInstance().update();
      ASSERT_EQ(ofType("Monster").size(), 2u);
    }
  }
  const std::string before_death = logText();
  EXPECT_EQ(countOf(before_death, soundRequest("explosion")), 3u);
  EXPECT_EQ(countOf(before_death, soundRequest("enemy-death-1")), 0u);
  // Marked on the third hit, still alive until the end of the world update.
  EXPECT_EQ(monster_count, 2);
  WorldManager::getInstance().update();
  EXPECT_EQ(monster_count, 1);
  EXPECT_EQ(ofType("Monster").size(), 1u);
  EXPECT_EQ(countOf(logText(), soundRequest("enemy-death-1")), 1u);
}

TEST_F(MonsterTest, DeathBurstsIntoParticlesOfTheSpritesColour) {
  struct Case {
    Monster *(*make)();
    unsigned char r, g, b;
  };
  const Case cases[] = {
      {[]() -> Monster * { return new Cyclops; }, 255, 255, 0},
      {[]() -> Monster * { return new Demon; }, 255, 0, 255},
      {[]() -> Monster * { return new Harpy; }, 0, 255, 255},
      // Without a sprite the burst keeps the effect's own orange-red.
      {[]() -> Monster * { return new Monster; }, 255, 69, 0},
  };
  for (const Case &c : cases) {
    Monster *p_monster = c.make();
    p_monster->setPosition(Vector(30, 10));
    delete p_monster;
    const std::vector<Object *> burst = ofType("Particle");
    ASSERT_EQ(burst.size(), 150u);
    for (Object *p_o : burst) {
      EXPECT_EQ(p_o->getPosition(), Vector(30, 10));
      EXPECT_EQ(p_o->getShape().getSize(), 4.5f);
    }
    sf::CircleShape figure;
    burst.front()->getShape().configure(figure, Vector());
    EXPECT_EQ(figure.getFillColor(), sf::Color(c.r, c.g, c.b, figure.getFillColor().a));
    for (Object *p_o : toVector(WorldManager::getInstance().getAllObjects(true)))
      WorldManager::getInstance().markForDelete(p_o);
    WorldManager::getInstance().update();
  }
}

TEST_F(MonsterTest, DropFollowsTheTwoDrawsOfTheDeath) {
  int hearts = 0, powerups = 0, nothing = 0;
  for (unsigned seed = 1; seed <= 40; seed++) {
    SCOPED_TRACE(seed);
    srand(seed);
    const float a = static_cast<float>(rand()) / static_cast<float>(RAND_MAX);
    const float b = static_cast<float>(rand()) / static_cast<float>(RAND_MAX);
    Monster *p_monster = new Monster;
    p_monster->setPosition(Vector(25, 7));
    srand(seed);
    delete p_monster;
    const std::vector<Object *> heart = ofType("Heart");
    const std::vector<Object *> powerup = ofType("Powerup");
    if (a >= 0.7f) {
      EXPECT_TRUE(heart.empty() && powerup.empty());
      nothing++;
    } else if (b < 0.65f) {
      ASSERT_EQ(heart.size(), 1u);
      EXPECT_TRUE(powerup.empty());
      EXPECT_EQ(heart[0]->getPosition(), Vector(25, 7));
      EXPECT_EQ(heart[0]->getSolidness(), SOFT);
      hearts++;
    } else {
      ASSERT_EQ(powerup.size(), 1u);
      EXPECT_TRUE(heart.empty());
      EXPECT_EQ(powerup[0]->getPosition(), Vector(25, 7));
      EXPECT_EQ(powerup[0]->getSolidness(), SOFT);
      powerups++;
    }
    for (Object *p_o : toVector(WorldManager::getInstance().getAllObjects(true)))
      WorldManager::getInstance().markForDelete(p_o);
    WorldManager::getInstance().update();
  }
  // The seeds reach every outcome.
  EXPECT_GT(hearts, 0);
  EXPECT_GT(powerups, 0);
  EXPECT_GT(nothing, 0);
}

// The choice itself, over the generator's draws as a death takes them; the monster's use of it
// is the test above.
TEST(MonsterDrop, DropsComeInTheirProportions) {
  const int deaths = 400;
  int hearts = 0, powerups = 0;
  srand(12345);
  for (int i = 0; i < deaths; i++) {
    const float a = static_cast<float>(rand()) / static_cast<float>(RAND_MAX);
    const float b = static_cast<float>(rand()) / static_cast<float>(RAND_MAX);
    const Drop drop = chooseDrop(a, b);
    hearts += drop == Drop::HEART ? 1 : 0;
    powerups += drop == Drop::POWERUP ? 1 : 0;
  }
  // Expected 0.455 and 0.245; the bounds are about three standard deviations
  // wide.
  EXPECT_NEAR(hearts / double(deaths), 0.455, 0.075);
  EXPECT_NEAR(powerups / double(deaths), 0.245, 0.065);
}

TEST_F(MonsterTest, LastDeathSendsOneUnlockThatOpensTheDoorsAndClearsTheRoom) {
  UnlockProbe *p_probe = new UnlockProbe;
  std::vector<Door *> doors;
  for (int x = 33; x < 36; x++) {
    Door *p_door = new Door;
    p_door->setPosition(Vector(static_cast<float>(x), 0));
    doors.push_back(p_door);
  }
  Demon *p_first = new Demon;
  Harpy *p_last = new Harpy;
  p_last->setPosition(Vector(60, 15));

  WorldManager::getInstance().markForDelete(p_first);
  WorldManager::getInstance().update();
  EXPECT_EQ(p_probe->unlocks, 0);
  EXPECT_EQ(ofType("Door").size(), 3u);
  EXPECT_FALSE(room.cleared);

  for (int hit = 0; hit < 3; hit++) {
    waitOutHurt(p_last);
    swordHit(p_last, Vector(0, 1));
  }
  WorldManager::getInstance().update();
  EXPECT_EQ(monster_count, 0);
  EXPECT_EQ(p_probe->unlocks, 1);
  EXPECT_TRUE(room.cleared);
  // The door pieces removed themselves within that update, or by the next one
  // at the latest.
  WorldManager::getInstance().update();
  EXPECT_TRUE(ofType("Door").empty());
}

TEST_F(MonsterTest, MonsterContactHurtsTheHeroOncePerInvulnerableSpell) {
  Hero *p_hero = new Hero;
  p_hero->setPosition(Vector(40, 12));
  Monster *p_monster = new Monster;
  p_monster->setPosition(Vector(38, 12));
  p_monster->setVelocity(Vector(0.5f, 0));

  for (int i = 0; i < 6 && p_hero->getHealth() == 5; i++)
    step();
  ASSERT_EQ(p_hero->getHealth(), 4);
  EXPECT_EQ(p_hero->getInvulnerableCountdown(), 36);
  // The hero is pushed away, the monster follows it and stands against it, touching it every
  // step, unharmed itself; only when the 36 invulnerable steps are over does a touch hurt again.
  for (int i = 0; i < 35; i++)
    step();
  EXPECT_EQ(p_hero->getHealth(), 4);
  EXPECT_EQ(p_monster->getHealth(), 3);
  step();
  EXPECT_EQ(p_hero->getHealth(), 3);
  EXPECT_EQ(countOf(logText(), soundRequest("player-damage")), 2u);
}

// A cyclops that walks into a hero standing still: the hit pushes the hero six cells away, which
// the cyclops takes longer to cross than the hero's invulnerable time lasts, so the next touch
// comes well after it, and the player has had time to step aside or swing.
TEST_F(MonsterTest, HitPushesTheHeroOutOfReachOfAWalkingCyclops) {
  Hero *p_hero = new Hero;
  p_hero->setPosition(Vector(40, 12));
  Cyclops *p_cyclops = new Cyclops;
  p_cyclops->setPosition(Vector(34, 12));
  p_cyclops->setVelocity(Vector(0.125f, 0));
  for (int i = 0; i < 100 && p_hero->getHealth() == 5; i++)
    step();
  ASSERT_EQ(p_hero->getHealth(), 4);
  const float hit_at = p_hero->getPosition().getX();
  for (int i = 0; i < 6; i++)
    step();
  EXPECT_NEAR(p_hero->getPosition().getX(), hit_at + 6, 1e-4);
  EXPECT_EQ(p_hero->getKnockBackCountdown(), 0);
  int steps_to_next_hit = 6;
  for (; steps_to_next_hit < 200 && p_hero->getHealth() == 4; steps_to_next_hit++)
    step();
  EXPECT_EQ(p_hero->getHealth(), 3);
  EXPECT_GT(steps_to_next_hit, 36 + 6) << "the cyclops was back as soon as the hero could be hurt";
}

// Leaving a room with its monsters alive: they die in the world update after the new room is
// built, and the count then holds the new room's monsters only.
class RoomChangeTest : public MonsterTest {
protected:
  void SetUp() override {
    MonsterTest::SetUp();
    WorldManager::getInstance().setBoundary(roomBoundary());
    dungeon = new Dungeon;
    hero = new Hero;
    current_room->cleared = false;
    current_room->is_trophy = false;
    populateRoom();
    WorldManager::getInstance().update();
  }
  void TearDown() override {
    MonsterTest::TearDown();
    delete dungeon;
    dungeon = nullptr;
  }

  Room *neighbour() {
    const int offsets[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto &offset : offsets) {
      Room *p_room = dungeon->getRoom(current_room->x + offset[0], current_room->y + offset[1]);
      if (p_room && p_room->exists)
        return p_room;
    }
    return nullptr;
  }
};

TEST_F(RoomChangeTest, MonstersLeftBehindDieAndOnlyTheNewRoomsAreCounted) {
  const size_t old_monsters = ofType("Monster").size();
  ASSERT_GE(old_monsters, 2u);
  ASSERT_EQ(monster_count, static_cast<int>(old_monsters));
  Room *p_next = neighbour();
  ASSERT_NE(p_next, nullptr);
  p_next->cleared = false;
  p_next->is_trophy = false;
  current_room = p_next;

  populateRoom();
  // Made after the old room was cleared away, so that it hears the old monsters' deaths.
  UnlockProbe *p_probe = new UnlockProbe;
  const size_t new_monsters = ofType("Monster").size() - old_monsters;
  EXPECT_EQ(monster_count, static_cast<int>(old_monsters + new_monsters));
  WorldManager::getInstance().update();
  EXPECT_EQ(monster_count, static_cast<int>(new_monsters));
  EXPECT_EQ(ofType("Monster").size(), new_monsters);
  EXPECT_EQ(countOf(logText(), soundRequest("enemy-death-1")), old_monsters);
  // The new room's monsters keep its doors shut.
  EXPECT_EQ(p_probe->unlocks, 0);
  EXPECT_FALSE(p_next->cleared);
  EXPECT_FALSE(ofType("Door").empty());
}

TEST_F(RoomChangeTest, LeavingIntoAClearedRoomLeavesItOpenAndEmpty) {
  Room *p_next = neighbour();
  ASSERT_NE(p_next, nullptr);
  p_next->cleared = true;
  p_next->is_trophy = false;
  current_room = p_next;
  populateRoom();
  WorldManager::getInstance().update();
  EXPECT_EQ(monster_count, 0);
  EXPECT_TRUE(ofType("Monster").empty());
  EXPECT_TRUE(ofType("Door").empty());
  EXPECT_TRUE(p_next->cleared);
}

TEST_F(MonsterTest, ShutDownDestroysTheMonstersWithTheirDeathsAndLeavesNothing) {
  new Cyclops;
  new Demon;
  new Harpy;
  UnlockProbe *p_probe = new UnlockProbe;
  (void)p_probe;
  GameManager::getInstance().shutDown();
  EXPECT_EQ(monster_count, 0);
  EXPECT_EQ(countOf(logText(), soundRequest("enemy-death-1")), 3u);
  // Whatever the deaths created (drops, particles) went with the world: the
  // leak check of the test run fails otherwise.
  EXPECT_TRUE(WorldManager::getInstance().getAllObjects(true).isEmpty());
}

} // namespace
