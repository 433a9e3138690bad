#pragma once
// A started world of a given size with a running path manager, and helpers to build blocks,
// run a search to its end and read a path as cells.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "WorldTestSupport.h"
#include "core/Box.h"
#include "core/Path.h"
#include "core/platform.h"
#include "path/PathFind.h"
#include "path/PathManager.h"
#include "world/Object.h"

namespace tq {

// Cells print as (x,y) in test failures.
inline void PrintTo(const Cell &cell, std::ostream *out) {
  *out << "(" << cell.x << "," << cell.y << ")";
}

} // namespace tq

namespace path_test {

inline std::vector<tq::Cell> cellsOf(tq::Path path) {
  std::vector<tq::Cell> cells;
  for (path.setIndex(0); !path.isDone(); path.next())
    cells.push_back(tq::Cell{static_cast<int>(path.getCurrentNode().getX()),
                             static_cast<int>(path.getCurrentNode().getY())});
  return cells;
}

// Cycles a search until it ends; its last result.
template <typename Search> int runToEnd(Search &search) {
  int result = 1;
  while (result == 1)
    result = search.cycleOnce();
  return result;
}

class PathTest : public world_test::WorldTest {
protected:
  void SetUp() override {
    world_test::WorldTest::SetUp();
    ASSERT_EQ(tq::PathManager::getInstance().startUp(), 0);
    // Searches are budgeted on the thread's own clock, which a busy machine cannot run down.
    tq::PathManager::getInstance().setTimeSource(testing_support::threadMicroseconds);
    setWorldSize(10, 10);
  }

  void TearDown() override {
    tq::PathManager::getInstance().shutDown();
    world_test::WorldTest::TearDown();
  }

  void setWorldSize(float width, float height) {
    world().setBoundary(tq::Box(tq::Vector(0, 0), width, height));
  }

  // A one-cell object standing on a whole cell, as the dungeon's walls are.
  tq::Object *placeBlock(int x, int y, tq::Solidness solidness = tq::HARD) {
    auto *p_block = new tq::Object;
    p_block->setPosition(tq::Vector(static_cast<float>(x), static_cast<float>(y)));
    p_block->setSolidness(solidness);
    return p_block;
  }

  // The searching object, spectral so that it stays out of other searches' way.
  tq::Object *placeSearcher(int x, int y) { return placeBlock(x, y, tq::SPECTRAL); }
};

} // namespace path_test
