// Searches that share what they read of the world, in worlds that change between searches and
// while they run: hard, soft and spectral objects of many sizes moved, resized, made hard or soft,
// switched off and on, made and destroyed; searchers that are hard themselves, share a box or
// change theirs; goals on hard objects and on targets. Each search must expand, find and return
// exactly what the plain search does that asks the world about a block of cells, cell by cell,
// the first time it looks at any of them, under both kinds of scene graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "LiteralPathFind.h"
#include "PathTestSupport.h"
#include "core/Config.h"
#include "path/PathFind.h"

using namespace tq;
using path_test::cellsOf;
using path_test::LiteralPathFind;

namespace {

const int WORLDS = 200;
const int SHARDS = 10;
const int WIDTH = 37;
const int HEIGHT = 21;

const Box SHAPES[] = {
    Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f),
    Box(Vector(-0.5f, -0.5f), 1, 1),
    Box(Vector(-1.25f, -0.5f), 2.3f, 0.99f),
    Box(Vector(0.1f, 0.2f), 0.5f, 0.25f),
};

// One search and its plain double, started together and cycled together.
struct SearchPair {
  std::unique_ptr<PathFind> fast;
  std::unique_ptr<LiteralPathFind> plain;
  Cell goal;
  int calls = 0;
};

class SharedOccupancyTest : public path_test::PathTest, public testing::WithParamInterface<int> {
protected:
  void restartWorld(bool grid) {
    Config::getInstance().loadConfig(grid ? "scene_graph:grid," : "scene_graph:simple,");
    world().shutDown();
    ASSERT_EQ(world().startUp(), 0);
    setWorldSize(WIDTH, HEIGHT);
  }

  Vector somewhere(bool whole) {
    std::uniform_real_distribution<float> x(-1, WIDTH);
    std::uniform_real_distribution<float> y(-1, HEIGHT);
    if (whole)
      return Vector(static_cast<float>(static_cast<int>(x(random))),
                    static_cast<float>(static_cast<int>(y(random))));
    return Vector(x(random), y(random));
  }

  Box someBox() {
    std::uniform_real_distribution<float> extent(0, 3.5f);
    return random() % 3 ? Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f)
                        : Box(Vector(-0.5f, -0.5f), extent(random), extent(random));
  }

  Cell someCell() {
    return Cell{static_cast<int>(random() % WIDTH), static_cast<int>(random() % HEIGHT)};
  }

  void addObject() {
    Object *p_o = placeBlock(0, 0, random() % 4 ? HARD : static_cast<Solidness>(random() % 3));
    p_o->setBox(someBox());
    p_o->setPosition(somewhere(random() % 2 == 0));
    others.push_back(p_o);
  }

  // One change of the world, anywhere in it, or on the goal of a running search.
  void changeWorld(const std::vector<SearchPair> &searches) {
    if (others.empty())
      addObject();
    Object *p_o = others[random() % others.size()];
    switch (random() % 9) {
    case 0:
      p_o->setPosition(somewhere(random() % 2 == 0));
      break;
    case 1:
      p_o->setBox(someBox());
      break;
    case 2:
      p_o->setSolidness(static_cast<Solidness>(random() % 3));
      break;
    case 3:
      p_o->setActive(!p_o->isActive());
      break;
    case 4:
      addObject();
      break;
    case 5:
      others.erase(std::find(others.begin(), others.end(), p_o));
      delete p_o;
      break;
    case 6: {
      Object *p_searcher = searchers[random() % searchers.size()];
      if (random() % 2)
        p_searcher->setBox(SHAPES[random() % 4]);
      else
        p_searcher->setSolidness(p_searcher->getSolidness() == HARD ? SPECTRAL : HARD);
      p_searcher->setPosition(somewhere(random() % 2 == 0));
      break;
    }
    default:
      if (!searches.empty()) {
        const Cell goal = searches[random() % searches.size()].goal;
        p_o->setSolidness(HARD);
        p_o->setPosition(Vector(static_cast<float>(goal.x) + (random() % 2 ? 0.25f : 0),
                                static_cast<float>(goal.y)));
      }
    }
  }

  // Starts a search for the searcher, now and then onto a wall or with a target on its goal.
  SearchPair startSearch(Object *p_searcher) {
    SearchPair pair;
    pair.goal = someCell();
    Object *p_target = nullptr;
    if (random() % 4 == 0) {
      p_target = placeBlock(pair.goal.x, pair.goal.y);
      p_target->setBox(Box(Vector(-1.25f, -0.75f), 2.5f, 1.6f));
    }
    const Vector goal(static_cast<float>(pair.goal.x), static_cast<float>(pair.goal.y));
    pair.fast = std::make_unique<PathFind>(p_searcher, goal, p_target);
    pair.plain = std::make_unique<LiteralPathFind>(p_searcher, goal, p_target,
                                                   LiteralPathFind::ONCE_PER_BLOCK);
    return pair;
  }

  std::mt19937 random;
  std::vector<Object *> others;
  std::vector<Object *> searchers;
};

TEST_P(SharedOccupancyTest, SearchesMatchThePlainSearchWhileTheWorldChanges) {
  for (int world_index = GetParam(); world_index < WORLDS; world_index += SHARDS) {
    const unsigned int seed = static_cast<unsigned int>(world_index) + 1;
    SCOPED_TRACE("seed " + std::to_string(seed));
    random.seed(seed);
    restartWorld(seed % 2 == 0);
    others.clear();
    searchers.clear();
    const double density = 0.05 + 0.25 * (seed % 5) / 4;
    for (int y = 0; y < HEIGHT; y++)
      for (int x = 0; x < WIDTH; x++)
        if (std::uniform_real_distribution<double>(0, 1)(random) < density)
          others.push_back(placeBlock(x, y));
    for (int i = 0; i < 25; i++)
      addObject();
    // Two searchers share a box; the third has one of its own. Some are hard.
    for (int i = 0; i < 3; i++) {
      const Cell start = someCell();
      searchers.push_back(placeBlock(start.x, start.y, (seed + i) % 3 == 0 ? HARD : SPECTRAL));
      searchers.back()->setBox(SHAPES[i == 2 ? 2 + seed % 2 : seed % 2]);
    }
    const int changes_per_hundred = static_cast<int>(seed % 4) * 10;
    for (int round = 0; round < 3; round++) {
      std::vector<SearchPair> searches;
      for (Object *p_searcher : searchers)
        searches.push_back(startSearch(p_searcher));
      while (!searches.empty()) {
        for (std::size_t i = 0; i < searches.size();) {
          SearchPair &pair = searches[i];
          const int result = pair.fast->cycleOnce();
          ASSERT_EQ(result, pair.plain->cycleOnce())
              << "round " << round << " search " << i << " call " << pair.calls;
          pair.calls++;
          if (result == 1) {
            i++;
            continue;
          }
          EXPECT_EQ(pair.fast->getClosedList(), pair.plain->getClosedList());
          EXPECT_EQ(cellsOf(pair.fast->makePath()), cellsOf(pair.plain->makePath()));
          searches.erase(searches.begin() + static_cast<long>(i));
        }
        if (static_cast<int>(random() % 100) < changes_per_hundred)
          changeWorld(searches);
      }
      for (int change = 0; change < 3; change++)
        changeWorld(searches);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, SharedOccupancyTest, testing::Range(0, SHARDS));

} // namespace
