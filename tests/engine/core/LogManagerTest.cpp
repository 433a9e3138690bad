#include "core/LogManager.h"
#include "core/Config.h"
#include "graphics/DisplayManager.h"
#include "core/GameManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <functional>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;
using testing_support::readFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// A log manager writing into a fresh temporary file named by TARQUEL_LOG.
class LogFile : public testing::Test {
protected:
  std::string text() const { return readFile(path); }

  TempDir dir;
  std::string path = dir.file("tarquel.log");
  ScopedEnv log_variable{"TARQUEL_LOG", path};
  tq::LogManager &log_manager = tq::LogManager::getInstance();
};

// Runs the game loop on a simulated clock, calling at_step with each step's number while the
// step runs, until it has run steps steps.
void runSteps(int steps, const std::function<void(int)> &at_step) {
  // Each step presents a frame and polls input; a headless display and input do that without
  // a window or a word.
  tq::Config::getInstance().loadConfig("headless:true,");
  tq::DisplayManager::getInstance().startUp();
  tq::GameManager &game_manager = tq::GameManager::getInstance();
  long long now = 0;
  game_manager.setLoopTiming([&now] { return now; },
                             [&](int milliseconds) {
                               now += milliseconds * 1000LL;
                               int step = game_manager.getStepCount();
                               at_step(step);
                               if (step + 1 == steps)
                                 game_manager.setGameOver(true);
                             });
  game_manager.run();
}

TEST_F(LogFile, LineCarriesTimeOfDayAndStepColumn) {
  ASSERT_EQ(log_manager.startUp(), 0);
  EXPECT_EQ(log_manager.writeLog("Hello %s %d", "world", 42), 14);
  log_manager.shutDown();
  std::string line = text();
  ASSERT_GT(line.size(), 9u);
  EXPECT_EQ(line[2], ':');
  EXPECT_EQ(line[5], ':');
  for (int i : {0, 1, 3, 4, 6, 7})
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[i]))) << line;
  EXPECT_EQ(line.substr(8), "    0 Hello world 42\n");
}

TEST_F(LogFile, PrefixesCanBeLeftOut) {
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.setLogTimeString(false);
  log_manager.writeLog("only step");
  log_manager.setLogStepCount(false);
  log_manager.writeLog("bare");
  log_manager.shutDown();
  EXPECT_EQ(text(), "   0 only step\nbare\n");
}

TEST_F(LogFile, StepColumnIsFourWideAndGrowsForLargeSteps) {
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.setLogTimeString(false);
  runSteps(12346, [this](int step) {
    if (step == 7 || step == 12345)
      log_manager.writeLog("step");
  });
  log_manager.shutDown();
  EXPECT_EQ(text(), "   7 step\n12345 step\n");
}

TEST_F(LogFile, LevelledMessagesAboveTheThresholdAreDropped) {
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.setLogTimeString(false);
  EXPECT_EQ(log_manager.getLogLevel(), 0);
  EXPECT_EQ(log_manager.writeLog(1, "level one"), 0);
  EXPECT_EQ(log_manager.writeLog(0, "level zero"), 10);
  EXPECT_EQ(log_manager.writeLog("unconditional"), 13);
  log_manager.setLogLevel(5);
  EXPECT_EQ(log_manager.writeLog(5, "level five"), 10);
  EXPECT_EQ(log_manager.writeLog(6, "level six"), 0);
  log_manager.setLogLevel(0);
  log_manager.shutDown();
  EXPECT_EQ(text(), "   0 level zero\n   0 unconditional\n   0 level five\n");
}

TEST_F(LogFile, StartUpTruncatesAnEarlierLog) {
  writeFile(path, "old content\n");
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.shutDown();
  EXPECT_EQ(text(), "");
}

TEST_F(LogFile, SecondStartUpWarnsIntoTheOpenFileWithoutReopening) {
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.setLogTimeString(false);
  log_manager.writeLog("first");
  EXPECT_EQ(log_manager.startUp(), -1);
  EXPECT_TRUE(log_manager.isStarted());
  log_manager.shutDown();
  EXPECT_EQ(text(), "   0 first\n"
                    "   0 LogManager::startup(): Warning! LogManager already started.\n");
}

TEST_F(LogFile, FlushedLinesReachTheFileAtOnce) {
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.setLogTimeString(false);
  log_manager.writeLog("buffered");
  EXPECT_EQ(text(), "");
  log_manager.setFlush(true);
  EXPECT_TRUE(log_manager.getFlush());
  log_manager.writeLog("flushed");
  EXPECT_EQ(text(), "   0 buffered\n   0 flushed\n");
  log_manager.shutDown();
}

TEST_F(LogFile, LinesBeforeStartUpAndAfterShutDownGoToStandardError) {
  log_manager.setLogTimeString(false);
  CaptureStderr();
  log_manager.writeLog("before");
  EXPECT_EQ(GetCapturedStderr(), "   0 before\n");
  ASSERT_EQ(log_manager.startUp(), 0);
  CaptureStderr();
  log_manager.writeLog("during");
  log_manager.shutDown();
  log_manager.writeLog("after");
  EXPECT_EQ(GetCapturedStderr(), "   0 after\n");
  EXPECT_FALSE(log_manager.isStarted());
  EXPECT_EQ(text(), "   0 during\n");
}

TEST_F(LogFile, ShutDownTwiceWarnsAtLevelOne) {
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.shutDown();
  log_manager.setLogTimeString(false);
  log_manager.setLogLevel(1);
  CaptureStderr();
  log_manager.shutDown();
  EXPECT_EQ(GetCapturedStderr(), "   0 Manager::shutDown(): Warning! LogManager not started.\n");
}

TEST(LogManager, IsOneInstanceNamedLogManager) {
  EXPECT_EQ(&tq::LogManager::getInstance(), &tq::LogManager::getInstance());
  EXPECT_EQ(tq::LogManager::getInstance().getType(), "LogManager");
  EXPECT_FALSE(tq::LogManager::getInstance().isStarted());
}

TEST(LogManager, UnopenableFileFailsWithOneWarningOnStandardError) {
  for (const char *bad_path : {"/nonexistent-tarquel-dir/tarquel.log", ""}) {
    SCOPED_TRACE(bad_path);
    ScopedEnv log_variable("TARQUEL_LOG", bad_path);
    tq::LogManager &log_manager = tq::LogManager::getInstance();
    log_manager.setLogTimeString(false);
    CaptureStderr();
    EXPECT_EQ(log_manager.startUp(), -1);
    EXPECT_EQ(GetCapturedStderr(), std::string("   0 LogManager::startup(): Warning! Unable to "
                                               "open file '") +
                                       bad_path + "'.\n");
    EXPECT_FALSE(log_manager.isStarted());
  }
}

TEST(LogManager, WithoutTarquelLogUsesTheConfiguredFile) {
  TempDir dir;
  ScopedEnv log_variable("TARQUEL_LOG", "");
  unsetenv("TARQUEL_LOG");
  tq::Config::getInstance().loadConfig("logfile:" + dir.file("configured.log") + ",");
  tq::LogManager &log_manager = tq::LogManager::getInstance();
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.writeLog("configured");
  log_manager.shutDown();
  EXPECT_NE(readFile(dir.file("configured.log")).find("configured\n"), std::string::npos);
}

} // namespace
