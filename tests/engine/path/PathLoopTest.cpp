// Path finding inside the game loop: the path manager's place in start-up and shut-down, the
// time the loop gives it, and a search that runs while the loop keeps its frame rate.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "LoggedTest.h"
#include "PathTestSupport.h"
#include "PathWorlds.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "core/EventPath.h"
#include "core/EventStep.h"
#include "core/LogManager.h"
#include "core/platform.h"
#include "loop/GameManager.h"
#include "path/PathManager.h"
#include "world/WorldManager.h"

using namespace tq;
using testing_support::readFile;
using testing_support::splitLines;
using testing_support::threadMicroseconds;
using world_test::Probe;

namespace {

class PathLoopTest : public testing_support::LoggedTest {
protected:
  void SetUp() override { world_test::liveProbes() = 0; }

  void configure(const std::string &config_text) {
    testing_support::writeFile(dir.file("tq-config.txt"), config_text);
  }

  // The dungeon's room size, walled round with one-cell hard blocks as its rooms are.
  void buildWalledRoom() {
    WorldManager::getInstance().setBoundary(Box(Vector(0, 0), 96, 40));
    for (int x = 0; x < 96; x++) {
      placeBlock(x, 0);
      placeBlock(x, 39);
    }
    for (int y = 1; y < 39; y++) {
      placeBlock(0, y);
      placeBlock(95, y);
    }
  }

  void placeBlock(int x, int y) {
    (new Object)->setPosition(Vector(static_cast<float>(x), static_cast<float>(y)));
  }

  testing_support::ScopedEnv config_env{"TARQUEL_CONFIG", dir.file("tq-config.txt")};
  GameManager &game = GameManager::getInstance();
};

TEST_F(PathLoopTest, PathManagerStartsLastAndStopsFirst) {
  configure("headless:true,\nframe_time:50,\n");
  LogManager::getInstance().setLogTimeString(false);
  LogManager::getInstance().setLogStepCount(false);
  LogManager::getInstance().setLogLevel(1);
  ASSERT_EQ(game.startUp(), 0);
  EXPECT_TRUE(PathManager::getInstance().isStarted());
  EXPECT_EQ(PathManager::getInstance().getMinCycleTime(), 5);
  game.shutDown();
  EXPECT_FALSE(PathManager::getInstance().isStarted());
  std::vector<std::string> managers;
  for (const std::string &line : splitLines(logText()))
    if (line.find("manager started") != std::string::npos ||
        line.find("manager stopped") != std::string::npos)
      managers.push_back(line);
  EXPECT_EQ(managers,
            (std::vector<std::string>{"Display manager started.", "Input manager started.",
                                      "Resource manager started.", "World manager started.",
                                      "Path manager started.", "Path manager stopped",
                                      "World manager stopped", "Resource manager stopped",
                                      "Input manager stopped", "Display manager stopped"}));
}

// On a simulated clock that moves 1 ms at each reading the path manager takes, the limit it
// reports is the budget the loop gave it: 95 % of what the step left of the frame.
TEST_F(PathLoopTest, PathPhaseGetsNinetyFivePercentOfWhatTheStepLeaves) {
  configure("headless:true,\nframe_time:33,\n");
  ASSERT_EQ(game.startUp(), 0);
  LogManager::getInstance().setLogLevel(5);
  WorldManager::getInstance().setBoundary(Box(Vector(0, 0), 96, 40));
  long long now = 0;
  game.setLoopTiming([&now] { return now; }, [&now](std::chrono::microseconds slept) { now += slept.count(); });
  PathManager::getInstance().setTimeSource([&now] { return now += 1000; });
  auto *p_seeker = new Probe(Vector(0, 0), SPECTRAL);
  ASSERT_EQ(p_seeker->pathTo(Vector(95, 39)), 0);
  ASSERT_EQ(p_seeker->registerInterest(STEP_EVENT), 0);
  p_seeker->on_event = [&](Probe *, const Event *p_event) {
    if (p_event->getType() != STEP_EVENT)
      return;
    if (dynamic_cast<const EventStep *>(p_event)->getStepCount() == 0)
      now += 5000;
    else
      game.setGameOver(true);
  };
  game.run();
  EXPECT_EQ(p_seeker->count(PATH_EVENT), 0);
  LogManager::getInstance().setLogLevel(0);
  game.shutDown();
  const std::string log = logText();
  // Step 0 works 5 ms of its 33: (33000 - 5000) x 0.95 / 1000 = 26.6. Step 1 works none: 31.35.
  EXPECT_NE(log.find("   0 PathManager::cycle(): cycle time 26 exceeded.\n"), std::string::npos);
  EXPECT_NE(log.find("   1 PathManager::cycle(): cycle time 31 exceeded.\n"), std::string::npos);
}

// A walker crosses a walled room round a wall that spans most of its height: one path event, the
// walk to the goal, and no step whose work outlasts its frame. The loop sleeps for real but
// counts the thread's own time, so that a loaded machine cannot make a step look overrun.
TEST_F(PathLoopTest, ObjectWalksTheFoundPathAcrossARoomWhileEveryStepKeepsItsFrame) {
  configure("headless:true,\nframe_time:33,\n");
  ASSERT_EQ(game.startUp(), 0);
  buildWalledRoom();
  for (int y = 1; y < 30; y++)
    placeBlock(48, y);
  int sleeps = 0;
  game.setLoopTiming(threadMicroseconds, [&sleeps](std::chrono::microseconds duration) {
    sleeps++;
    sleepMicroseconds(duration);
  });

  const Vector goal(85, 5);
  auto *p_walker = new Probe(Vector(10, 5), SOFT);
  p_walker->setSpeed(1);
  p_walker->on_event = [&](Probe *p_self, const Event *p_event) {
    const bool arrived = p_self->getPosition() == goal && !p_self->getFollowPath();
    if (p_event->getType() == STEP_EVENT && (arrived || game.getStepCount() == 300))
      game.setGameOver(true);
  };
  ASSERT_EQ(p_walker->registerInterest(STEP_EVENT), 0);
  ASSERT_EQ(p_walker->pathTo(goal), 0);
  game.run();

  const int steps = game.getStepCount();
  EXPECT_EQ(p_walker->count(PATH_EVENT), 1);
  EXPECT_EQ(p_walker->getPosition(), goal);
  EXPECT_LT(steps, 300);
  EXPECT_EQ(sleeps, steps) << "steps that overran their frame did not sleep";
  game.shutDown();
  EXPECT_EQ(logText().find("Can't keep up!"), std::string::npos);
}

// Fifty objects ask for paths in the same step across a 200 x 100 maze: each receives one path
// event with the shortest way to its goal, and no step's work outlasts its frame, as the path
// phase stops when its share of the frame is used up.
TEST_F(PathLoopTest, FiftySearchersInALargeMazeAllArriveWhileEveryStepKeepsItsFrame) {
  configure("headless:true,\nframe_time:33,\n");
  ASSERT_EQ(game.startUp(), 0);
  const path_test::Layout maze = path_test::makeMaze(200, 100, 4);
  path_test::buildLayout(maze);
  std::vector<Cell> corridors;
  for (int y = 0; y < 100; y++)
    for (int x = 0; x < 200; x++)
      if (!maze.isWall(Cell{x, y}))
        corridors.push_back(Cell{x, y});
  std::mt19937 random(8);
  auto anyCorridor = [&] {
    const Cell cell = corridors[random() % corridors.size()];
    return Vector(static_cast<float>(cell.x), static_cast<float>(cell.y));
  };
  std::vector<Probe *> seekers;
  std::vector<Vector> goals;
  for (int i = 0; i < 50; i++) {
    seekers.push_back(new Probe(anyCorridor(), SPECTRAL));
    goals.push_back(anyCorridor());
  }
  int sleeps = 0;
  game.setLoopTiming(threadMicroseconds, [&sleeps](std::chrono::microseconds duration) {
    sleeps++;
    sleepMicroseconds(duration);
  });
  auto *p_caller = new Probe(Vector(0, 0), SPECTRAL);
  ASSERT_EQ(p_caller->registerInterest(STEP_EVENT), 0);
  p_caller->on_event = [&](Probe *, const Event *p_event) {
    if (p_event->getType() != STEP_EVENT)
      return;
    if (game.getStepCount() == 0) {
      for (int i = 0; i < 50; i++)
        ASSERT_EQ(seekers[i]->pathTo(goals[i]), 0);
    }
    int arrived = 0;
    for (Probe *p_seeker : seekers)
      arrived += p_seeker->count(PATH_EVENT);
    if (arrived == 50 || game.getStepCount() == 1000)
      game.setGameOver(true);
  };
  game.run();

  const int steps = game.getStepCount();
  for (int i = 0; i < 50; i++) {
    SCOPED_TRACE("searcher " + std::to_string(i));
    EXPECT_EQ(seekers[i]->count(PATH_EVENT), 1);
    const std::vector<Cell> path = path_test::cellsOf(seekers[i]->getPath());
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), (Cell{static_cast<int>(goals[i].getX()), static_cast<int>(goals[i].getY())}));
  }
  EXPECT_LT(steps, 1000);
  EXPECT_EQ(sleeps, steps) << "steps that overran their frame did not sleep";
  game.shutDown();
  EXPECT_EQ(logText().find("Can't keep up!"), std::string::npos);
}

} // namespace
