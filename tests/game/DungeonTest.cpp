// Dungeon generation: the layout walk, the start and trophy rooms and the room records.
#include <cstdlib>
#include <queue>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "Dungeon.h"
#include "Room.h"
#include "globals.h"
#include "layout.h"
#include "random.h"

namespace {

// Random source that returns 0 on every draw, so each random choice in the layout takes its first
// option.
int alwaysZero() {
  return 0;
}

// Restores rand as the dungeon's random source when a test ends.
struct FixedRandom {
  // The source has to be installed before `new Dungeon()`, because the layout is drawn while the
  // dungeon is built.
  explicit FixedRandom(RandomSource source) { setRandomSource(source); }
  ~FixedRandom() { setRandomSource(nullptr); }
};

// Collects every in-grid coordinate whose room record has `exists` set. It calls getRoom for every
// cell, so it relies on getRoom returning a record for any cell inside the grid.
std::set<std::pair<int, int>> roomCells(const Dungeon &d) {
  std::set<std::pair<int, int>> cells;
  for (int x = 0; x < DUNGEON_SIZE; x++) {
    for (int y = 0; y < DUNGEON_SIZE; y++) {
      if (d.getRoom(x, y)->exists) {
        cells.insert({x, y});
      }
    }
  }
  return cells;
}

// The cells reachable from the centre through neighbouring rooms.
std::set<std::pair<int, int>> connectedToCentre(const std::set<std::pair<int, int>> &cells) {
  // The centre is marked seen even if it is not a room, so the result always contains it.
  // Comparing the result with the room cells therefore also requires the centre to be a room.
  std::set<std::pair<int, int>> seen{{DUNGEON_CENTRE, DUNGEON_CENTRE}};
  std::queue<std::pair<int, int>> todo;
  todo.push({DUNGEON_CENTRE, DUNGEON_CENTRE});
  while (!todo.empty()) {
    auto [x, y] = todo.front();
    todo.pop();
    // Only the four orthogonal neighbours connect; diagonal rooms do not.
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
      std::pair<int, int> next{x + dx, y + dy};
      if (cells.count(next) && !seen.count(next)) {
        seen.insert(next);
        todo.push(next);
      }
    }
  }
  return seen;
}

// TearDown deletes the global `dungeon` even after a test has deleted it itself. That relies on
// the Dungeon destructor resetting the global to null, as DestroyingTheDungeonClearsTheGlobals
// checks.
class DungeonTest : public ::testing::Test {
protected:
  void TearDown() override {
    delete dungeon;
    current_room = nullptr;
  }
};

} // namespace

// With every draw zero, the layout fills a 5 x 6 block of 30 rooms. Start goes to the first room
// in column-major order, and the trophy to the room farthest from the start.
TEST_F(DungeonTest, ZeroDrawsCarveTheLowerLeftBlock) {
  FixedRandom zero(alwaysZero);
  dungeon = new Dungeon();

  std::set<std::pair<int, int>> expected;
  for (int x = 0; x <= 4; x++) {
    for (int y = 3; y <= 8; y++) {
      expected.insert({x, y});
    }
  }
  EXPECT_EQ(roomCells(*dungeon), expected);
  // (0,3) is the lowest room in column 0. (4,8) lies at Manhattan distance 4 + 5 = 9 from the
  // start, more than any other cell of the block.
  Room *start = dungeon->getRoom(0, 3);
  Room *trophy = dungeon->getRoom(4, 8);
  EXPECT_TRUE(start->is_start);
  EXPECT_EQ(start->kind, START_ROOM);
  EXPECT_EQ(current_room, start);
  EXPECT_TRUE(trophy->is_trophy);
  EXPECT_EQ(trophy->kind, TROPHY_ROOM);
  // Every grid cell, empty or not, has a record carrying its own coordinates. With zero draws each
  // record reports 1 block column and 0 block rows.
  for (int x = 0; x < DUNGEON_SIZE; x++) {
    for (int y = 0; y < DUNGEON_SIZE; y++) {
      SCOPED_TRACE(testing::Message() << "room " << x << "," << y);
      const Room *room = dungeon->getRoom(x, y);
      EXPECT_EQ(room->x, x);
      EXPECT_EQ(room->y, y);
      EXPECT_FALSE(room->cleared);
      EXPECT_EQ(room->block_columns, 1);
      EXPECT_EQ(room->block_rows, 0);
      EXPECT_EQ(room->is_start, x == 0 && y == 3);
      EXPECT_EQ(room->is_trophy, x == 4 && y == 8);
    }
  }
}

TEST_F(DungeonTest, SeededDungeonsAreConnectedRoomsWithTheFarthestTrophy) {
  // No FixedRandom here, so generation draws from rand seeded by std::srand.
  for (unsigned seed = 1; seed <= 200; seed++) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::srand(seed);
    // Frees the previous seed's dungeon before building the next; the last one is freed in
    // TearDown.
    delete dungeon;
    dungeon = new Dungeon();
    std::set<std::pair<int, int>> cells = roomCells(*dungeon);
    // The walk ends early only when it is back at the centre with every neighbour taken.
    ASSERT_LE(cells.size(), 30u);
    if (cells.size() < 30u) {
      // These are the four neighbours of the centre cell (4,4).
      for (auto cell : {std::pair{3, 4}, std::pair{5, 4}, std::pair{4, 3}, std::pair{4, 5}}) {
        EXPECT_TRUE(cells.count(cell));
      }
    }
    // Every room must be reachable from the centre through orthogonal neighbours.
    EXPECT_EQ(connectedToCentre(cells), cells);

    int starts = 0;
    int trophies = 0;
    std::pair<int, int> start;
    std::pair<int, int> trophy;
    for (auto [x, y] : cells) {
      const Room *room = dungeon->getRoom(x, y);
      EXPECT_GE(room->block_columns, 1);
      EXPECT_LE(room->block_columns, 2);
      EXPECT_GE(room->block_rows, 0);
      EXPECT_LE(room->block_rows, 2);
      if (room->is_start) {
        starts++;
        start = {x, y};
      }
      if (room->is_trophy) {
        trophies++;
        trophy = {x, y};
      }
    }
    ASSERT_EQ(starts, 1);
    ASSERT_EQ(trophies, 1);
    EXPECT_EQ(current_room, dungeon->getRoom(start.first, start.second));
    // Manhattan distance from the start: for a start at (2,3), the cell (5,1) is 3 + 2 = 5 away.
    auto distance = [&](std::pair<int, int> cell) {
      return std::abs(cell.first - start.first) + std::abs(cell.second - start.second);
    };
    for (auto cell : cells) {
      EXPECT_LE(distance(cell), distance(trophy));
      // On equal distance the trophy must be the smaller std::pair, comparing x first and then y.
      if (distance(cell) == distance(trophy) && cell != trophy) {
        EXPECT_LT(trophy, cell) << "ties go to the smaller x, then the smaller y";
      }
    }
  }
}

// The grid spans indices 0 to 8, so one step past either edge gives null.
TEST_F(DungeonTest, CellsOutsideTheGridHaveNoRoom) {
  std::srand(7);
  dungeon = new Dungeon();
  EXPECT_EQ(dungeon->getRoom(-1, 4), nullptr);
  EXPECT_EQ(dungeon->getRoom(9, 4), nullptr);
  EXPECT_EQ(dungeon->getRoom(4, -1), nullptr);
  EXPECT_EQ(dungeon->getRoom(4, 9), nullptr);
  EXPECT_NE(dungeon->getRoom(8, 8), nullptr);
}

TEST_F(DungeonTest, DestroyingTheDungeonClearsTheGlobals) {
  std::srand(3);
  dungeon = new Dungeon();
  ASSERT_NE(current_room, nullptr);
  delete dungeon;
  EXPECT_EQ(dungeon, nullptr);
  EXPECT_EQ(current_room, nullptr);
}

// The start is at (4,4). Tie on x: (2,4) and (4,2) are both 2 away, so the smaller x, 2, wins. Tie
// on y: (4,6) and (4,2) are both 2 away and share x, so y 2 wins. Farther: (7,4) at 3 beats (4,5)
// at 1.
TEST(TrophyPlacement, TiesGoToTheSmallerColumnThenTheSmallerRow) {
  struct Case {
    const char *name;
    std::pair<int, int> first;
    std::pair<int, int> second;
    std::pair<int, int> expected;
  };
  const Case cases[] = {
      {"column decides", {2, 4}, {4, 2}, {2, 4}},
      {"row decides", {4, 6}, {4, 2}, {4, 2}},
      {"farther wins", {4, 5}, {7, 4}, {7, 4}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Value-initialised, so every cell other than the three set below is zero.
    LayoutGrid grid{};
    grid[4][4] = START_ROOM;
    grid[c.first.first][c.first.second] = PLAIN_ROOM;
    grid[c.second.first][c.second.second] = PLAIN_ROOM;
    placeTrophyRoom(grid);
    EXPECT_EQ(grid[c.expected.first][c.expected.second], TROPHY_ROOM);
    // Exactly one trophy: placement turns one room cell into the trophy and leaves the others as
    // they were.
    int trophies = 0;
    for (const auto &column : grid) {
      for (int cell : column) {
        trophies += cell == TROPHY_ROOM ? 1 : 0;
      }
    }
    EXPECT_EQ(trophies, 1);
  }
}

TEST(StartPlacement, CountsRoomCellsColumnByColumn) {
  // Static so that the captureless lambda below can read it without a capture.
  static int draw;
  struct Case {
    int draw;
    std::pair<int, int> expected;
  };
  // Room cells in column-major order: (1,5), (4,2), (4,4), (6,0).
  const Case cases[] = {{0, {1, 5}}, {1, {4, 2}}, {2, {4, 4}}, {3, {6, 0}}, {5, {4, 2}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "draw " << c.draw);
    draw = c.draw;
    FixedRandom fixed([] { return draw; });
    LayoutGrid grid{};
    grid[4][4] = PLAIN_ROOM;
    grid[1][5] = PLAIN_ROOM;
    grid[4][2] = PLAIN_ROOM;
    grid[6][0] = PLAIN_ROOM;
    placeStartRoom(grid);
    EXPECT_EQ(grid[c.expected.first][c.expected.second], START_ROOM);
  }
}
