// The engine's search against its plain form on seeded random rooms of the dungeon's size: the
// same cells expanded in the same order, the same results and the same paths; and every path as
// short as a Dijkstra search under the same move rules says.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "LiteralPathFind.h"
#include "PathTestSupport.h"
#include "path/PathFind.h"

using namespace tq;
using path_test::cellsOf;

namespace {

const int WIDTH = 96;
const int HEIGHT = 40;
const int WORLDS = 100;
const int SHARDS = 10;

// One random room: hard one-cell blocks at 0 to 30 % of the cells, a start and a goal anywhere
// (on a block, too), and for every fourth room a hard target three cells across on the goal. The
// target is placed after the blocks, so a block is met before it and the target never blocks.
struct Room {
  std::vector<bool> block;
  Cell start;
  Cell goal;
  bool has_target;
};

Room makeRoom(unsigned int seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  const double density = 0.3 * (seed % 31) / 30;
  Room room;
  room.block.resize(WIDTH * HEIGHT);
  for (int i = 0; i < WIDTH * HEIGHT; i++)
    room.block[i] = unit(random) < density;
  std::uniform_int_distribution<int> column(0, WIDTH - 1);
  std::uniform_int_distribution<int> row(0, HEIGHT - 1);
  room.start = Cell{column(random), row(random)};
  room.goal = Cell{column(random), row(random)};
  room.has_target = seed % 4 == 0;
  return room;
}

bool isDiagonal(Cell from, Cell to) {
  return from.x != to.x && from.y != to.y;
}

double stepLength(Cell from, Cell to) {
  return isDiagonal(from, to) ? std::sqrt(2.0) : 1.0;
}

// The move rules on the room's grid: any of the eight neighbours inside the world that is not
// blocked (the goal never is), a diagonal only if one of the two cells beside it is free.
class Grid {
public:
  explicit Grid(const Room &new_room) : room(new_room) {}

  bool isBlocked(Cell cell) const {
    return room.block[cell.y * WIDTH + cell.x] && cell != room.goal;
  }

  bool isInside(Cell cell) const {
    return cell.x >= 0 && cell.x < WIDTH && cell.y >= 0 && cell.y < HEIGHT;
  }

  bool mayStep(Cell from, Cell to) const {
    if (!isInside(to) || isBlocked(to) || std::abs(to.x - from.x) > 1 ||
        std::abs(to.y - from.y) > 1 || from == to)
      return false;
    return !isDiagonal(from, to) ||
           !(isBlocked(Cell{to.x, from.y}) && isBlocked(Cell{from.x, to.y}));
  }

  // Length of the shortest route from the start to the cell, or infinity.
  double shortestRoute(Cell destination) const {
    std::vector<double> best(WIDTH * HEIGHT, std::numeric_limits<double>::infinity());
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    best[index(room.start)] = 0;
    queue.push({0, index(room.start)});
    while (!queue.empty()) {
      const auto [length, at] = queue.top();
      queue.pop();
      if (length > best[at])
        continue;
      const Cell from{at % WIDTH, at / WIDTH};
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
          const Cell to{from.x + dx, from.y + dy};
          if (!mayStep(from, to))
            continue;
          const double through = length + stepLength(from, to);
          if (through < best[index(to)]) {
            best[index(to)] = through;
            queue.push({through, index(to)});
          }
        }
    }
    return best[index(destination)];
  }

private:
  static int index(Cell cell) { return cell.y * WIDTH + cell.x; }

  const Room &room;
};

class PathFindOracle : public path_test::PathTest, public testing::WithParamInterface<int> {
protected:
  // Builds the room in the world; the searcher stands on the start.
  Object *build(const Room &room, Object **pp_target) {
    setWorldSize(WIDTH, HEIGHT);
    for (int y = 0; y < HEIGHT; y++)
      for (int x = 0; x < WIDTH; x++)
        if (room.block[y * WIDTH + x])
          placeBlock(x, y);
    *pp_target = nullptr;
    if (room.has_target) {
      *pp_target = placeBlock(room.goal.x, room.goal.y);
      (*pp_target)->setBox(Box(Vector(-1.5f, -1.5f), 2.99f, 2.99f));
    }
    return placeSearcher(room.start.x, room.start.y);
  }

  // A path found is as short as any route to where it ends (the goal, or the cell from which the
  // target was touched); no path means not even the goal can be reached.
  void checkRoute(const Room &room, const std::vector<Cell> &path) {
    const Grid grid(room);
    const double shortest = grid.shortestRoute(path.empty() ? room.goal : path.back());
    if (path.empty()) {
      EXPECT_TRUE(std::isinf(shortest)) << "a route of " << shortest << " exists";
      return;
    }
    double length = 0;
    for (std::size_t i = 1; i < path.size(); i++) {
      ASSERT_TRUE(grid.mayStep(path[i - 1], path[i])) << "step " << i;
      length += stepLength(path[i - 1], path[i]);
    }
    EXPECT_NEAR(length, shortest, 1e-3);
  }
};

TEST_P(PathFindOracle, FastSearchExpandsAndFindsExactlyWhatThePlainOneDoes) {
  for (int world_index = GetParam(); world_index < WORLDS; world_index += SHARDS) {
    const unsigned int seed = static_cast<unsigned int>(world_index) + 1;
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Room room = makeRoom(seed);
    Object *p_target = nullptr;
    Object *p_searcher = build(room, &p_target);
    const Vector goal(static_cast<float>(room.goal.x), static_cast<float>(room.goal.y));
    PathFind fast(p_searcher, goal, p_target);
    path_test::LiteralPathFind plain(p_searcher, goal, p_target);

    int fast_result = 1;
    int calls = 0;
    while (fast_result == 1) {
      fast_result = fast.cycleOnce();
      ASSERT_EQ(fast_result, plain.cycleOnce()) << "call " << calls;
      calls++;
    }
    EXPECT_EQ(fast.getClosedList(), plain.getClosedList());
    const std::vector<Cell> path = cellsOf(fast.makePath());
    EXPECT_EQ(path, cellsOf(plain.makePath()));
    checkRoute(room, path);

    world().shutDown();
    ASSERT_EQ(world().startUp(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Rooms, PathFindOracle, testing::Range(0, SHARDS));

} // namespace
