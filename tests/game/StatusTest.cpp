// What the player reads beside the health display, and the markers at the window's edges: the
// monsters left in the room, "Doors open" with its sound when the last one dies, the seconds left
// of a power-up, and an arrow towards each monster out of sight.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Dungeon.h"
#include "GameHarness.h"
#include "Hero.h"
#include "Monster.h"
#include "MonsterMarkers.h"
#include "Room.h"
#include "RoomStatus.h"
#include "core/Box.h"
#include "core/EventCollision.h"
#include "core/ObjectListIterator.h"
#include "globals.h"
#include "rooms.h"
#include "world/ViewObject.h"
#include "world/WorldManager.h"

using tq::Vector;

namespace {

template <class T> T *findDisplay() {
  tq::ObjectList objects = tq::WorldManager::getInstance().getAllObjects(true);
  for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
    if (auto p_found = dynamic_cast<T *>(it.currentObject())) {
      return p_found;
    }
  }
  return nullptr;
}

std::vector<tq::Object *> monsters(const GameHarness &game) {
  std::vector<tq::Object *> found;
  tq::ObjectList objects = game.allObjects();
  for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
    if (it.currentObject()->getType() == "Monster") {
      found.push_back(it.currentObject());
    }
  }
  return found;
}

class StatusTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(game.started());
    game.startGame();
    game.step();
    p_status = findDisplay<RoomStatus>();
    ASSERT_NE(p_status, nullptr);
    p_markers = findDisplay<MonsterMarkers>();
    ASSERT_NE(p_markers, nullptr);
  }

  void kill(tq::Object *p_monster) {
    tq::WorldManager::getInstance().markForDelete(p_monster);
    game.step();
    game.step();
  }

  GameHarness game;
  RoomStatus *p_status = nullptr;
  MonsterMarkers *p_markers = nullptr;
};

} // namespace

TEST_F(StatusTest, CountsTheMonstersDownToDoorsOpenWithOneSound) {
  std::vector<tq::Object *> alive = monsters(game);
  ASSERT_GE(alive.size(), 2u);
  EXPECT_EQ(p_status->getText(), "Monsters left: " + std::to_string(alive.size()));
  game.recordSounds();
  while (alive.size() > 1) {
    kill(alive.back());
    alive.pop_back();
    EXPECT_EQ(p_status->getText(), "Monsters left: " + std::to_string(alive.size()));
    EXPECT_EQ(game.timesPlayed("doors-open"), 0);
  }
  kill(alive.back());
  EXPECT_EQ(p_status->getText(), "Doors open");
  EXPECT_EQ(game.timesPlayed("doors-open"), 1);
  EXPECT_EQ(game.countOfType("Door"), 0);
  game.step(10);
  EXPECT_EQ(game.timesPlayed("doors-open"), 1);
}

// Leaving monsters alive for a room already cleared: the count falls to 0, but no doors open.
TEST_F(StatusTest, EnteringAClearedRoomPlaysNoDoorSound) {
  ASSERT_GE(monster_count, 2);
  game.recordSounds();
  Room *p_next = nullptr;
  for (int x = 0; x < 9; x++) {
    for (int y = 0; y < 9; y++) {
      Room *p_room = dungeon->getRoom(x, y);
      if (!p_next && p_room->exists && p_room != current_room) {
        p_next = p_room;
      }
    }
  }
  ASSERT_NE(p_next, nullptr);
  p_next->cleared = true;
  current_room = p_next;
  populateRoom();
  game.step(3);
  EXPECT_EQ(monster_count, 0);
  EXPECT_EQ(p_status->getText(), "Doors open");
  EXPECT_EQ(game.timesPlayed("doors-open"), 0);
}

TEST_F(StatusTest, ShowsTheSecondsLeftOfAPowerUp) {
  // Alone in the room, so that nothing but the power-up changes the line.
  for (tq::Object *p_monster : monsters(game)) {
    kill(p_monster);
  }
  tq::Object *p_powerup = new tq::Object();
  p_powerup->setType("Powerup");
  tq::EventCollision collision(p_powerup, hero, hero->getPosition());
  hero->eventHandler(&collision);
  tq::WorldManager::getInstance().markForDelete(p_powerup);
  const std::string monsters_left = "Doors open";
  game.step();
  // 299 steps of 33 ms.
  EXPECT_EQ(p_status->getText(), monsters_left + "   Power: 10 s");
  game.step(268);
  EXPECT_EQ(hero->getPowerCountdown(), 31);
  EXPECT_EQ(p_status->getText(), monsters_left + "   Power: 2 s");
  game.step(1);
  EXPECT_EQ(p_status->getText(), monsters_left + "   Power: 1 s");
  game.step(30);
  EXPECT_EQ(hero->getPowerCountdown(), 0);
  EXPECT_EQ(p_status->getText(), monsters_left);
}

// The health display and the status line share the second row, clear of the walls, which only
// ever show in the view's outer rows and columns.
TEST_F(StatusTest, HealthAndStatusStandOnTheSecondRowClearOfTheWalls) {
  auto p_health = static_cast<tq::ViewObject *>(game.firstOfType("ViewObject"));
  ASSERT_NE(p_health, nullptr);
  ASSERT_EQ(p_health->getViewString(), "Health");
  EXPECT_FALSE(p_health->getBorder());
  EXPECT_EQ(p_health->getPosition(), Vector(6, 1));
  EXPECT_EQ(p_status->getPosition(), Vector(12, 1));
  // The longest line there is, from column 12 on, stays clear of the last column.
  EXPECT_LT(12 + std::string("Monsters left: 7   Power: 10 s").size(), 79u);
}

TEST_F(StatusTest, MarkersPointAtTheEdgeTowardsEveryMonsterOutOfSight) {
  for (tq::Object *p_monster : monsters(game)) {
    kill(p_monster);
  }
  hero->setPosition(Vector(48, 20));
  game.step();
  tq::Box view = tq::WorldManager::getInstance().getView();
  const Vector corner = view.getCorner();
  ASSERT_EQ(view.getHorizontal(), 80);
  ASSERT_EQ(view.getVertical(), 24);
  struct Case {
    const char *name;
    Vector offset; // from the view's corner
    bool marked;
    Vector cell;
    char arrow;
  };
  const Case cases[] = {
      {"in sight", {40, 12}, false, {}, ' '},
      {"in the last row", {30, 23.4f}, false, {}, ' '},
      {"just below the last row", {30, 24.6f}, true, {30, 23}, 'v'},
      {"to the right", {85, 10}, true, {79, 10}, '>'},
      {"to the left", {-5, 7}, true, {0, 7}, '<'},
      {"above", {30, -4}, true, {30, 0}, '^'},
      {"below", {50, 28}, true, {50, 23}, 'v'},
      {"below and to the left", {-6, 30}, true, {0, 23}, '<'},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Monster *p_monster = new Monster();
    p_monster->setPosition(corner + c.offset);
    std::vector<MonsterMarker> found = p_markers->markers();
    ASSERT_EQ(found.size(), c.marked ? 1u : 0u);
    if (c.marked) {
      EXPECT_EQ(found[0].cell, c.cell);
      EXPECT_EQ(found[0].arrow, c.arrow);
    }
    tq::WorldManager::getInstance().markForDelete(p_monster);
    game.step();
  }
}
