// Long headless play with random and roughly purposeful input: nothing the sanitizers notice, and
// the monster count always matches the monsters in the world. A lost or won game starts a new one.
#include <cmath>
#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

#include "Dungeon.h"
#include "GameHarness.h"
#include "GameManager.h"
#include "Hero.h"
#include "Object.h"
#include "ObjectListIterator.h"
#include "Room.h"
#include "WorldManager.h"
#include "globals.h"

using tq::Vector;
using tq::Keyboard::Key;

namespace {

const int SOAK_STEPS = 50000;

// A player who mostly chases the nearest monster and swings at it, heads for a doorway once the
// room is clear, and often just mashes random keys.
class Player {
public:
  explicit Player(GameHarness &game) : game(game), random(20240611) {}

  void act() {
    if (!hero) {
      return;
    }
    if (chance(0.3)) {
      mash();
      return;
    }
    Vector target;
    bool monster_found = nearestMonster(target);
    if (!monster_found) {
      target = doorwayTarget();
    }
    steerTowards(target);
    if (monster_found && distanceTo(target) < 7 && chance(0.5)) {
      game.press(Key::SPACE);
    }
  }

  void newRoom() { doorway = static_cast<int>(random() % 4); }

private:
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

  void mash() {
    int presses = static_cast<int>(random() % 4);
    for (int i = 0; i < presses; i++) {
      // Every engine key from -1 to 72, and 73 standing for a key outside the engine's list.
      int value = static_cast<int>(random() % 75) - 1;
      if (value == 73) {
        value = 136;
      }
      auto action = static_cast<tq::EventKeyboardAction>(random() % 3);
      game.key(static_cast<Key>(value), action);
    }
  }

  bool nearestMonster(Vector &found) const {
    tq::ObjectList monsters = tq::WorldManager::getInstance().objectsOfType("Monster");
    float best = 1e9f;
    for (tq::ObjectListIterator it(&monsters); !it.isDone(); it.next()) {
      float d = distanceTo(it.currentObject()->getPosition());
      if (d < best) {
        best = d;
        found = it.currentObject()->getPosition();
      }
    }
    return best < 1e9f;
  }

  // The middle of one of the doorways, just outside the room.
  Vector doorwayTarget() const {
    const Vector targets[] = {{100, 20}, {-4, 20}, {48, -4}, {48, 44}};
    return targets[doorway];
  }

  float distanceTo(Vector p) const {
    Vector d = p - hero->getPosition();
    return d.getMagnitude();
  }

  void steerTowards(Vector target) {
    Vector d = target - hero->getPosition();
    if (d.getX() > 1) {
      game.hold(Key::RIGHT_ARROW);
    } else if (d.getX() < -1) {
      game.hold(Key::LEFT_ARROW);
    }
    if (d.getY() > 1) {
      game.hold(Key::DOWN_ARROW);
    } else if (d.getY() < -1) {
      game.hold(Key::UP_ARROW);
    }
  }

  GameHarness &game;
  std::mt19937 random;
  int doorway = 0;
};

int monstersInWorld(const GameHarness &game) {
  return game.countOfType("Monster");
}

// Ends the finished game and starts another from a new title.
void restart(GameHarness &game) {
  tq::WorldManager &world_manager = tq::WorldManager::getInstance();
  tq::ObjectList objects = world_manager.getAllObjects(true);
  for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
    world_manager.markForDelete(it.currentObject());
  }
  game.step();
  delete dungeon;
  tq::GameManager::getInstance().setGameOver(false);
  game.startGame();
}

} // namespace

TEST(Soak, FiftyThousandStepsOfPlayKeepTheMonsterCount) {
  GameHarness game;
  ASSERT_TRUE(game.started());
  std::srand(4242);
  game.startGame();
  Player player(game);
  int games = 1;
  int rooms_entered = 0;
  Room *room = current_room;
  for (int i = 0; i < SOAK_STEPS; i++) {
    player.act();
    game.step();
    ASSERT_EQ(monster_count, monstersInWorld(game)) << "step " << i;
    if (current_room != room) {
      rooms_entered++;
      room = current_room;
      player.newRoom();
    }
    if (tq::GameManager::getInstance().getGameOver()) {
      restart(game);
      games++;
      room = current_room;
      ASSERT_EQ(monster_count, monstersInWorld(game)) << "after restart at step " << i;
    }
  }
  std::printf("soak: %d games, %d rooms entered\n", games, rooms_entered);
  EXPECT_GT(games, 1);
  EXPECT_GT(rooms_entered, 0);
}
