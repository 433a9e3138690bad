// The hello example in a real window: arrow keys fly the saucer, Space beeps and scores, Escape
// ends the run cleanly.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramTestSupport.h"
#include "TestSupport.h"

using namespace testing_support;

namespace {

const char *const HELLO_DIR = TQ_BINARY_DIR "/examples/hello";
const unsigned char CYAN[] = {0, 255, 255};

ColourMass saucer(const TempDir &dir, const ProgramWindow &window) {
  ColourMass found;
  for (int waited = 0; waited < 10000 && found.count == 0; waited += 100) {
    pause(100);
    found = mass(screenshot(dir, window.id()), CYAN[0], CYAN[1], CYAN[2]);
  }
  return found;
}

} // namespace

TEST(HelloExample, ArrowsFlyTheSaucerSpaceScoresAndEscapeQuits) {
  XSession session;
  ASSERT_EQ(session.problem(), "");
  ProgramWindow &window = session.x;
  TempDir dir;
  ChildProgram hello(std::string(HELLO_DIR) + "/hello", {}, HELLO_DIR, dir.file("hello.log"),
                     dir.file("stderr.txt"));
  ASSERT_TRUE(hello.started());
  ASSERT_TRUE(window.find("Hello", 30000)) << readFile(dir.file("stderr.txt"));

  ColourMass before = saucer(dir, window);
  ASSERT_GT(before.count, 0) << "no saucer on screen";
  ASSERT_EQ(run("xdotool windowfocus --sync " + window.id() +
                " && xdotool keydown Left && sleep 0.5 && xdotool keyup Left"),
            0);
  pause(300);
  ColourMass after = saucer(dir, window);
  // A cell is 12.8 pixels wide; the saucer flies a cell a step.
  EXPECT_LT(after.mean_x - before.mean_x, -40) << "the saucer did not fly left";
  // A row is 32 pixels high; the two frames differ a little in where their pixels lie.
  EXPECT_NEAR(after.mean_y, before.mean_y, 8) << "the saucer left its row";

  ASSERT_EQ(run("xdotool key space && xdotool key space && sleep 0.5 && xdotool key Escape"), 0);
  EXPECT_EQ(hello.waitForExit(30000), 0) << readFile(dir.file("stderr.txt"));
  std::string log = readFile(dir.file("hello.log"));
  EXPECT_NE(log.find("Saucer: beep! Score 2"), std::string::npos) << log;
  EXPECT_NE(log.find("** Game engine stopped **"), std::string::npos) << log;
  EXPECT_EQ(errorLines(log), std::vector<std::string>()) << log;
}

TEST(HelloExample, RunsHeadlessForTheGivenStepsAndEndsWithZero) {
  TempDir dir;
  writeFile(dir.file("headless.txt"), "headless:true,\n");
  ScopedEnv config("TARQUEL_CONFIG", dir.file("headless.txt"));
  ChildProgram hello(std::string(HELLO_DIR) + "/hello", {"10"}, HELLO_DIR, dir.file("hello.log"),
                     dir.file("stderr.txt"));
  ASSERT_TRUE(hello.started());
  EXPECT_EQ(hello.waitForExit(30000), 0) << readFile(dir.file("stderr.txt"));
  std::string log = readFile(dir.file("hello.log"));
  EXPECT_NE(log.find("** Game engine stopped **"), std::string::npos) << log;
  EXPECT_EQ(errorLines(log), std::vector<std::string>()) << log;
}
