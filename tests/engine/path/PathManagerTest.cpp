#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LiteralPathFind.h"
#include "PathTestSupport.h"
#include "core/EventPath.h"
#include "core/LogManager.h"
#include "path/PathFind.h"
#include "path/PathManager.h"

using namespace tq;
using path_test::cellsOf;
using world_test::Probe;

namespace {

int countOf(const std::string &text, const std::string &line) {
  int count = 0;
  for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
    count++;
  return count;
}

// A searcher that keeps the path events it receives.
class Seeker : public Probe {
public:
  explicit Seeker(Vector where) : Probe(where, SPECTRAL) {
    on_event = [this](Probe *, const Event *p_event) {
      if (auto *p_path_event = dynamic_cast<const EventPath *>(p_event))
        results.push_back(p_path_event->getResult());
    };
  }
  std::vector<int> results;
};

class PathManagerTest : public path_test::PathTest {
protected:
  PathManager &paths() { return PathManager::getInstance(); }

  // A clock for cycle that moves on by the given microseconds at every reading.
  void tickEveryReading(long long microseconds) {
    paths().setTimeSource([this, microseconds] {
      readings++;
      return now += microseconds;
    });
  }

  long long now = 0;
  int readings = 0;
};

TEST_F(PathManagerTest, StartsWithATenthOfTheFrameTimeAndStopsWithSearchesListed) {
  paths().shutDown();
  LogManager::getInstance().setLogLevel(5);
  EXPECT_EQ(paths().startUp(), 0);
  EXPECT_EQ(paths().startUp(), 0);
  EXPECT_EQ(paths().getType(), "PathManager");
  EXPECT_EQ(paths().getMinCycleTime(), 3);
  PathFind search(placeSearcher(0, 0), Vector(5, 5));
  ASSERT_EQ(paths().addPathFind(&search), 0);
  paths().shutDown();
  LogManager::getInstance().setLogLevel(0);
  EXPECT_EQ(paths().removePathFind(&search), 0);
  const std::string log = logText();
  EXPECT_NE(log.find("PathManager::startUp(): successfully started.\n"), std::string::npos);
  EXPECT_NE(log.find("PathManager::startup(): already started.\n"), std::string::npos);
  EXPECT_NE(log.find("PathManager::shutDown(): successfully stopped.\n"), std::string::npos);
  EXPECT_EQ(countOf(log, "successfully started."), 1);
}

TEST_F(PathManagerTest, RefusesSearchesWhenStoppedOrWithoutASearcher) {
  PathFind orphan(nullptr, Vector(1, 1));
  EXPECT_EQ(orphan.cycleOnce(), 0);
  EXPECT_EQ(paths().addPathFind(nullptr), -1);
  EXPECT_EQ(paths().addPathFind(&orphan), -1);
  paths().shutDown();
  Seeker *p_seeker = new Seeker(Vector(0, 0));
  PathFind search(p_seeker, Vector(5, 5));
  EXPECT_EQ(paths().addPathFind(&search), -1);
  EXPECT_EQ(p_seeker->pathTo(Vector(5, 5)), -1);
  const std::string log = logText();
  EXPECT_EQ(countOf(log, "PathManager::addPathFind(): Error! no search or no searching object.\n"),
            2);
  EXPECT_EQ(countOf(log, "PathManager not started!\n"), 2);
  EXPECT_NE(log.find("Object::pathTo(): Error! Object " + std::to_string(p_seeker->getId()) +
                     " cannot search for a path to (5,5).\n"),
            std::string::npos);
}

TEST_F(PathManagerTest, RemovesEveryListingOfASearchAndKeepsTheOthersInOrder) {
  std::vector<std::string> reached;
  std::vector<Probe *> seekers;
  std::vector<PathFind *> searches;
  for (const char *name : {"a", "b", "c"}) {
    Probe *p_seeker = new Probe(Vector(2, 2), SPECTRAL);
    PathFind *p_search = new PathFind(p_seeker, Vector(2, 2));
    p_seeker->on_event = [&reached, name, p_search, this](Probe *, const Event *) {
      reached.push_back(name);
      paths().removePathFind(p_search);
    };
    seekers.push_back(p_seeker);
    searches.push_back(p_search);
  }
  for (PathFind *p_search : {searches[0], searches[1], searches[0], searches[2], searches[0]})
    ASSERT_EQ(paths().addPathFind(p_search), 0);
  EXPECT_EQ(paths().removePathFind(searches[0]), 0);
  EXPECT_EQ(paths().removePathFind(searches[0]), -1);
  EXPECT_EQ(paths().removePathFind(nullptr), -1);
  paths().cycle(1000);
  EXPECT_EQ(reached, (std::vector<std::string>{"b", "c"}));
  for (PathFind *p_search : searches)
    delete p_search;
}

TEST_F(PathManagerTest, EndedSearchSendsOnePathEventAndItsObjectFollowsThePath) {
  Seeker *p_seeker = new Seeker(Vector(0, 0));
  p_seeker->setSpeed(1);
  ASSERT_EQ(p_seeker->pathTo(Vector(3, 0)), 0);
  // A clock that stands still: the cycle runs until its searches have ended, however busy the
  // machine.
  tickEveryReading(0);
  paths().cycle(0);
  paths().cycle(0);
  EXPECT_EQ(p_seeker->results, std::vector<int>{2});
  EXPECT_EQ(cellsOf(p_seeker->getPath()), (std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
  EXPECT_TRUE(p_seeker->getFollowPath());
  for (int step = 0; step < 4; step++)
    world().update();
  EXPECT_EQ(p_seeker->getPosition(), Vector(3, 0));
  EXPECT_FALSE(p_seeker->getFollowPath());
}

TEST_F(PathManagerTest, SearchWithoutAWaySendsResultZeroAndAnEmptyPath) {
  for (int y = 0; y < 10; y++)
    placeBlock(5, y);
  Seeker *p_seeker = new Seeker(Vector(0, 0));
  ASSERT_EQ(p_seeker->pathTo(Vector(9, 9)), 0);
  // A clock that stands still: the cycle runs until its searches have ended, however busy the
  // machine.
  tickEveryReading(0);
  paths().cycle(0);
  EXPECT_EQ(p_seeker->results, std::vector<int>{0});
  EXPECT_TRUE(p_seeker->getPath().isDone());
  EXPECT_FALSE(p_seeker->getFollowPath());
}

TEST_F(PathManagerTest, NewSearchDropsThePendingOne) {
  Seeker *p_seeker = new Seeker(Vector(0, 0));
  ASSERT_EQ(p_seeker->pathTo(Vector(9, 0)), 0);
  ASSERT_EQ(p_seeker->pathTo(Vector(0, 2), nullptr), 0);
  // A clock that stands still: the cycle runs until its searches have ended, however busy the
  // machine.
  tickEveryReading(0);
  paths().cycle(0);
  paths().cycle(0);
  EXPECT_EQ(p_seeker->results, std::vector<int>{2});
  EXPECT_EQ(cellsOf(p_seeker->getPath()), (std::vector<Cell>{{0, 0}, {0, 1}, {0, 2}}));
}

TEST_F(PathManagerTest, DestroyedSearcherNeverReceivesItsEvent) {
  Seeker *p_first = new Seeker(Vector(1, 1));
  Seeker *p_second = new Seeker(Vector(4, 4));
  Seeker *p_third = new Seeker(Vector(7, 7));
  for (Seeker *p_seeker : {p_first, p_second, p_third})
    ASSERT_EQ(p_seeker->pathTo(p_seeker->getPosition()), 0);
  // One searcher is destroyed before the cycle, one by another's handler during it.
  p_first->on_event = [p_third](Probe *, const Event *) { delete p_third; };
  delete p_second;
  paths().cycle(0);
  EXPECT_EQ(p_first->count(PATH_EVENT), 1);
  EXPECT_EQ(world_test::liveProbes(), 1);
  // Nothing is left listed: a further cycle reads no clock at all.
  tickEveryReading(1000);
  paths().cycle(0);
  EXPECT_EQ(readings, 0);
}

TEST_F(PathManagerTest, BudgetBelowTheMinimumStillRunsTheMinimumCycleTime) {
  setWorldSize(96, 40);
  tickEveryReading(100);
  auto expansionsWithin = [this](int budget) {
    PathFind search(placeSearcher(0, 0), Vector(95, 39));
    EXPECT_EQ(paths().addPathFind(&search), 0);
    paths().cycle(budget);
    paths().removePathFind(&search);
    return search.getClosedList().size();
  };
  const std::size_t minimum = expansionsWithin(3);
  EXPECT_GT(minimum, 10u);
  for (int budget : {-20, 0, 1, 2})
    EXPECT_EQ(expansionsWithin(budget), minimum) << "budget " << budget;
  EXPECT_GT(expansionsWithin(6), minimum);
}

// With a clock that moves 1 ms at each reading, a 5 ms cycle of two searches reads 1 before the
// first pass, 2 and 3 after its searches, 4 before the second pass and 5 after its first search:
// the pass stops there, and the step keeps the rest of its frame.
TEST_F(PathManagerTest, PassEndsAsSoonAsTheLimitIsReached) {
  setWorldSize(96, 40);
  tickEveryReading(1000);
  PathFind first(placeSearcher(0, 0), Vector(95, 39));
  PathFind second(placeSearcher(0, 1), Vector(95, 38));
  ASSERT_EQ(paths().addPathFind(&first), 0);
  ASSERT_EQ(paths().addPathFind(&second), 0);
  paths().cycle(5);
  paths().removePathFind(&first);
  paths().removePathFind(&second);
  EXPECT_EQ(first.getClosedList().size(), 2u);
  EXPECT_EQ(second.getClosedList().size(), 1u);
}

TEST_F(PathManagerTest, OverrunOfTheLimitIsALevelFiveMessage) {
  setWorldSize(96, 40);
  LogManager::getInstance().setLogLevel(5);
  tickEveryReading(1000);
  PathFind search(placeSearcher(0, 0), Vector(95, 39));
  ASSERT_EQ(paths().addPathFind(&search), 0);
  paths().cycle(7);
  paths().removePathFind(&search);
  EXPECT_NE(logText().find("PathManager::cycle(): cycle time 7 exceeded.\n"), std::string::npos);
}

// A search that ends hands its place to the next one, which waits for the following pass.
TEST_F(PathManagerTest, SearchMovedIntoAFreedPlaceWaitsForTheNextPass) {
  setWorldSize(96, 40);
  Seeker *p_done = new Seeker(Vector(5, 5));
  ASSERT_EQ(p_done->pathTo(Vector(5, 5)), 0);
  PathFind second(placeSearcher(0, 0), Vector(95, 39));
  PathFind third(placeSearcher(0, 1), Vector(95, 38));
  ASSERT_EQ(paths().addPathFind(&second), 0);
  ASSERT_EQ(paths().addPathFind(&third), 0);
  // The clock stands still for the first pass and jumps past the limit after its last search.
  paths().setTimeSource([this] { return ++readings <= 3 ? 0 : 10000; });
  paths().cycle(3);
  EXPECT_EQ(p_done->results, std::vector<int>{2});
  EXPECT_EQ(second.getClosedList().size(), 0u);
  EXPECT_EQ(third.getClosedList().size(), 1u);
  paths().removePathFind(&second);
  paths().removePathFind(&third);
}

// A search that ends lends its node graph to the next one, which must see nothing of the old
// search: not its cells, and not the world as it stood then. A world of another size gets a graph
// of its own size.
TEST_F(PathManagerTest, EndedSearchesLendTheirNodeGraphsToTheNextOnes) {
  setWorldSize(30, 20);
  for (int y = 0; y < 15; y++)
    placeBlock(10, y);
  {
    PathFind first(placeSearcher(0, 0), Vector(29, 19));
    EXPECT_EQ(path_test::runToEnd(first), 2);
  }
  EXPECT_EQ(paths().getIdleNodeGraphCount(), 1);
  for (int y = 5; y < 20; y++)
    placeBlock(20, y);
  Object *p_searcher = placeSearcher(0, 0);
  PathFind second(p_searcher, Vector(29, 19));
  EXPECT_EQ(paths().getIdleNodeGraphCount(), 0);
  path_test::LiteralPathFind plain(p_searcher, Vector(29, 19));
  EXPECT_EQ(path_test::runToEnd(second), path_test::runToEnd(plain));
  EXPECT_EQ(second.getClosedList(), plain.getClosedList());
  EXPECT_EQ(cellsOf(second.makePath()), cellsOf(plain.makePath()));

  setWorldSize(12, 12);
  {
    PathFind third(placeSearcher(0, 0), Vector(9, 11));
    EXPECT_EQ(path_test::runToEnd(third), 2);
    EXPECT_EQ(cellsOf(third.makePath()).size(), 12u);
  }
  EXPECT_EQ(paths().getIdleNodeGraphCount(), 1);
  paths().shutDown();
  EXPECT_EQ(paths().getIdleNodeGraphCount(), 0);
}

// A budget of expansions makes a cycle the same whatever the clock says: a clock that has run
// out before the first search, or one that never moves, give the same expansions, shared in turn
// from the first search in every cycle (4 and 3 of 7, twice).
TEST_F(PathManagerTest, ExpansionBudgetRunsExactlyThatManyExpansionsWhateverTheClock) {
  setWorldSize(96, 40);
  const long long ticks[] = {0, 100000};
  for (long long tick : ticks) {
    SCOPED_TRACE(tick);
    tickEveryReading(tick);
    paths().setExpansionBudget(7);
    PathFind first(placeSearcher(0, 0), Vector(95, 39));
    PathFind second(placeSearcher(0, 1), Vector(95, 38));
    ASSERT_EQ(paths().addPathFind(&first), 0);
    ASSERT_EQ(paths().addPathFind(&second), 0);
    paths().cycle(0);
    paths().cycle(1000);
    paths().removePathFind(&first);
    paths().removePathFind(&second);
    EXPECT_EQ(first.getClosedList().size(), 8u);
    EXPECT_EQ(second.getClosedList().size(), 6u);
  }
  paths().setExpansionBudget(0);
  EXPECT_EQ(paths().getExpansionBudget(), 0);
}

} // namespace
