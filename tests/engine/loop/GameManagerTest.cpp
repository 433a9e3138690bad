/*
 * Tests the engine's singleton game manager: its start-up and shut-down log lines, what the
 * configuration changes (frame time, random seed, headless mode), how failures are reported, and
 * how the game loop counts steps and sleeps. The Engine fixture points the engine at a temporary
 * configuration and log through environment variables. Its simulated clock replaces real time, so
 * the microseconds each step sleeps are exact. The manager is one instance shared by every test,
 * so each test that starts it also shuts it down. LoopRate checks that the long-run step rate
 * matches the frame time when work and late wake-ups vary.
 */
#include "loop/GameManager.h"
#include "TestSupport.h"
#include "WorldTestSupport.h"
#include "core/EventStep.h"
#include "core/LogManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <random>
#include <sstream>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using testing_support::readFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// A game manager configured from a temporary configuration file and logging into a temporary
// log file, with its loop on a simulated clock.
class Engine : public testing::Test {
protected:
  // startUp reads this file, so it must be written before startUp is called; an empty text leaves
  // every setting at its default.
  void configure(const std::string &config_text) { writeFile(config_path, config_text); }

  // The log's lines without their time of day.
  // The engine's own lines: what SFML says about the test display (no vertical sync under Xvfb)
  // also lands in the log, but depends on the display.
  std::vector<std::string> logLines() const {
    std::vector<std::string> lines;
    std::istringstream text(readFile(log_path));
    // A line longer than 9 characters loses its first 9, the time of day, leaving the step number
    // first (as in "   0 ..."); shorter lines are kept whole.
    for (std::string line; std::getline(text, line);)
      if (line.find(" SFML: ") == std::string::npos)
        lines.push_back(line.size() > 9 ? line.substr(9) : line);
    return lines;
  }

  // Makes the loop sleep on the simulated clock, set game over during step last_step and call
  // at_step with each step's number.
  void simulateLoop(
      int last_step, std::function<void(int)> at_step = [](int) {}) {
    // The clock callback reads now, and the sleep callback moves now forward by exactly the
    // requested sleep, so nothing oversleeps. The step count is read during the sleep that follows
    // that step's work. Setting game over at step last_step therefore ends the loop after that
    // step: last_step 4 runs steps 0 to 4 and leaves the count at 5.
    game_manager.setLoopTiming([this] { return now; },
                               [this, last_step, at_step](std::chrono::microseconds slept) {
                                 sleeps.push_back(slept.count());
                                 now += slept.count();
                                 int step = game_manager.getStepCount();
                                 at_step(step);
                                 if (step == last_step)
                                   game_manager.setGameOver(true);
                               });
  }

  TempDir dir;
  std::string config_path = dir.file("tq-config.txt");
  std::string log_path = dir.file("tarquel.log");
  // While the fixture lives, these variables make startUp use the temporary configuration and log
  // in place of any others.
  ScopedEnv config_variable{"TARQUEL_CONFIG", config_path};
  ScopedEnv log_variable{"TARQUEL_LOG", log_path};
  // The same object in every test, so state left by one test carries into the next unless shutDown
  // runs.
  tq::GameManager &game_manager = tq::GameManager::getInstance();
  // Simulated time in microseconds; only the loop's callbacks and the test's probes move it
  // forward.
  long long now = 0;
  // Each sleep's microseconds.
  std::vector<long long> sleeps;
};

// Each line starts with step 0 once logLines has cut the time of day off.
const std::vector<std::string> STARTED_BANNER = {
    "   0 ****************************************************",
    "   0 ** Tarquel version 4.15 **",
    "   0 ** Game engine started **",
    "   0 ****************************************************",
};

// Runs without the fixture. Only the exact type "tq-step" is valid: case matters, and the empty
// string and other event types are rejected. No run has happened yet, so the step count is 0.
TEST(GameManager, IsOneInstanceThatHandlesOnlyStepEvents) {
  tq::GameManager &game_manager = tq::GameManager::getInstance();
  EXPECT_EQ(&game_manager, &tq::GameManager::getInstance());
  EXPECT_EQ(game_manager.getType(), "GameManager");
  EXPECT_TRUE(game_manager.isValid("tq-step"));
  for (const char *type : {"tq-keyboard", "tq-collision", "tq-undefined", "Tq-step", ""})
    EXPECT_FALSE(game_manager.isValid(type)) << type;
  EXPECT_EQ(game_manager.getStepCount(), 0);
}

// After a successful start and a shut-down, the log holds the four-line start banner and two
// closing lines, six in all; shutDown also sets game over.
TEST_F(Engine, StartAndStopWriteTheBanners) {
  configure("");
  ASSERT_EQ(game_manager.startUp(), 0);
  EXPECT_TRUE(game_manager.isStarted());
  EXPECT_TRUE(tq::LogManager::getInstance().isStarted());
  EXPECT_FALSE(game_manager.getGameOver());
  game_manager.shutDown();
  EXPECT_FALSE(game_manager.isStarted());
  EXPECT_FALSE(tq::LogManager::getInstance().isStarted());
  EXPECT_TRUE(game_manager.getGameOver());
  std::vector<std::string> expected = STARTED_BANNER;
  expected.push_back("   0 ****************************************************");
  expected.push_back("   0 ** Game engine stopped **");
  EXPECT_EQ(logLines(), expected);
}

// Log level 10 makes start-up write its detailed lines. The log manager's own success line comes
// before the banner because it starts before it can write the banner.
TEST_F(Engine, StartUpReportsEachStageInOrder) {
  configure("frame_time:20,\nrandom_seed:7,\nheadless:true,\n");
  tq::LogManager::getInstance().setLogLevel(10);
  ASSERT_EQ(game_manager.startUp(), 0);
  tq::LogManager::getInstance().setLogLevel(0);
  game_manager.shutDown();
  std::vector<std::string> lines = logLines();
  std::vector<std::string> expected = {"   0 LogManager::startUp(): successfully started."};
  expected.insert(expected.end(), STARTED_BANNER.begin(), STARTED_BANNER.end());
  expected.push_back("   0 Log Manager started.");
  expected.push_back("   0 -----------------------------------");
  // Counted from the end of the expected prefix, entry 6 is the frame time in the configuration
  // listing, entry 23 is the separator that closes the listing, and from entry 24 the managers
  // start in order.
  ASSERT_GE(lines.size(), expected.size() + 25);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
  EXPECT_EQ(lines[expected.size() + 6], "   0   Frame time: 20");
  EXPECT_EQ(lines[expected.size() + 23], "   0 -----------------------------------");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + expected.size() + 24, lines.end()),
            (std::vector<std::string>{
                "   0 GameManager::startUp(): frame time is 20",
                "   0 DisplayManager::startUp(): not doing graphics since in headless mode.",
                "   0 DisplayManager::startUp(): successfully started.",
                "   0 Display manager started.",
                "   0 InputManager::startUp(): not doing input since in headless mode.",
                "   0 InputManager::startUp(): successfully started.",
                "   0 Input manager started.",
                "   0 ResourceManager::startUp(): successfully started.",
                "   0 Resource manager started.",
                "   0 Scenegraph configuration: GRID",
                "   0 WorldManager::startUp(): successfully started.",
                "   0 World manager started.",
                "   0 PathManager::startUp(): successfully started.",
                "   0 Path manager started.",
                "   0 GameManager()::startUp(): seed is 7",
                "   0 GameManager::startUp(): successfully started.",
                "   0 ****************************************************",
                "   0 ** Game engine stopped **",
            }));
  EXPECT_EQ(game_manager.getFrameTime(), 20);
}

// The second startUp returns 0 but does not read the changed file, so the frame time stays 20. The
// log is the banner (4 lines), the "Already started" line, then the 2 closing lines.
TEST_F(Engine, SecondStartUpChangesNothing) {
  configure("frame_time:20,\n");
  ASSERT_EQ(game_manager.startUp(), 0);
  configure("frame_time:50,\n");
  EXPECT_EQ(game_manager.startUp(), 0);
  EXPECT_EQ(game_manager.getFrameTime(), 20);
  game_manager.shutDown();
  std::vector<std::string> lines = logLines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4], "   0 GameManager::startup(): Already started.");
}

TEST_F(Engine, LogThatCannotOpenFailsStartUp) {
  configure("");
  // The log file sits in a directory that does not exist, so the log cannot open; without time
  // strings, the standard error text can be matched exactly.
  ScopedEnv bad_log("TARQUEL_LOG", dir.file("missing-dir/tarquel.log"));
  tq::LogManager::getInstance().setLogTimeString(false);
  CaptureStderr();
  EXPECT_EQ(game_manager.startUp(), -1);
  std::string errors = GetCapturedStderr();
  EXPECT_EQ(errors, "   0 LogManager::startup(): Warning! Unable to open file '" +
                        dir.file("missing-dir/tarquel.log") +
                        "'.\n"
                        "   0 Error starting log manager!\n");
  EXPECT_FALSE(game_manager.isStarted());
  // Shutting down after a failed start-up is safe and says so on standard error.
  CaptureStderr();
  game_manager.shutDown();
  EXPECT_EQ(GetCapturedStderr(), "   0 ****************************************************\n"
                                 "   0 ** Game engine stopped **\n");
}

// A start-up error shows where the game was started, not only in its log.
TEST_F(Engine, ManagerThatFailsToStartIsReportedOnStandardErrorToo) {
  // A grid width of 0 makes the world manager fail, so startUp returns -1 after the managers
  // before it have started.
  configure("headless:true,\ngrid_width:0,\n");
  CaptureStderr();
  EXPECT_EQ(game_manager.startUp(), -1);
  EXPECT_EQ(GetCapturedStderr(), "Error starting world manager!\n");
  game_manager.shutDown();
  const std::vector<std::string> lines = logLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   0 Error starting world manager!"),
            lines.end());
}

// Read before the log has its file, a configuration that is there but cannot be read is
// reported on standard error and, once the log is open, in the log too; the defaults stay.
TEST_F(Engine, UnreadableConfigurationIsReportedOnStandardErrorAndInTheLog) {
  // The configuration path names a directory. Start-up still succeeds with default settings, and
  // the error is written twice: to standard error, and again once the log is open.
  ScopedEnv folder("TARQUEL_CONFIG", dir.path());
  CaptureStderr();
  ASSERT_EQ(game_manager.startUp(), 0);
  const std::string line =
      "Config::readConfig(): Error! '" + dir.path() + "' is a directory, not a file.";
  const std::string errors = GetCapturedStderr();
  EXPECT_NE(errors.find("   0 " + line + "\n"), std::string::npos) << errors;
  game_manager.shutDown();
  const std::vector<std::string> lines = logLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   0 " + line), lines.end());
}

TEST_F(Engine, RandomSeedSevenSeedsTheGenerator) {
  configure("random_seed:7,\n");
  std::srand(7);
  int expected = std::rand();
  // Seeding with another value first shows that the match afterwards comes from startUp seeding
  // with 7 and not from the earlier srand(7).
  std::srand(12345);
  ASSERT_EQ(game_manager.startUp(), 0);
  EXPECT_EQ(std::rand(), expected);
  game_manager.shutDown();
}

// With seed -1, startUp does not reseed, so the sequence begun by srand(99) continues and the next
// value is that seed's second one.
TEST_F(Engine, RandomSeedMinusOneLeavesTheGeneratorAlone) {
  configure("random_seed:-1,\n");
  std::srand(99);
  int first = std::rand();
  int second = std::rand();
  std::srand(99);
  EXPECT_EQ(std::rand(), first);
  tq::LogManager::getInstance().setLogLevel(10);
  ASSERT_EQ(game_manager.startUp(), 0);
  EXPECT_EQ(std::rand(), second);
  tq::LogManager::getInstance().setLogLevel(0);
  game_manager.shutDown();
  std::string log = readFile(log_path);
  EXPECT_NE(log.find("   0 GameManager()::startUp(): seed is -1\n"), std::string::npos);
}

TEST_F(Engine, RandomSeedZeroSeedsFromTheCalendarTime) {
  configure("random_seed:0,\n");
  tq::LogManager::getInstance().setLogLevel(10);
  // With seed 0, the logged seed must fall between the calendar times read before and after
  // startUp; reseeding with it must reproduce the first value drawn after start-up.
  int before = static_cast<int>(std::time(nullptr));
  ASSERT_EQ(game_manager.startUp(), 0);
  int after = static_cast<int>(std::time(nullptr));
  int first = std::rand();
  tq::LogManager::getInstance().setLogLevel(0);
  game_manager.shutDown();
  std::string log = readFile(log_path);
  const std::string marker = "GameManager()::startUp(): seed is ";
  std::string::size_type at = log.find(marker);
  ASSERT_NE(at, std::string::npos);
  int seed = std::stoi(log.substr(at + marker.size()));
  EXPECT_GE(seed, before);
  EXPECT_LE(seed, after);
  std::srand(static_cast<unsigned int>(seed));
  EXPECT_EQ(std::rand(), first);
}

TEST_F(Engine, LoopRunsStepsUntilGameOverIsSet) {
  configure("frame_time:20,\n");
  ASSERT_EQ(game_manager.startUp(), 0);
  // Log level 1 is enough for the loop's start and end lines; the end line carries step 5, the
  // count once the loop has finished.
  tq::LogManager::getInstance().setLogLevel(1);
  std::vector<int> seen;
  simulateLoop(4, [&seen](int step) { seen.push_back(step); });
  game_manager.run();
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(game_manager.getStepCount(), 5);
  EXPECT_TRUE(game_manager.getGameOver());
  // With no work in a step, each step sleeps the whole frame.
  EXPECT_EQ(sleeps, (std::vector<long long>{20000, 20000, 20000, 20000, 20000}));
  // Five steps of 20000 microseconds each, since the simulated sleeps never overrun.
  EXPECT_EQ(now, 100000);
  tq::LogManager::getInstance().setLogLevel(0);
  game_manager.shutDown();
  std::vector<std::string> lines = logLines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[4], "   0 GameManager::run(): starting game loop");
  EXPECT_EQ(lines[5], "   5 GameManager::run(): end of game loop");
  EXPECT_EQ(lines[7], "   5 ** Game engine stopped **");
}

// The first run leaves the count at 3. The second run counts again from 0, so game over at step 0
// gives a single step and a count of 1.
TEST_F(Engine, EachRunStartsAgainFromStepZero) {
  configure("frame_time:10,\n");
  ASSERT_EQ(game_manager.startUp(), 0);
  simulateLoop(2);
  game_manager.run();
  EXPECT_EQ(game_manager.getStepCount(), 3);
  std::vector<int> seen;
  simulateLoop(0, [&seen](int step) { seen.push_back(step); });
  game_manager.run();
  EXPECT_EQ(seen, std::vector<int>{0});
  EXPECT_EQ(game_manager.getStepCount(), 1);
  game_manager.shutDown();
}

TEST_F(Engine, StepEventsCarryTheStepNumberAndTheLoopKeepsItsRate) {
  configure("frame_time:33,\nheadless:true,\n");
  ASSERT_EQ(game_manager.startUp(), 0);
  // Each step's simulated work, and how long past its request each sleep runs.
  const std::vector<int> work = {5000, 5000, 40000, 0};
  // Indexed by step number: only step 0's sleep wakes 2000 microseconds late.
  const std::vector<int> oversleep = {2000, 0, 0, 0};
  std::vector<int> steps_seen;
  auto *p_worker = new world_test::Probe;
  p_worker->on_event = [&](world_test::Probe *, const tq::Event *p_event) {
    int step = dynamic_cast<const tq::EventStep &>(*p_event).getStepCount();
    steps_seen.push_back(step);
    now += work[step];
    if (step == 3)
      game_manager.setGameOver(true);
  };
  // A return of 0 means the probe now receives each step event; its handler adds that step's work
  // to the simulated clock.
  ASSERT_EQ(p_worker->registerInterest(tq::STEP_EVENT), 0);
  game_manager.setLoopTiming([this] { return now; },
                             [&](std::chrono::microseconds slept) {
                               sleeps.push_back(slept.count());
                               // Inside the sleep, getStepCount is still the step whose work just
                               // ran, so it picks that step's oversleep.
                               now += slept.count() + oversleep[game_manager.getStepCount()];
                             });
  game_manager.run();
  EXPECT_EQ(steps_seen, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(game_manager.getStepCount(), 4);
  // 28 ms after 5 ms of work; the 2 ms overslept come off the next sleep; the 40 ms step
  // overruns and does not sleep; the step that ends the game still sleeps its frame.
  EXPECT_EQ(sleeps, (std::vector<long long>{28000, 26000, 33000}));
  game_manager.shutDown();
  std::vector<std::string> lines = logLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "   2 GameManager::run(): Can't keep up! frame_time 33 ms, split 40 ms"),
            lines.end());
}

} // namespace

// The loop on a simulated clock where each step works a little and each sleep wakes a little
// late, as a real system's do: over many steps the rate is the asked one at any frame time.
class LoopRate : public Engine, public testing::WithParamInterface<int> {};

TEST_P(LoopRate, StepsComeAtTheFrameTimeWhateverItsSubMillisecondRemainder) {
  const int frame_time = GetParam();
  configure("frame_time:" + std::to_string(frame_time) + ",\nheadless:true,\n");
  ASSERT_EQ(game_manager.startUp(), 0);
  // Enough steps for about three seconds of simulated time, and at least 50: a 1 ms frame gives
  // 3000 steps, a 100 ms frame gives 50.
  const int steps = std::max(50, 3000 / frame_time);
  // Seeded with the frame time, so each parameter draws the same work and lateness on every run.
  std::mt19937 random(static_cast<unsigned int>(frame_time));
  std::uniform_int_distribution<int> work_us(20, 300);
  std::uniform_int_distribution<int> late_us(0, 150);
  auto *p_worker = new world_test::Probe;
  p_worker->on_event = [&](world_test::Probe *, const tq::Event *) {
    now += work_us(random);
    // Game over at step steps - 1 makes that the last step, so the count afterwards equals steps.
    if (game_manager.getStepCount() == steps - 1)
      game_manager.setGameOver(true);
  };
  ASSERT_EQ(p_worker->registerInterest(tq::STEP_EVENT), 0);
  game_manager.setLoopTiming([this] { return now; },
                             [&](std::chrono::microseconds slept) {
                               now += slept.count() + late_us(random);
                             });
  game_manager.run();
  ASSERT_EQ(game_manager.getStepCount(), steps);
  // Measured rate against the asked rate 1000 / frame_time, within 1%. For example, a 33 ms frame
  // runs 90 steps and should come to about 30.3 steps a second.
  const double steps_per_second = steps * 1e6 / static_cast<double>(now);
  EXPECT_NEAR(steps_per_second / (1000.0 / frame_time), 1.0, 0.01) << steps_per_second;
  game_manager.shutDown();
}

// At 1 and 2 ms frames, up to 300 microseconds of work and 150 of lateness take a large share of
// each frame, which tests the sub-millisecond carry-over hardest.
INSTANTIATE_TEST_SUITE_P(FrameTimes, LoopRate, testing::Values(1, 2, 5, 16, 33, 100));
