/*
 * Drives PathFind step by step in the path_test world: each cycleOnce call returns 1 while the
 * search goes on, 2 once a path is found and 0 when it gives up, and the tests check the closed
 * list and makePath's cells along the way. The cases cover diagonal corner rules, which solid
 * object decides a cell, goals inside or walled off by hard objects, a target touched early,
 * starts or goals outside the world, worlds too small for a graph, a world resized mid-search, and
 * how the octile and euclidean estimates compare.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "PathTestSupport.h"
#include "core/Config.h"
#include "path/PathFind.h"

using namespace tq;
using path_test::cellsOf;
using path_test::runToEnd;

namespace {

class PathFindTest : public path_test::PathTest {};

TEST_F(PathFindTest, StartOnTheGoalEndsAtOnceWithThatCell) {
  // The goal's fractions are cut off, so (4.7, 6.2) is the start's own cell and the first call
  // already succeeds with a one-cell path.
  PathFind search(placeSearcher(4, 6), Vector(4.7f, 6.2f));
  EXPECT_EQ(search.cycleOnce(), 2);
  EXPECT_TRUE(search.isFound());
  EXPECT_EQ(cellsOf(search.makePath()), (std::vector<Cell>{{4, 6}}));
  EXPECT_EQ(search.makePath().getIndex(), 0);
}

TEST_F(PathFindTest, OpenWorldExpandsStraightTowardsTheGoal) {
  Object *p_searcher = placeSearcher(0, 0);
  PathFind search(p_searcher, Vector(3, 0));
  EXPECT_EQ(search.getObject(), p_searcher);
  EXPECT_EQ(search.getStart(), (Cell{0, 0}));
  EXPECT_EQ(search.getGoal(), (Cell{3, 0}));
  // One cell is expanded per call: (0,0), (1,0) and (2,0) here, and the fourth call expands the
  // goal and returns 2. Until then makePath gives a path that is already done.
  for (int call = 0; call < 3; call++) {
    EXPECT_EQ(search.cycleOnce(), 1) << "call " << call;
    EXPECT_TRUE(search.makePath().isDone());
  }
  EXPECT_EQ(search.cycleOnce(), 2);
  EXPECT_EQ(search.getClosedList(), (std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
  EXPECT_EQ(cellsOf(search.makePath()), (std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
}

TEST_F(PathFindTest, PathGoesThroughTheOnlyGapInAWall) {
  // Column 5 is blocked on every row but 7, so the path must cross it at (5,7) and at no other
  // cell of that column.
  for (int y = 0; y < 10; y++)
    if (y != 7)
      placeBlock(5, y);
  PathFind search(placeSearcher(1, 1), Vector(8, 1));
  ASSERT_EQ(runToEnd(search), 2);
  const std::vector<Cell> path = cellsOf(search.makePath());
  EXPECT_EQ(path.front(), (Cell{1, 1}));
  EXPECT_EQ(path.back(), (Cell{8, 1}));
  std::vector<Cell> in_wall;
  for (const Cell &cell : path)
    if (cell.x == 5)
      in_wall.push_back(cell);
  EXPECT_EQ(in_wall, (std::vector<Cell>{{5, 7}}));
}

TEST_F(PathFindTest, DiagonalStepCutsACornerButNeverSqueezesBetweenTwo) {
  struct Case {
    const char *name;
    std::vector<Cell> blocked;
    std::vector<Cell> path;
  };
  const std::vector<Case> cases = {
      {"no block", {}, {{1, 1}, {2, 2}}},
      {"block right", {{2, 1}}, {{1, 1}, {2, 2}}},
      {"block below", {{1, 2}}, {{1, 1}, {2, 2}}},
      // Both cells beside the diagonal are blocked: round either of them.
      {"both blocked", {{2, 1}, {1, 2}}, {{1, 1}, {2, 0}, {3, 1}, {2, 2}}},
  };
  // With both (2,1) and (1,2) blocked, each diagonal of the detour has a free side cell: (1,0) for
  // the first, (3,0) for the second, (3,2) for the third. The detour is three diagonals, 3 x
  // sqrt(2), the same length as going round the west side, and the search picks the north one.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Object *> blocks;
    for (const Cell &cell : c.blocked)
      blocks.push_back(placeBlock(cell.x, cell.y));
    Object *p_searcher = placeSearcher(1, 1);
    PathFind search(p_searcher, Vector(2, 2));
    ASSERT_EQ(runToEnd(search), 2);
    EXPECT_EQ(cellsOf(search.makePath()), c.path);
    // Each case frees what it placed, so the next case builds its own blocks on an otherwise empty
    // grid.
    for (Object *p_block : blocks)
      delete p_block;
    delete p_searcher;
  }
}

// A row of five cells from (0, 0) to the goal (4, 0) with things standing in between: the way is
// open unless the first hard object met there blocks it.
TEST_F(PathFindTest, FirstHardObjectMetDecidesWhetherACellIsBlocked) {
  // The box starts 1.5 left of x = 3 and is 2.99 wide, so it spans cells 2 to 4, which includes
  // both the goal and the cell in the way.
  auto coveringGoal = [this] {
    Object *p_big = placeBlock(3, 0);
    p_big->setBox(Box(Vector(-1.5f, -0.5f), 2.99f, 0.99f));
    return p_big;
  };
  struct Case {
    const char *name;
    std::function<void()> build;
    int result;
  };
  // Objects are met in the order they were placed. A soft or spectral one is passed over. A hard
  // one blocks cell 2 unless it also covers the goal, so the order of the covering object and the
  // one-cell block decides between 2 and 0.
  const std::vector<Case> cases = {
      {"hard block", [this] { placeBlock(2, 0); }, 0},
      {"soft block", [this] { placeBlock(2, 0, SOFT); }, 2},
      {"spectral block", [this] { placeBlock(2, 0, SPECTRAL); }, 2},
      {"soft before hard", [this] { placeBlock(2, 0, SOFT), placeBlock(2, 0); }, 0},
      {"hard object on the goal", coveringGoal, 2},
      {"hard on the goal met first", [&] { coveringGoal(), placeBlock(2, 0); }, 2},
      {"hard block met first", [&] { placeBlock(2, 0), coveringGoal(); }, 0},
  };
  // The world is restarted after each case, so its size is set again for every case.
  setWorldSize(5, 1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    c.build();
    PathFind search(placeSearcher(0, 0), Vector(4, 0));
    EXPECT_EQ(runToEnd(search), c.result);
    EXPECT_EQ(search.makePath().isDone(), c.result == 0);
    world().shutDown();
    ASSERT_EQ(world().startUp(), 0);
    setWorldSize(5, 1);
  }
}

TEST_F(PathFindTest, GoalInsideAHardObjectIsReached) {
  Object *p_rock = placeBlock(6, 5);
  // The 3 x 3 box covers (5,5) as well as the goal, yet the straight row through it is taken,
  // because the hard object holding the goal blocks none of its cells.
  p_rock->setBox(Box(Vector(-1.5f, -1.5f), 2.99f, 2.99f));
  PathFind search(placeSearcher(1, 5), Vector(6, 5));
  ASSERT_EQ(runToEnd(search), 2);
  EXPECT_EQ(cellsOf(search.makePath()),
            (std::vector<Cell>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}));
}

// The eight blocks ring the goal, so nothing inside the ring can be reached.
TEST_F(PathFindTest, GoalWalledInEndsWithoutAPath) {
  for (int x = 5; x <= 7; x++)
    for (int y = 4; y <= 6; y++)
      if (x != 6 || y != 5)
        placeBlock(x, y);
  PathFind search(placeSearcher(0, 0), Vector(6, 5));
  EXPECT_EQ(runToEnd(search), 0);
  EXPECT_FALSE(search.isFound());
  EXPECT_TRUE(search.makePath().isDone());
  // Every cell outside the walls was expanded once.
  EXPECT_EQ(search.getClosedList().size(), 100u - 9u);
}

// The target stands on the goal with a box three cells wide: the search ends on the first cell
// from which the searcher touches it, and that cell becomes the goal.
TEST_F(PathFindTest, TouchingTheTargetEndsTheSearchThere) {
  // The target's box is 2.99 wide, starting 1.5 left of the goal, so it spans cells 7 to 9. Coming
  // from the west, (7,0) is the first cell reached, which gives a path of 8 cells from (0,0).
  setWorldSize(10, 1);
  auto *p_target = new Object;
  p_target->setSolidness(SPECTRAL);
  p_target->setBox(Box(Vector(-1.5f, -0.5f), 2.99f, 0.99f));
  PathFind search(placeSearcher(0, 0), Vector(8, 0), p_target);
  // The search judges the target as it stood when the search began, even once it is gone.
  delete p_target;
  ASSERT_EQ(runToEnd(search), 2);
  EXPECT_EQ(search.getGoal(), (Cell{7, 0}));
  EXPECT_EQ(cellsOf(search.makePath()).back(), (Cell{7, 0}));
  EXPECT_EQ(cellsOf(search.makePath()).size(), 8u);
}

TEST_F(PathFindTest, StartOrGoalOutsideTheWorldEndsAtOnce) {
  // The expected messages show coordinates with their fractions cut off (10.5 is printed as 10).
  // Both NaN and 1e20 appear as -2147483648 in the log.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vector start;
    Vector goal;
    const char *message;
  };
  const std::vector<Case> cases = {
      {Vector(0, 0), Vector(10, 0), "start (0,0) or goal (10,0)"},
      {Vector(0, 0), Vector(-1, 3), "start (0,0) or goal (-1,3)"},
      {Vector(0, 0), Vector(4, 10.5f), "start (0,0) or goal (4,10)"},
      {Vector(12, 3), Vector(1, 1), "start (12,3) or goal (1,1)"},
      {Vector(2, -7), Vector(1, 1), "start (2,-7) or goal (1,1)"},
      {Vector(0, 0), Vector(nan, 1), "start (0,0) or goal (-2147483648,1)"},
      {Vector(0, 0), Vector(1e20f, 1), "start (0,0) or goal (-2147483648,1)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    Object *p_searcher = placeSearcher(0, 0);
    p_searcher->setPosition(c.start);
    PathFind search(p_searcher, c.goal);
    EXPECT_EQ(search.cycleOnce(), 0);
    EXPECT_TRUE(search.getClosedList().empty());
    EXPECT_TRUE(search.makePath().isDone());
    EXPECT_NE(logText().find(std::string("PathFind::cycleOnce(): ") + c.message +
                             " outside the world.  Cannot find path.\n"),
              std::string::npos);
  }
}

TEST_F(PathFindTest, EmptyWorldGivesNoNodeGraph) {
  // The boundaries are zero-sized, half a cell high, and of negative width. None of them yields a
  // graph, so each search logs the line once, giving three lines in all.
  for (Box boundary :
       {Box(Vector(0, 0), 0, 0), Box(Vector(0, 0), 10, 0.5f), Box(Vector(0, 0), -4, 10)}) {
    world().setBoundary(boundary);
    PathFind search(placeSearcher(0, 0), Vector(0, 0));
    EXPECT_EQ(search.cycleOnce(), 0);
    EXPECT_TRUE(search.makePath().isDone());
  }
  const std::string line = "PathFind::cycleOnce(): node graph not allocated.  Cannot find path.\n";
  const std::string log = logText();
  int lines = 0;
  for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
    lines++;
  EXPECT_EQ(lines, 3);
}

// Searches walk the graph they were given, even when the world grows under them: from (2, 0) in
// a world three cells wide and one high, with the way west blocked, nothing east or south of it
// exists for this search.
TEST_F(PathFindTest, WorldThatGrowsDuringASearchStaysOutsideItsGraph) {
  // The graph is taken from the 3 x 1 world when the search is built. From (2,0), the only
  // neighbour inside it is the blocked (1,0), so one expansion ends the search.
  setWorldSize(3, 1);
  placeBlock(1, 0);
  PathFind search(placeSearcher(2, 0), Vector(0, 0));
  setWorldSize(20, 20);
  EXPECT_EQ(search.cycleOnce(), 0);
  EXPECT_EQ(search.getClosedList(), (std::vector<Cell>{{2, 0}}));
}

// Uses the same step costs as the move rules: sqrt(2) for a diagonal step and 1 otherwise. A path
// that is empty or a single cell has length 0.
double lengthOf(const std::vector<Cell> &path) {
  double length = 0;
  for (std::size_t i = 1; i < path.size(); i++)
    length += path[i].x != path[i - 1].x && path[i].y != path[i - 1].y ? std::sqrt(2.0) : 1.0;
  return length;
}

// The octile estimate never overestimates, so on the same seeded rooms both estimates find paths
// of the same length, or none; across an empty room it expands a tenth of the cells.
TEST_F(PathFindTest, OctileEstimateExpandsFewerCellsAndFindsPathsJustAsShort) {
  setWorldSize(96, 40);
  struct Outcome {
    int result;
    double length;
    std::size_t expansions;
  };
  auto searchWith = [this](const char *estimate, Cell from, Cell to) {
    // Each search is built and run to its end under the estimate just loaded, so the two searches
    // never share a setting.
    Config::getInstance().loadConfig(std::string("path_estimate:") + estimate + ",");
    PathFind search(placeSearcher(from.x, from.y),
                    Vector(static_cast<float>(to.x), static_cast<float>(to.y)));
    const int result = runToEnd(search);
    return Outcome{result, lengthOf(cellsOf(search.makePath())), search.getClosedList().size()};
  };
  const Outcome straight = searchWith("euclidean", Cell{0, 0}, Cell{95, 39});
  const Outcome octile = searchWith("octile", Cell{0, 0}, Cell{95, 39});
  EXPECT_EQ(straight.expansions, 2474u);
  // The octile search expands only the 96 cells of its own path: 39 diagonal steps plus 56
  // straight ones make 95 steps, from (0,0) to (95,39).
  EXPECT_EQ(octile.expansions, 96u);
  EXPECT_NEAR(octile.length, straight.length, 1e-6);

  std::mt19937 random(21);
  for (int room = 0; room < 20; room++) {
    SCOPED_TRACE("room " + std::to_string(room));
    for (int block = 0; block < 600; block++)
      placeBlock(static_cast<int>(random() % 96), static_cast<int>(random() % 40));
    const Cell from{static_cast<int>(random() % 96), static_cast<int>(random() % 40)};
    const Cell to{static_cast<int>(random() % 96), static_cast<int>(random() % 40)};
    const Outcome by_line = searchWith("euclidean", from, to);
    const Outcome by_octile = searchWith("octile", from, to);
    EXPECT_EQ(by_octile.result, by_line.result);
    // When neither estimate finds a path, both makePath results are empty and both lengths come
    // out as 0.
    EXPECT_NEAR(by_octile.length, by_line.length, 1e-6);
    world().shutDown();
    ASSERT_EQ(world().startUp(), 0);
    setWorldSize(96, 40);
  }
}

} // namespace
