// The occupancy snapshot against the world asked cell by cell, on seeded worlds of one-cell
// walls, hard, soft and spectral objects larger than a cell at fractional places, searchers of
// several boxes and a target on the goal, with both kinds of scene graph: every cell gets the
// same answer, and a search over the snapshot expands, finds and returns exactly what the plain
// search that asks the world every time does.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "LiteralPathFind.h"
#include "PathTestSupport.h"
#include "PathWorlds.h"
#include "PerCellOccupancy.h"
#include "core/Config.h"
#include "path/OccupancySnapshot.h"
#include "path/PathFind.h"

using namespace tq;
using path_test::cellsOf;

namespace {

const int WORLDS = 240;
const int SHARDS = 12;

struct SearcherShape {
  const char *name;
  Box box;
};

// The default box, one that touches its neighbours, one wider than a cell, one smaller and off
// centre, and one of negative extent.
const SearcherShape SHAPES[] = {
    {"default", Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f)},
    {"exactly one cell", Box(Vector(-0.5f, -0.5f), 1, 1)},
    {"wide", Box(Vector(-1.25f, -0.5f), 2.3f, 0.99f)},
    {"small", Box(Vector(0.1f, 0.2f), 0.5f, 0.25f)},
    {"negative", Box(Vector(0.3f, 0.3f), -0.7f, -0.45f)},
};

class OccupancySnapshotTest : public path_test::PathTest,
                              public testing::WithParamInterface<int> {
protected:
  // Starts the world afresh with the given kind of scene graph.
  void restartWorld(bool grid) {
    Config::getInstance().loadConfig(grid ? "scene_graph:grid," : "scene_graph:simple,");
    world().shutDown();
    ASSERT_EQ(world().startUp(), 0);
  }

  // Random objects of every solidness over a width x height world, many larger than a cell and
  // at fractional places; the goal may lie under any of them.
  void scatterObjects(std::mt19937 &random, int width, int height, int count) {
    std::uniform_real_distribution<float> x(-1, static_cast<float>(width));
    std::uniform_real_distribution<float> y(-1, static_cast<float>(height));
    std::uniform_real_distribution<float> extent(0, 3.5f);
    for (int i = 0; i < count; i++) {
      Object *p_o = placeBlock(0, 0, static_cast<Solidness>(random() % 3));
      if (random() % 2)
        p_o->setBox(Box(Vector(-0.5f, -0.5f), extent(random), extent(random)));
      const bool whole = random() % 3 == 0;
      p_o->setPosition(whole ? Vector(static_cast<float>(static_cast<int>(x(random))),
                                      static_cast<float>(static_cast<int>(y(random))))
                             : Vector(x(random), y(random)));
    }
  }
};

TEST_P(OccupancySnapshotTest, EveryCellAndEverySearchMatchTheWorldAskedCellByCell) {
  const int width = 37;
  const int height = 21;
  for (int world_index = GetParam(); world_index < WORLDS; world_index += SHARDS) {
    const unsigned int seed = static_cast<unsigned int>(world_index) + 1;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    restartWorld(seed % 2 == 0);
    setWorldSize(width, height);
    const double density = 0.25 * (seed % 7) / 6;
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++)
        if (std::uniform_real_distribution<double>(0, 1)(random) < density)
          placeBlock(x, y);
    scatterObjects(random, width, height, 40);
    const Cell start{static_cast<int>(random() % width), static_cast<int>(random() % height)};
    const Cell goal{static_cast<int>(random() % width), static_cast<int>(random() % height)};
    Object *p_target = nullptr;
    if (seed % 3 == 0) {
      p_target = placeBlock(goal.x, goal.y);
      p_target->setBox(Box(Vector(-1.25f, -0.75f), 2.5f, 1.6f));
    }
    const SearcherShape &shape = SHAPES[seed % 5];
    SCOPED_TRACE(shape.name);
    Object *p_searcher = placeBlock(start.x, start.y, seed % 4 == 1 ? HARD : SPECTRAL);
    p_searcher->setBox(shape.box);

    // Cells asked in a random order, so that blocks are read from any of their cells.
    std::vector<Cell> cells;
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++)
        cells.push_back(Cell{x, y});
    std::shuffle(cells.begin(), cells.end(), random);
    OccupancySnapshot snapshot(width, height);
    snapshot.startFor(p_searcher, goal);
    for (Cell cell : cells)
      ASSERT_EQ(snapshot.isBlocked(cell), path_test::isBlockedPerCell(p_searcher, cell, goal))
          << "cell " << testing::PrintToString(cell);

    const Vector goal_position(static_cast<float>(goal.x), static_cast<float>(goal.y));
    PathFind fast(p_searcher, goal_position, p_target);
    path_test::LiteralPathFind plain(p_searcher, goal_position, p_target);
    int result = 1;
    for (int call = 0; result == 1; call++) {
      result = fast.cycleOnce();
      ASSERT_EQ(result, plain.cycleOnce()) << "call " << call;
    }
    EXPECT_EQ(fast.getClosedList(), plain.getClosedList());
    EXPECT_EQ(cellsOf(fast.makePath()), cellsOf(plain.makePath()));
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, OccupancySnapshotTest, testing::Range(0, SHARDS));

// In a 200 x 100 world the blocks at the right and bottom edges are cut short; a maze with objects
// larger than a cell strewn over it reads the same cell by cell. (The small worlds above try the
// simple scene graph, which asks every solid object about every cell.)
TEST_F(OccupancySnapshotTest, LargeMazeWithPartBlocksAtItsEdgesReadsTheSameCellByCell) {
  std::mt19937 random(3);
  const path_test::Layout maze = path_test::makeMaze(200, 100, 9);
  path_test::buildLayout(maze);
  scatterObjects(random, 200, 100, 300);
  Object *p_searcher = placeSearcher(maze.from.x, maze.from.y);
  p_searcher->setBox(Box(Vector(-0.75f, -0.5f), 1.5f, 0.99f));
  OccupancySnapshot snapshot(200, 100);
  snapshot.startFor(p_searcher, maze.to);
  for (int y = 0; y < 100; y++)
    for (int x = 0; x < 200; x++)
      ASSERT_EQ(snapshot.isBlocked(Cell{x, y}),
                path_test::isBlockedPerCell(p_searcher, Cell{x, y}, maze.to))
          << x << "," << y;
}

// A snapshot cleared for another search reads the world again: what was built in between
// blocks it.
TEST_F(OccupancySnapshotTest, ClearedSnapshotReadsTheWorldAfresh) {
  Object *p_searcher = placeSearcher(0, 0);
  OccupancySnapshot snapshot(10, 10);
  snapshot.startFor(p_searcher, Cell{9, 9});
  EXPECT_FALSE(snapshot.isBlocked(Cell{5, 5}));
  placeBlock(5, 5);
  EXPECT_FALSE(snapshot.isBlocked(Cell{5, 5}));
  snapshot.startFor(p_searcher, Cell{9, 9});
  EXPECT_TRUE(snapshot.isBlocked(Cell{5, 5}));
  snapshot.startFor(p_searcher, Cell{5, 5});
  EXPECT_FALSE(snapshot.isBlocked(Cell{5, 5}));
}

} // namespace
