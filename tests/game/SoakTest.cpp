// Long headless play with the game's own data and a mix of purposeful and random input, pauses
// included: nothing the sanitizers notice, and after every step the world's lists agree, the
// monster count matches the monsters in the world and the hero's health is in range. A lost or
// won game is answered with Space on its end screen and a key on the title that follows.
// TQ_SOAK_STEPS sets the length (`make soak` plays a million steps).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Dungeon.h"
#include "GameHarness.h"
#include "GameOver.h"
#include "Hero.h"
#include "Pause.h"
#include "Room.h"
#include "Title.h"
#include "core/ObjectListIterator.h"
#include "globals.h"
#include "loop/GameManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"

using tq::Vector;
using tq::Keyboard::Key;

namespace {

const int SOAK_STEPS = 50000;
const int PROGRESS_EVERY = 100000;
// Sideways swings reach about this far from the hero.
const float SWING_REACH = 7;

// A player who lines up with the nearest monster and swings at it, walks out through an open
// doorway once the room is clear, wanders when stuck, and often just mashes random keys.
class Player {
public:
  explicit Player(GameHarness &game) : game(game), random(20240611) {}

  void act() {
    if (!hero) {
      return;
    }
    if (waitOutPause()) {
      return;
    }
    if (chance(0.2)) {
      mash();
    }
    noticeStuck();
    if (wander_steps > 0) {
      wander_steps--;
      hold(wander_key);
      return;
    }
    Vector monster;
    if (nearestMonster(monster)) {
      fight(monster);
    } else {
      leave();
    }
  }

  void newRoom() { doorway = -1; }
  int pauses() const { return pause_count; }

private:
  // Random keys pause the game now and then: the player looks away for a moment and resumes.
  bool waitOutPause() {
    Pause *p_pause = findPause();
    if (!p_pause || !p_pause->isPaused()) {
      paused_steps = 0;
      return false;
    }
    if (paused_steps == 0) {
      pause_count++;
    }
    if (++paused_steps > 30) {
      game.press(Key::P);
    }
    return true;
  }

  static Pause *findPause() {
    tq::ObjectList displays = tq::WorldManager::getInstance().objectsOfType("ViewObject");
    for (tq::ObjectListIterator it(&displays); !it.isDone(); it.next()) {
      if (auto p_pause = dynamic_cast<Pause *>(it.currentObject())) {
        return p_pause;
      }
    }
    return nullptr;
  }

  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

  void hold(Key key) {
    game.hold(key);
    holding = true;
  }

  void mash() {
    int presses = static_cast<int>(random() % 4);
    for (int i = 0; i < presses; i++) {
      // Every engine key from -1 to 72, and 73 standing for a key outside the engine's list.
      int value = static_cast<int>(random() % 75) - 1;
      if (value == 73) {
        value = 136;
      }
      game.key(static_cast<Key>(value), static_cast<tq::EventKeyboardAction>(random() % 3));
    }
  }

  // Ten steps of holding keys without getting anywhere send the player wandering for a while.
  void noticeStuck() {
    Vector here = hero->getPosition();
    if (holding && here == last_position) {
      stuck_steps++;
    } else {
      stuck_steps = 0;
    }
    holding = false;
    last_position = here;
    if (stuck_steps > 10) {
      const Key keys[] = {Key::UP_ARROW, Key::DOWN_ARROW, Key::LEFT_ARROW, Key::RIGHT_ARROW};
      wander_key = keys[random() % 4];
      wander_steps = 10 + static_cast<int>(random() % 20);
      stuck_steps = 0;
    }
  }

  bool nearestMonster(Vector &found) const {
    tq::ObjectList monsters = tq::WorldManager::getInstance().objectsOfType("Monster");
    float best = 1e9f;
    for (tq::ObjectListIterator it(&monsters); !it.isDone(); it.next()) {
      Vector d = it.currentObject()->getPosition() - hero->getPosition();
      if (d.getMagnitude() < best) {
        best = d.getMagnitude();
        found = it.currentObject()->getPosition();
      }
    }
    return best < 1e9f;
  }

  // Lines up on the monster's row, closes in sideways and swings once facing it.
  void fight(Vector monster) {
    Vector d = monster - hero->getPosition();
    Key towards = d.getX() > 0 ? Key::RIGHT_ARROW : Key::LEFT_ARROW;
    if (std::fabs(d.getY()) > 1) {
      hold(d.getY() > 0 ? Key::DOWN_ARROW : Key::UP_ARROW);
    } else if (std::fabs(d.getX()) > SWING_REACH) {
      hold(towards);
    } else if (hero->getFacing().getX() * d.getX() <= 0 || hero->getFacing().getY() != 0) {
      hold(towards);
    } else {
      game.press(Key::SPACE);
    }
  }

  // Heads for the middle of a doorway that leads to a room, around the obstacle in the middle of
  // the room, then straight through the doorway.
  void leave() {
    const int dx[] = {1, -1, 0, 0};
    const int dy[] = {0, 0, -1, 1};
    const Vector middles[] = {{100, 20}, {-4, 20}, {48, -4}, {48, 44}};
    for (int tries = 0; doorway < 0 && tries < 16; tries++) {
      int side = static_cast<int>(random() % 4);
      Room *next = dungeon->getRoom(current_room->x + dx[side], current_room->y + dy[side]);
      if (next && next->exists) {
        doorway = side;
      }
    }
    if (doorway < 0) {
      return;
    }
    bool sideways = dx[doorway] != 0;
    // Coordinates along the way out (a) and across it (b), with the room's middle at (0, 0).
    Vector p = hero->getPosition() - Vector(48, 20);
    Vector goal = middles[doorway] - Vector(48, 20);
    float a = sideways ? p.getX() : p.getY();
    float b = sideways ? p.getY() : p.getX();
    float goal_a = sideways ? goal.getX() : goal.getY();
    bool behind_middle = a * goal_a <= 0 || std::fabs(a) < 5;
    if (behind_middle && std::fabs(b) < 6) {
      moveAcross(sideways, b < 0 ? -1 : 1);
    } else if (behind_middle || std::fabs(b) <= 1) {
      moveAlong(sideways, goal_a > a ? 1 : -1);
    } else {
      moveAcross(sideways, b > 0 ? -1 : 1);
    }
  }

  void moveAlong(bool sideways, int sign) {
    if (sideways) {
      hold(sign > 0 ? Key::RIGHT_ARROW : Key::LEFT_ARROW);
    } else {
      hold(sign > 0 ? Key::DOWN_ARROW : Key::UP_ARROW);
    }
  }

  void moveAcross(bool sideways, int sign) { moveAlong(!sideways, sign); }

  GameHarness &game;
  std::mt19937 random;
  int doorway = -1;
  bool holding = false;
  Vector last_position;
  int stuck_steps = 0;
  int wander_steps = 0;
  Key wander_key = Key::UP_ARROW;
  int paused_steps = 0;
  int pause_count = 0;
};

int soakSteps() {
  const char *steps = std::getenv("TQ_SOAK_STEPS");
  return steps ? std::atoi(steps) : SOAK_STEPS;
}

// The first invariant of the game's world that does not hold, or an empty string: every object is
// listed once, in the active list exactly when it is active, in its type's list when active; the
// monster count is the number of monsters; there is at most one hero, the global points to it, and
// its health is between 0 and its maximum.
std::string brokenInvariant() {
  tq::WorldManager &world_manager = tq::WorldManager::getInstance();
  // Sorted lists of pointers rather than sets: this runs after every one of a million steps.
  auto sorted = [](tq::ObjectList list) {
    std::vector<tq::Object *> objects;
    objects.reserve(static_cast<std::size_t>(list.getCount()));
    for (tq::ObjectListIterator it(&list); !it.isDone(); it.next())
      objects.push_back(it.currentObject());
    std::sort(objects.begin(), objects.end());
    return objects;
  };
  const std::vector<tq::Object *> listed = sorted(world_manager.getAllObjects(true));
  const std::vector<tq::Object *> active = sorted(world_manager.getAllObjects(false));
  auto twice = std::adjacent_find(listed.begin(), listed.end());
  if (twice != listed.end())
    return "object " + std::to_string((*twice)->getId()) + " listed twice";
  std::vector<tq::Object *> listed_active;
  std::vector<std::string> types;
  int monsters = 0;
  int heroes = 0;
  for (tq::Object *p_o : listed) {
    monsters += p_o->getType() == "Monster" ? 1 : 0;
    heroes += p_o->getType() == "Hero" ? 1 : 0;
    if (p_o->isActive()) {
      listed_active.push_back(p_o);
      types.push_back(p_o->getType());
    }
  }
  if (listed_active != active)
    return "the active list differs from the active objects in the world";
  std::sort(types.begin(), types.end());
  types.erase(std::unique(types.begin(), types.end()), types.end());
  for (const std::string &type : types) {
    std::vector<tq::Object *> of_type;
    for (tq::Object *p_o : listed_active)
      if (p_o->getType() == type)
        of_type.push_back(p_o);
    if (sorted(world_manager.objectsOfType(type)) != of_type)
      return "the list of type " + type + " differs from its active objects";
  }
  if (monster_count != monsters)
    return "monster_count " + std::to_string(monster_count) + " but " + std::to_string(monsters) +
           " monsters";
  if (heroes > 1)
    return std::to_string(heroes) + " heroes";
  if (hero && !std::binary_search(listed.begin(), listed.end(), hero))
    return "hero points to an object not in the world";
  if (hero && (hero->getHealth() < 0 || hero->getHealth() > hero->getMaxHealth()))
    return "hero health " + std::to_string(hero->getHealth()) + " not in [0," +
           std::to_string(hero->getMaxHealth()) + "]";
  return "";
}

template <class T> T *findObject(const std::string &type) {
  tq::ObjectList objects = tq::WorldManager::getInstance().objectsOfType(type);
  for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
    if (auto p_found = dynamic_cast<T *>(it.currentObject())) {
      return p_found;
    }
  }
  return nullptr;
}

// A finished game's end screen answered with Space once it asks, and the title that follows with
// a key: returns whether a new game started.
bool playAgain(GameHarness &game) {
  if (auto p_end = findObject<GameOver>("GameOver")) {
    if (p_end->isPromptShown()) {
      game.press(Key::SPACE);
    }
    return false;
  }
  auto p_title = findObject<Title>("Title");
  if (!p_title || p_title->isStarted()) {
    return false;
  }
  game.press(Key::ENTER);
  return p_title->isStarted();
}

} // namespace

TEST(Soak, PlayKeepsTheWorldConsistent) {
  const int steps = soakSteps();
  GameHarness game(GameData::SHIPPED);
  ASSERT_TRUE(game.started());
  std::srand(4242);
  game.startGame();
  Player player(game);
  int games = 1;
  int rooms_entered = 0;
  int monsters_destroyed = 0;
  Room *room = current_room;
  int quits = 0;
  for (int i = 0; i < steps; i++) {
    player.act();
    if (playAgain(game)) {
      games++;
      player.newRoom();
    }
    int monsters_before = monster_count;
    game.step();
    ASSERT_EQ(brokenInvariant(), "") << "step " << i;
    if (current_room == room) {
      monsters_destroyed += std::max(0, monsters_before - monster_count);
    } else {
      rooms_entered += room && current_room ? 1 : 0;
      room = current_room;
      player.newRoom();
    }
    // The random keys include Q, which asks the loop to end; this loop plays on.
    tq::GameManager &game_manager = tq::GameManager::getInstance();
    if (game_manager.getGameOver()) {
      quits++;
      game_manager.setGameOver(false);
    }
    if ((i + 1) % PROGRESS_EVERY == 0) {
      std::printf("soak: %d steps, %d games, %d rooms entered, %d monsters destroyed\n", i + 1,
                  games, rooms_entered, monsters_destroyed);
      std::fflush(stdout);
    }
  }
  std::printf("soak: %d games, %d rooms entered, %d monsters destroyed, %d pauses, %d quits\n",
              games, rooms_entered, monsters_destroyed, player.pauses(), quits);
  EXPECT_GT(games, 1);
  EXPECT_GT(player.pauses(), 0);
  EXPECT_GT(rooms_entered, 0);
  EXPECT_GT(monsters_destroyed, 0);
}
