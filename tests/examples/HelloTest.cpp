// The hello example in a real window: arrow keys fly the saucer, Space beeps and scores, Escape
// ends the run cleanly.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramTestSupport.h"
#include "TestSupport.h"

// Last: Xlib's macros (None, True, ...) clash with names in the headers above.
#include <X11/Xlib.h>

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

  // Taps quicker than a step move it too, a step each.
  ASSERT_EQ(run("for tap in 1 2 3 4; do xdotool key --delay 0 Right && sleep 0.15; done"), 0);
  pause(300);
  ColourMass tapped = saucer(dir, window);
  EXPECT_GT(tapped.mean_x - after.mean_x, 25) << "taps did not move the saucer";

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

namespace {

// Destroys a window as a desktop tool does that destroys windows instead of asking them to close.
void destroyWindow(const std::string &window_id) {
  ::Display *p_display = XOpenDisplay(nullptr);
  ASSERT_NE(p_display, nullptr);
  XDestroyWindow(p_display, std::stoul(window_id));
  XSync(p_display, False);
  XCloseDisplay(p_display);
}

} // namespace

// The window taken away under a running game: the game still ends in order, the error in its log
// and on standard error, the log complete down to the stop banner.
TEST(HelloExample, WindowTakenAwayEndsTheGameWithTheErrorAndACompleteLog) {
  struct Case {
    const char *name;
    std::function<void(const std::string &)> take_away;
    int status;
    const char *error;
  };
  const Case cases[] = {
      {"window destroyed by another client", destroyWindow, 0, "DisplayManager: X error '"},
      {"connection killed",
       [](const std::string &id) { ASSERT_EQ(run("xdotool windowkill " + id), 0); }, 1,
       "DisplayManager: Lost the connection to the X server: ending the game."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    XSession session;
    ASSERT_EQ(session.problem(), "");
    TempDir dir;
    ChildProgram hello(std::string(HELLO_DIR) + "/hello", {}, HELLO_DIR, dir.file("hello.log"),
                       dir.file("stderr.txt"));
    ASSERT_TRUE(hello.started());
    ASSERT_TRUE(session.x.find("Hello", 30000)) << readFile(dir.file("stderr.txt"));
    ASSERT_GT(saucer(dir, session.x).count, 0) << "the game is not running yet";

    c.take_away(session.x.id());
    EXPECT_EQ(hello.waitForExit(30000), c.status) << readFile(dir.file("stderr.txt"));
    const std::string errors = readFile(dir.file("stderr.txt"));
    EXPECT_EQ(errors.rfind(c.error, 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    const std::string log = readFile(dir.file("hello.log"));
    EXPECT_NE(log.find(c.error), std::string::npos) << log;
    const std::string banner = "** Game engine stopped **\n";
    ASSERT_GE(log.size(), banner.size()) << log;
    EXPECT_EQ(log.substr(log.size() - banner.size()), banner) << log;
  }
}
