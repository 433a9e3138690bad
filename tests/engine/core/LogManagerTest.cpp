/*
 * Exercises the LogManager singleton against a real log file, named through the TARQUEL_LOG
 * variable and kept in a temporary directory. The tests cover the line prefixes (time of day and
 * step column), filtering by level, the rules for start-up and shut-down, buffering against
 * flushing, the fallback to standard error, escaping of control characters, printf compatibility
 * and the per-second limit on lines that repeat a format. Because there is one instance, each test
 * starts and shuts it down itself and sets the flags it relies on rather than assuming defaults.
 * runSteps drives the game loop on a simulated clock, so real step numbers reach the log without
 * waiting. LogFlood swaps in a test clock to place lines at chosen microseconds.
 */
#include "core/LogManager.h"
#include "TestSupport.h"
#include "core/Config.h"
#include "core/platform.h"
#include "graphics/DisplayManager.h"
#include "loop/GameManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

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
  // Reads the whole file on each call, so it shows what has reached disk at that moment.
  std::string text() const { return readFile(path); }

  TempDir dir;
  // Each initializer uses the member above it, so this declaration order is required.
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
  // The display must be started before run() so that every step can present its frame.
  tq::DisplayManager::getInstance().startUp();
  tq::GameManager &game_manager = tq::GameManager::getInstance();
  // Holds simulated microseconds. It advances only by what the loop asks to sleep, so thousands of
  // steps take no real time.
  long long now = 0;
  game_manager.setLoopTiming([&now] { return now; },
                             [&](std::chrono::microseconds slept) {
                               now += slept.count();
                               // The step count is read inside the sleep callback, while that step
                               // is still running.
                               int step = game_manager.getStepCount();
                               at_step(step);
                               // The callback that sees step steps-1 ends the loop:
                               // runSteps(12346, ...) stops after the callback for step 12345.
                               if (step + 1 == steps)
                                 game_manager.setGameOver(true);
                             });
  game_manager.run();
}

TEST_F(LogFile, LineCarriesTimeOfDayAndStepColumn) {
  ASSERT_EQ(log_manager.startUp(), 0);
  // The return value counts only the message: "Hello world 42" is 14 characters, with no prefix or
  // newline.
  EXPECT_EQ(log_manager.writeLog("Hello %s %d", "world", 42), 14);
  log_manager.shutDown();
  std::string line = text();
  // The line must at least outlast the "HH:MM:SS" time.
  ASSERT_GT(line.size(), 9u);
  EXPECT_EQ(line[2], ':');
  EXPECT_EQ(line[5], ':');
  // Only the shape of the time is checked, since the actual time of day varies.
  for (int i : {0, 1, 3, 4, 6, 7})
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[i]))) << line;
  // After the 8-character time comes a separating space, then the step right-aligned in four
  // columns ("   0"), then the message.
  EXPECT_EQ(line.substr(8), "    0 Hello world 42\n");
}

TEST_F(LogFile, PrefixesCanBeLeftOut) {
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.setLogTimeString(false);
  log_manager.writeLog("only step");
  log_manager.setLogStepCount(false);
  log_manager.writeLog("bare");
  log_manager.shutDown();
  // Without the time the line starts straight at the step column; with both prefixes off the
  // message stands alone.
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
  // Step 7 is padded to four columns, while 12345 needs five digits and is written in full, not
  // cut.
  EXPECT_EQ(text(), "   7 step\n12345 step\n");
}

TEST_F(LogFile, LevelledMessagesAboveTheThresholdAreDropped) {
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.setLogTimeString(false);
  EXPECT_EQ(log_manager.getLogLevel(), 0);
  // A dropped line returns 0. Level 1 is above the threshold of 0, while a level equal to the
  // threshold and a line with no level are written.
  EXPECT_EQ(log_manager.writeLog(1, "level one"), 0);
  EXPECT_EQ(log_manager.writeLog(0, "level zero"), 10);
  EXPECT_EQ(log_manager.writeLog("unconditional"), 13);
  log_manager.setLogLevel(5);
  EXPECT_EQ(log_manager.writeLog(5, "level five"), 10);
  // The threshold is inclusive: at 5, level five is written and level six is dropped.
  EXPECT_EQ(log_manager.writeLog(6, "level six"), 0);
  // The level lives on the shared instance, so it is put back to the 0 this test found.
  log_manager.setLogLevel(0);
  log_manager.shutDown();
  EXPECT_EQ(text(), "   0 level zero\n   0 unconditional\n   0 level five\n");
}

TEST_F(LogFile, StartUpTruncatesAnEarlierLog) {
  writeFile(path, "old content\n");
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.shutDown();
  // Starting up truncates the file rather than appending to it.
  EXPECT_EQ(text(), "");
}

TEST_F(LogFile, SecondStartUpWarnsIntoTheOpenFileWithoutReopening) {
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.setLogTimeString(false);
  log_manager.writeLog("first");
  // The second start returns -1 but leaves the log started. Its warning lands after "first" in the
  // same file, so the file was not truncated again.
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
  // Without flushing, the line is still in the buffer and the file is empty.
  EXPECT_EQ(text(), "");
  log_manager.setFlush(true);
  EXPECT_TRUE(log_manager.getFlush());
  log_manager.writeLog("flushed");
  // Once flushing is on, the next write pushes out the buffered line together with the new one.
  EXPECT_EQ(text(), "   0 buffered\n   0 flushed\n");
  log_manager.shutDown();
}

TEST_F(LogFile, LinesBeforeStartUpAndAfterShutDownGoToStandardError) {
  log_manager.setLogTimeString(false);
  CaptureStderr();
  // Before startUp there is no file, so the line goes to standard error with the same step prefix.
  log_manager.writeLog("before");
  EXPECT_EQ(GetCapturedStderr(), "   0 before\n");
  ASSERT_EQ(log_manager.startUp(), 0);
  CaptureStderr();
  log_manager.writeLog("during");
  log_manager.shutDown();
  log_manager.writeLog("after");
  EXPECT_EQ(GetCapturedStderr(), "   0 after\n");
  EXPECT_FALSE(log_manager.isStarted());
  // Only "during" reaches the file. After shutDown, lines return to standard error and the manager
  // reports not started.
  EXPECT_EQ(text(), "   0 during\n");
}

TEST_F(LogFile, ShutDownTwiceWarnsAtLevelOne) {
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.shutDown();
  log_manager.setLogTimeString(false);
  // The warning for a second shut-down is written at level 1, so the threshold is raised to let it
  // through.
  log_manager.setLogLevel(1);
  CaptureStderr();
  log_manager.shutDown();
  EXPECT_EQ(GetCapturedStderr(), "   0 Manager::shutDown(): Warning! LogManager not started.\n");
}

TEST(LogManager, IsOneInstanceNamedLogManager) {
  // Every call returns the same address.
  EXPECT_EQ(&tq::LogManager::getInstance(), &tq::LogManager::getInstance());
  EXPECT_EQ(tq::LogManager::getInstance().getType(), "LogManager");
  EXPECT_FALSE(tq::LogManager::getInstance().isStarted());
}

TEST(LogManager, UnopenableFileFailsWithOneWarningOnStandardError) {
  // Both a path inside a missing directory and an empty path fail to open.
  for (const char *bad_path : {"/nonexistent-tarquel-dir/tarquel.log", ""}) {
    SCOPED_TRACE(bad_path);
    ScopedEnv log_variable("TARQUEL_LOG", bad_path);
    tq::LogManager &log_manager = tq::LogManager::getInstance();
    log_manager.setLogTimeString(false);
    CaptureStderr();
    EXPECT_EQ(log_manager.startUp(), -1);
    // With no file open, the warning goes to standard error and quotes the path exactly as given.
    EXPECT_EQ(GetCapturedStderr(), std::string("   0 LogManager::startup(): Warning! Unable to "
                                               "open file '") +
                                       bad_path + "'.\n");
    EXPECT_FALSE(log_manager.isStarted());
  }
}

TEST(LogManager, WithoutTarquelLogUsesTheConfiguredFile) {
  TempDir dir;
  ScopedEnv log_variable("TARQUEL_LOG", "");
  // The variable is removed rather than left empty. The test above shows an empty value is taken
  // as a path, which would fail to open, so the configured file is used only when the variable is
  // absent.
  unsetenv("TARQUEL_LOG");
  tq::Config::getInstance().loadConfig("logfile:" + dir.file("configured.log") + ",");
  tq::LogManager &log_manager = tq::LogManager::getInstance();
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.writeLog("configured");
  log_manager.shutDown();
  // find() is used because the line carries time and step prefixes in front of the message.
  EXPECT_NE(readFile(dir.file("configured.log")).find("configured\n"), std::string::npos);
}

// Values are shown with their control characters escaped, so a value can neither forge a line
// nor cut one short; the format's own text, a leading tab say, stays as written.
TEST_F(LogFile, ControlCharactersFromValuesAreEscaped) {
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.setLogTimeString(false);
  log_manager.setLogStepCount(false);
  // 56 is the length after escaping: the newline becomes two characters, ESC becomes "\x1b" (four
  // characters), and a %c of '\0' becomes "\0" instead of ending the text.
  EXPECT_EQ(log_manager.writeLog("\tpeer said '%s' then %c%c", "hi\n12:00:00    3 forged\r\x1b\x7f",
                                 '\0', '!'),
            56);
  log_manager.shutDown();
  EXPECT_EQ(text(), "\tpeer said 'hi\\n12:00:00    3 forged\\r\\x1b\\x7f' then \\0!\n");
}

// Apart from the escapes, a message reads exactly as printf writes it.
template <typename... Values>
void expectLikePrintf(const std::string &path, const char *format, Values... values) {
  tq::LogManager &log_manager = tq::LogManager::getInstance();
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.setLogTimeString(false);
  log_manager.setLogStepCount(false);
  log_manager.writeLog(format, values...);
  log_manager.shutDown();
  // Room enough for every format below, so snprintf's reference text is not cut short.
  char expected[512];
  // The same format and values passed to the C library give the expected rendering.
  std::snprintf(expected, sizeof expected, format, values...);
  EXPECT_EQ(readFile(path), std::string(expected) + "\n") << format;
}

TEST_F(LogFile, ConversionsReadAsPrintfWritesThem) {
  // Each call restarts the log, which truncates the file, so readFile sees only that call's
  // message.
  expectLikePrintf(path, "%5d|%-5d|%+d|%i", 42, 42, 42, -7);
  expectLikePrintf(path, "%05.1f %e %g %.2f %a", 3.14159, 1e10, 0.0001, 2.5f, 1.0);
  expectLikePrintf(path, "%x %X %o %#x %u", 255u, 255u, 8u, 255u, 4000000000u);
  // %hhd converts 300 to signed char, giving 44 in both outputs.
  expectLikePrintf(path, "%zu %lld %lu %hhd %ld %jd", static_cast<size_t>(7), -5LL, 9UL, 300,
                   -9L, static_cast<intmax_t>(12));
  expectLikePrintf(path, "%*d|%-*d|%.*s|%*.*f", 6, 1, 4, 2, 3, "abcdef", 8, 2, 1.5);
  expectLikePrintf(path, "%c%c %% 100%% %s%s", 'o', 'k', "", "end");
  expectLikePrintf(path, "%p %10s %-10s|", static_cast<void *>(&log_manager), "right",
                   "left");
}

// A log on a simulated clock, to write floods at chosen times.
class LogFlood : public LogFile {
protected:
  void SetUp() override {
    // The clock must be installed before startUp. The lambda reads the member now, so flood() can
    // move the time between writes.
    log_manager.setTimeSource([this] { return now; });
    ASSERT_EQ(log_manager.startUp(), 0);
    log_manager.setLogTimeString(false);
    log_manager.setLogStepCount(false);
  }

  // Lines written after the test must not read its clock.
  void TearDown() override { log_manager.setTimeSource(tq::clockMicroseconds); }

  // Writes count lines of one format spread evenly over the second that begins at second.
  void flood(int second, int count) {
    for (int i = 0; i < count; i++) {
      now = second * 1000000LL + i * (1000000LL / count);
      log_manager.writeLog("flood line %d", i);
    }
  }

  int linesStartingWith(const std::string &start) const {
    std::istringstream log(text());
    int count = 0;
    for (std::string line; std::getline(log, line);)
      count += line.rfind(start, 0) == 0 ? 1 : 0;
    return count;
  }

  std::vector<std::string> leftOutReports() const {
    std::istringstream log(text());
    std::vector<std::string> reports;
    for (std::string line; std::getline(log, line);)
      if (line.rfind("LogManager::writeLog(): ", 0) == 0)
        reports.push_back(line.substr(24));
    return reports;
  }

  long long now = 0;
};

struct FloodCase {
  const char *name;
  // Lines of one format in each second, one second after another.
  std::vector<int> per_second;
  int written;
  // How many each report a second says were left out, in order (the last at shut-down).
  std::vector<int> left_out;
};

// Lets the test framework print a case by its name instead of raw bytes.
void PrintTo(const FloodCase &flood_case, std::ostream *p_out) {
  *p_out << flood_case.name;
}

class LogFloods : public LogFlood, public testing::WithParamInterface<FloodCase> {};

TEST_P(LogFloods, FirstLinesOfASecondAndThenACountOfThoseLeftOut) {
  const FloodCase &flood_case = GetParam();
  for (size_t second = 0; second < flood_case.per_second.size(); second++)
    flood(static_cast<int>(second), flood_case.per_second[second]);
  // Shut-down writes the last pending report of lines that were left out.
  log_manager.shutDown();
  EXPECT_EQ(linesStartingWith("flood line "), flood_case.written);
  std::vector<std::string> expected;
  for (int count : flood_case.left_out)
    expected.push_back(std::to_string(count) + " more lines of 'flood line %d' left out.");
  EXPECT_EQ(leftOutReports(), expected);
}

const int LIMIT = tq::LOG_REPEAT_LIMIT;

// Traced from the table: OneBurst writes LIMIT of 1000 lines and reports the rest at shut-down. In
// ThreeSecondsLong none of the lines in the second and third seconds is written, so each report
// counts all 1000. A quiet second lets the next 10 through. In FloodThatEases the 30 lines of the
// second second are still held back, and the third second's 30 are written.
INSTANTIATE_TEST_SUITE_P(
    Table, LogFloods,
    testing::Values(FloodCase{"AtTheLimitEverySecond", {LIMIT, LIMIT, LIMIT}, 3 * LIMIT, {}},
                    FloodCase{"OneBurst", {1000}, LIMIT, {1000 - LIMIT}},
                    FloodCase{"ThreeSecondsLong", {1000, 1000, 1000}, LIMIT,
                              {1000 - LIMIT, 1000, 1000}},
                    FloodCase{"BurstThenAQuietSecond", {1000, 0, 10}, LIMIT + 10, {1000 - LIMIT}},
                    FloodCase{"FloodThatEases", {1000, 30, 30}, LIMIT + 30, {1000 - LIMIT, 30}}),
    [](const testing::TestParamInfo<FloodCase> &info) { return std::string(info.param.name); });

TEST_F(LogFlood, OtherMessagesAndMeasurementsAreWrittenThroughAFlood) {
  for (int i = 0; i < 1000; i++) {
    // Steps of 100 microseconds keep all 1000 iterations within one tenth of a second, inside a
    // single second.
    now = i * 100;
    log_manager.writeLog("flood line %d", i);
    if (i % 100 == 0)
      log_manager.writeLog("other line %d", i);
    log_manager.writeMeasurement("measured %d", i);
  }
  log_manager.shutDown();
  // Only the flood format is capped at LIMIT. The other format, written once every 100 iterations,
  // keeps all 10 lines, and all 1000 measurements are written.
  EXPECT_EQ(linesStartingWith("flood line "), LIMIT);
  EXPECT_EQ(linesStartingWith("other line "), 10);
  EXPECT_EQ(linesStartingWith("measured "), 1000);
}

} // namespace
