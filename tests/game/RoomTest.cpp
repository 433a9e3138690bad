// Building rooms: walls and doors, the obstacle, the trophy, monsters, open doors of cleared rooms,
// and walking out of a room into its neighbour.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "Dungeon.h"
#include "EventUnlock.h"
#include "GameHarness.h"
#include "Hero.h"
#include "Room.h"
#include "core/ObjectListIterator.h"
#include "globals.h"
#include "rooms.h"
#include "world/Object.h"
#include "world/WorldManager.h"

using tq::Vector;
using tq::Keyboard::Key;

namespace {

// Total Block and Door pieces in a room's walls: 97 along the top and bottom, 41 along each side.
// The four corner cells hold a piece from each of the two walls that meet there, so they count
// twice (276 in all).
const int WALL_PIECES = 97 + 97 + 41 + 41;
// The middle of the 96 x 40 room. The tests below expect the obstacle, the trophy and the monster
// ellipse to be centred here.
const Vector CENTRE(48, 20);

// Which of the four grid cells next to room (4, 4) exist. Up is y - 1 and left is x - 1, as
// centreRoom sets them.
struct Neighbours {
  bool up;
  bool down;
  bool left;
  bool right;
};

class RoomTest : public ::testing::Test {
protected:
  // startGame must set the dungeon and hero globals, because every test dereferences both.
  void SetUp() override {
    ASSERT_TRUE(game.started());
    game.startGame();
    ASSERT_NE(dungeon, nullptr);
    ASSERT_NE(hero, nullptr);
  }

  // Makes the centre room the current one, with exactly the given neighbours.
  Room *centreRoom(Neighbours neighbours, bool cleared) {
    // A 1 x 0 obstacle places no blocks (see the obstacle cases), so in tests that keep these
    // defaults every Block is a wall piece. current_room is the global that populateRoom builds
    // from.
    Room *room = dungeon->getRoom(4, 4);
    dungeon->getRoom(4, 3)->exists = neighbours.up;
    dungeon->getRoom(4, 5)->exists = neighbours.down;
    dungeon->getRoom(3, 4)->exists = neighbours.left;
    dungeon->getRoom(5, 4)->exists = neighbours.right;
    room->cleared = cleared;
    room->is_trophy = false;
    room->block_columns = 1;
    room->block_rows = 0;
    current_room = room;
    return room;
  }

  // Builds the current room and lets the world remove the old one.
  void build() {
    // The step lets the world remove what is marked for deletion. Tests that build in a loop rely
    // on this to count only the newest room.
    populateRoom();
    game.step();
  }

  // Matches the type string exactly and keeps the world's list order.
  // MonstersStandEvenlyOnAnEllipse depends on that order.
  std::vector<tq::Object *> objectsOfType(const std::string &type) const {
    std::vector<tq::Object *> found;
    tq::ObjectList objects = game.allObjects();
    for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
      if (it.currentObject()->getType() == type) {
        found.push_back(it.currentObject());
      }
    }
    return found;
  }

  // The window is five cells on each axis. Every wall is at least 20 cells from the centre, so
  // only obstacle blocks fall inside. A 2 x 2 obstacle at 47.5 to 48.5 fits easily.
  std::vector<Vector> blocksNearCentre() const {
    std::vector<Vector> found;
    for (tq::Object *p_block : objectsOfType("Block")) {
      Vector p = p_block->getPosition();
      if (std::fabs(p.getX() - CENTRE.getX()) < 5 && std::fabs(p.getY() - CENTRE.getY()) < 5) {
        found.push_back(p);
      }
    }
    return found;
  }

  GameHarness game;
};

// One wall of the room: the neighbour behind it, the key that walks the hero into it, and the line
// it stands on (the x of a side wall, the y of the top or bottom wall).
struct Wall {
  const char *name;
  Neighbours neighbour;
  Key key;
  bool vertical;
  float line;

  bool holds(Vector p) const { return (vertical ? p.getX() : p.getY()) == line; }
  float along(Vector p) const { return vertical ? p.getY() : p.getX(); }
};

// Each wall is paired with the neighbour flag for the room behind it and the arrow key that walks
// the hero towards it.
const Wall WALLS[] = {
    {"top", {true, false, false, false}, Key::UP_ARROW, false, 0},
    {"bottom", {false, true, false, false}, Key::DOWN_ARROW, false, 40},
    {"left", {false, false, true, false}, Key::LEFT_ARROW, true, 0},
    {"right", {false, false, false, true}, Key::RIGHT_ARROW, true, 96},
};

// Drawn inside the window: the view's corner cell is its first column and row.
bool onScreen(tq::Box view, Vector p) {
  // Worked example: in a view 80 wide whose corner x is 17, the right wall at x 96 lands in cell
  // 79. That is the last column, so it counts as on screen.
  Vector cell = p - view.getCorner();
  return cell.getX() >= 0 && cell.getX() <= view.getHorizontal() - 1 && cell.getY() >= 0 &&
         cell.getY() <= view.getVertical() - 1;
}

// A tolerance is used because the obstacle's expected positions fall on half cells such as 47.5.
bool hasPosition(const std::vector<Vector> &positions, Vector wanted) {
  return std::any_of(positions.begin(), positions.end(), [&](Vector p) {
    return std::fabs(p.getX() - wanted.getX()) < 1e-4 && std::fabs(p.getY() - wanted.getY()) < 1e-4;
  });
}

} // namespace

// Each door piece takes the place of a wall block, so Blocks plus Doors stays at WALL_PIECES. For
// "left and below", 15 + 31 = 46 doors leave 230 blocks.
TEST_F(RoomTest, DoorsStandOnlyOnWallsWithARoomBehind) {
  struct Case {
    const char *name;
    Neighbours neighbours;
    int doors;
  };
  const Case cases[] = {
      {"no neighbours", {false, false, false, false}, 0},
      {"all neighbours", {true, true, true, true}, 31 + 31 + 15 + 15},
      {"above", {true, false, false, false}, 31},
      {"left and below", {false, true, true, false}, 15 + 31},
      {"right", {false, false, false, true}, 15},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The same room is rebuilt for every case, and build's step clears the previous case's objects
    // first.
    centreRoom(c.neighbours, false);
    build();
    EXPECT_EQ(objectsOfType("Door").size(), static_cast<size_t>(c.doors));
    EXPECT_EQ(objectsOfType("Block").size(), static_cast<size_t>(WALL_PIECES - c.doors));
  }
}

// The room keeps its 96 x 40 geometry inside the world boundary of 97 x 41: walls on both edges
// of each axis, doorways in the middle of each wall.
TEST_F(RoomTest, WallsStandOnTheRoomsEdgesWithDoorwaysInTheirMiddles) {
  centreRoom({true, true, true, true}, false);
  build();
  std::vector<tq::Object *> pieces = objectsOfType("Block");
  std::vector<tq::Object *> doors = objectsOfType("Door");
  // Doors are merged in so that along_wall covers the whole wall, doorway included.
  pieces.insert(pieces.end(), doors.begin(), doors.end());
  for (const Wall &wall : WALLS) {
    SCOPED_TRACE(wall.name);
    std::vector<float> along_wall, along_doorway;
    for (tq::Object *p_piece : pieces) {
      Vector p = p_piece->getPosition();
      if (wall.holds(p)) {
        along_wall.push_back(wall.along(p));
        if (p_piece->getType() == "Door") {
          along_doorway.push_back(wall.along(p));
        }
      }
    }
    ASSERT_FALSE(along_doorway.empty());
    // A wall's own pieces and the end pieces of the two walls that meet it at the corners.
    EXPECT_EQ(along_wall.size(), wall.vertical ? 41u + 2 : 97u + 2);
    EXPECT_EQ(*std::min_element(along_wall.begin(), along_wall.end()), 0);
    EXPECT_EQ(*std::max_element(along_wall.begin(), along_wall.end()), wall.vertical ? 40 : 96);
    // A top or bottom doorway runs from 33 to 63, which is 31 pieces centred on 48. A side doorway
    // runs from 13 to 27, which is 15 pieces centred on 20.
    EXPECT_EQ(along_doorway.size(), wall.vertical ? 15u : 31u);
    EXPECT_EQ(*std::min_element(along_doorway.begin(), along_doorway.end()),
              wall.vertical ? 13 : 33);
    EXPECT_EQ(*std::max_element(along_doorway.begin(), along_doorway.end()),
              wall.vertical ? 27 : 63);
  }
  // No piece may lie outside 0..96 by 0..40.
  for (tq::Object *p_piece : pieces) {
    Vector p = p_piece->getPosition();
    EXPECT_TRUE(p.getX() >= 0 && p.getX() <= 96 && p.getY() >= 0 && p.getY() <= 40)
        << p.getX() << "," << p.getY();
  }
}

// Walking from the middle of the room into each wall, the hero stops against it with that wall and
// every piece of its door on screen: the view reaches the right and bottom walls too.
TEST_F(RoomTest, WallsAndTheirDoorsAreOnScreenWhenTheHeroWalksIntoThem) {
  // A fixed seed makes the spawned monsters, and so the walk, the same on every run.
  std::srand(1011);
  centreRoom({true, true, true, true}, false);
  build();
  // The monsters stand aside, so that the walk is the walls' business alone.
  for (tq::Object *p_monster : objectsOfType("Monster")) {
    p_monster->setActive(false);
  }
  tq::WorldManager &world_manager = tq::WorldManager::getInstance();
  // The 80 x 24 view is smaller than the room, so the view has to scroll for the right and bottom
  // walls to come on screen.
  ASSERT_EQ(world_manager.getView().getHorizontal(), 80);
  ASSERT_EQ(world_manager.getView().getVertical(), 24);
  for (const Wall &wall : WALLS) {
    SCOPED_TRACE(wall.name);
    hero->setPosition(CENTRE);
    // The view is re-centred on the hero at the start of each walk, so one wall's walk does not
    // carry over to the next.
    world_manager.setViewFollowing(hero);
    Vector before;
    // The walk ends when a step leaves the hero where it was. The 200-step cap stops the test if
    // the hero never comes to rest.
    for (int i = 0; i < 200 && hero->getPosition() != before; i++) {
      before = hero->getPosition();
      game.hold(wall.key);
      game.step();
    }
    ASSERT_EQ(hero->getPosition(), before) << "the hero did not stop";
    tq::Box view = world_manager.getView();
    EXPECT_TRUE(onScreen(view, hero->getPosition()));
    int doors_on_screen = 0;
    for (tq::Object *p_door : objectsOfType("Door")) {
      if (wall.holds(p_door->getPosition())) {
        EXPECT_TRUE(onScreen(view, p_door->getPosition())) << wall.along(p_door->getPosition());
        doors_on_screen++;
      }
    }
    // All 15 side-door rows fit within the view's 24 rows.
    EXPECT_EQ(doors_on_screen, wall.vertical ? 15 : 31);
    // Pressed against the door piece in front of it, which is one of those on screen.
    float across = wall.vertical ? hero->getPosition().getX() : hero->getPosition().getY();
    // The hero must end up within two cells of the wall's line, not stopped early somewhere else.
    EXPECT_LT(std::fabs(across - wall.line), 2);
  }
}

TEST_F(RoomTest, RoomOnTheGridEdgeHasNoDoorOutward) {
  // Room (8, 4) is on the grid's right edge and has only its left neighbour. So all 15 doors stand
  // at x 0, and none face outward.
  Room *room = dungeon->getRoom(8, 4);
  room->exists = true;
  room->cleared = false;
  room->is_trophy = false;
  dungeon->getRoom(7, 4)->exists = true;
  dungeon->getRoom(8, 3)->exists = false;
  dungeon->getRoom(8, 5)->exists = false;
  current_room = room;
  build();
  std::vector<tq::Object *> doors = objectsOfType("Door");
  EXPECT_EQ(doors.size(), 15u);
  for (tq::Object *p_door : doors) {
    EXPECT_EQ(p_door->getPosition().getX(), 0);
  }
}

TEST_F(RoomTest, ClearedRoomOpensItsDoorsAndHasNoMonsters) {
  centreRoom({true, true, true, true}, true);
  build();
  EXPECT_TRUE(objectsOfType("Door").empty());
  EXPECT_TRUE(objectsOfType("Monster").empty());
  EXPECT_EQ(monster_count, 0);
  // 92 is 31 + 31 + 15 + 15. A cleared room leaves its doorway cells empty rather than filling
  // them with blocks.
  EXPECT_EQ(objectsOfType("Block").size(), static_cast<size_t>(WALL_PIECES - 92));
}

TEST_F(RoomTest, UnlockOpensTheDoorsAndMarksTheRoomCleared) {
  Room *room = centreRoom({true, true, true, true}, false);
  build();
  ASSERT_EQ(objectsOfType("Door").size(), 92u);
  EventUnlock unlock;
  // The test expects onEvent to report 92, one for each door.
  EXPECT_EQ(tq::WorldManager::getInstance().onEvent(&unlock), 92);
  EXPECT_TRUE(room->cleared);
  // The room is already marked cleared before this step. The doors disappear only once the world
  // processes the step.
  game.step();
  EXPECT_TRUE(objectsOfType("Door").empty());
  EXPECT_EQ(objectsOfType("Block").size(), static_cast<size_t>(WALL_PIECES - 92));

  // Built again later, the room has no monsters and its doors open at once.
  build();
  EXPECT_TRUE(objectsOfType("Monster").empty());
  EXPECT_TRUE(objectsOfType("Door").empty());
}

TEST_F(RoomTest, UnclearedRoomHasTwoToSevenMonsters) {
  // The monster count is random, so 20 builds test the range. The global monster_count must match
  // the monsters actually in the world every time.
  for (int visit = 0; visit < 20; visit++) {
    SCOPED_TRACE(testing::Message() << "visit " << visit);
    centreRoom({true, false, false, false}, false);
    build();
    size_t monsters = objectsOfType("Monster").size();
    EXPECT_GE(monsters, 2u);
    EXPECT_LE(monsters, 7u);
    EXPECT_EQ(monster_count, static_cast<int>(monsters));
    EXPECT_FALSE(current_room->cleared);
  }
}

TEST_F(RoomTest, ObstacleIsACentredClusterOfBlocks) {
  struct Case {
    int columns;
    int rows;
    std::vector<Vector> blocks;
  };
  // A zero row count yields no blocks, whatever the column count. Otherwise the blocks are
  // centred, so two columns sit at 48 - 0.5 and 48 + 0.5.
  const Case cases[] = {
      {1, 0, {}},
      {2, 0, {}},
      {1, 1, {{48, 20}}},
      {2, 1, {{47.5f, 20}, {48.5f, 20}}},
      {1, 2, {{48, 19.5f}, {48, 20.5f}}},
      {2, 2, {{47.5f, 19.5f}, {47.5f, 20.5f}, {48.5f, 19.5f}, {48.5f, 20.5f}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
    // Building it cleared keeps monsters away from the centre, and having no neighbours keeps the
    // wall count fixed.
    Room *room = centreRoom({false, false, false, false}, true);
    room->block_columns = c.columns;
    room->block_rows = c.rows;
    build();
    std::vector<Vector> found = blocksNearCentre();
    EXPECT_EQ(found.size(), c.blocks.size());
    for (Vector expected : c.blocks) {
      EXPECT_TRUE(hasPosition(found, expected)) << expected.getX() << "," << expected.getY();
    }
  }
}

TEST_F(RoomTest, TrophyRoomHasTheTrophyInsteadOfAnObstacle) {
  // A 2 x 2 obstacle is requested, yet the trophy takes the centre and no obstacle blocks appear.
  Room *room = centreRoom({false, false, false, false}, true);
  room->is_trophy = true;
  room->block_columns = 2;
  room->block_rows = 2;
  build();
  std::vector<tq::Object *> trophies = objectsOfType("Trophy");
  ASSERT_EQ(trophies.size(), 1u);
  EXPECT_EQ(trophies[0]->getPosition(), CENTRE);
  EXPECT_EQ(trophies[0]->getSolidness(), tq::SOFT);
  EXPECT_TRUE(blocksNearCentre().empty());
}

TEST_F(RoomTest, MonstersStandEvenlyOnAnEllipse) {
  centreRoom({false, false, false, false}, true);
  build();
  // The expected points lie 15 cells out horizontally and 7.5 vertically, at quarter turns.
  // Because y grows downward, the second monster is at 20 + 7.5 = 27.5.
  spawnMonsters(4, 15);
  std::vector<tq::Object *> monsters = objectsOfType("Monster");
  ASSERT_EQ(monsters.size(), 4u);
  const Vector expected[] = {{63, 20}, {48, 27.5f}, {33, 20}, {48, 12.5f}};
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(monsters[i]->getPosition().getX(), expected[i].getX(), 1e-3);
    EXPECT_NEAR(monsters[i]->getPosition().getY(), expected[i].getY(), 1e-3);
  }
  // Asking for zero monsters adds none, and the four already there remain.
  spawnMonsters(0, 15);
  EXPECT_EQ(objectsOfType("Monster").size(), 4u);
}

TEST_F(RoomTest, RoomClearingKeepsTheHeroAndTheOnScreenDisplays) {
  centreRoom({false, false, false, false}, true);
  build();
  EXPECT_EQ(objectsOfType("Hero").size(), 1u);
  EXPECT_EQ(objectsOfType("ViewObject").size(), 4u) << "health, status line, markers, pause";
  // Building a room clears the world but keeps the hero and the displays. No title is left behind.
  EXPECT_TRUE(objectsOfType("Title").empty());
}

TEST_F(RoomTest, WalkingOutThroughADoorEntersTheNeighbourFromTheOppositeSide) {
  struct Case {
    const char *name;
    Neighbours neighbour;
    int dx;
    int dy;
    Vector start;
    Key key;
    Vector entry;
  };
  // The hero enters the neighbour from the opposite side. Leaving right from x 94 arrives at x 8;
  // leaving left arrives at 88, down at y 4, and up at y 36.
  const Case cases[] = {
      {"right", {false, false, false, true}, 1, 0, {94, 20}, Key::RIGHT_ARROW, {8, 20}},
      {"left", {false, false, true, false}, -1, 0, {2, 20}, Key::LEFT_ARROW, {88, 20}},
      {"down", {false, true, false, false}, 0, 1, {48, 38}, Key::DOWN_ARROW, {48, 4}},
      {"up", {true, false, false, false}, 0, -1, {48, 2}, Key::UP_ARROW, {48, 36}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A cleared current room has open doorways to walk through. The uncleared neighbour gets
    // monsters and closed doors.
    Room *room = centreRoom(c.neighbour, true);
    Room *next = dungeon->getRoom(4 + c.dx, 4 + c.dy);
    next->cleared = false;
    next->is_trophy = false;
    build();
    hero->setPosition(c.start);
    for (int i = 0; i < 40 && current_room == room; i++) {
      game.hold(c.key);
      game.step();
    }
    ASSERT_EQ(current_room, next);
    EXPECT_EQ(hero->getExitDirection(), Vector(c.dx, c.dy));
    EXPECT_EQ(hero->getPosition(), c.entry);
    EXPECT_GE(objectsOfType("Monster").size(), 2u);
    EXPECT_FALSE(objectsOfType("Door").empty()) << "the way back is a closed door";
    // Besides the wall pieces, the only extra Blocks are the neighbour's obstacle, block_columns
    // times block_rows.
    EXPECT_EQ(objectsOfType("Block").size() + objectsOfType("Door").size(),
              static_cast<size_t>(WALL_PIECES + next->block_columns * next->block_rows));
  }
}

// A gap in a wall with no room behind it, as wall sprites of unusual sizes could leave: the hero
// must neither index the grid outside its bounds nor leave the room.
TEST_F(RoomTest, LeavingWhereNoRoomLiesKeepsTheHeroInTheRoom) {
  struct Case {
    const char *name;
    int room_x;
    int room_y;
    Vector start;
    Key key;
    bool (*on_wall)(Vector);
  };
  const Case cases[] = {
      {"empty cell to the right",
       4,
       4,
       {94, 20},
       Key::RIGHT_ARROW,
       [](Vector p) { return p.getX() == 96; }},
      {"right edge of the grid",
       8,
       4,
       {94, 20},
       Key::RIGHT_ARROW,
       [](Vector p) { return p.getX() == 96; }},
      {"left edge of the grid",
       0,
       4,
       {2, 20},
       Key::LEFT_ARROW,
       [](Vector p) { return p.getX() == 0; }},
      {"top edge of the grid",
       4,
       0,
       {48, 2},
       Key::UP_ARROW,
       [](Vector p) { return p.getY() == 0; }},
      {"bottom edge of the grid",
       4,
       8,
       {48, 38},
       Key::DOWN_ARROW,
       [](Vector p) { return p.getY() == 40; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Room *room = dungeon->getRoom(c.room_x, c.room_y);
    room->exists = true;
    room->cleared = true;
    room->is_trophy = false;
    room->block_rows = 0;
    // For the centre room, the cell to the right has to be emptied by hand. The edge rooms have no
    // cell beyond their grid edge anyway.
    if (c.room_x == 4 && c.room_y == 4) {
      dungeon->getRoom(5, 4)->exists = false;
    }
    current_room = room;
    build();
    // A cleared room has no doors, so deleting every block on the chosen wall opens the whole
    // wall.
    for (tq::Object *p_block : objectsOfType("Block")) {
      if (c.on_wall(p_block->getPosition())) {
        tq::WorldManager::getInstance().markForDelete(p_block);
      }
    }
    game.step();
    // The exit direction is recorded so the test can show afterwards that no exit was started.
    Vector exit_before = hero->getExitDirection();
    hero->setPosition(c.start);
    for (int i = 0; i < 30; i++) {
      game.hold(c.key);
      game.step();
      // Still touching the boundary: the hero is in the world.
      Vector p = hero->getPosition();
      ASSERT_TRUE(p.getX() >= -0.5f && p.getX() <= 97.5f && p.getY() >= -0.5f && p.getY() <= 41.5f)
          << "step " << i << " at " << p.getX() << "," << p.getY();
    }
    EXPECT_EQ(current_room, room);
    EXPECT_EQ(hero->getExitDirection(), exit_before);
  }
}
