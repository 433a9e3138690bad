// The demo in a real window: the title left alone for the configured seconds gives way to a game
// the autoplayer plays, with "DEMO" at the top of the screen; a key press brings the title back,
// and that key does not start a game of its own.
#include <string>

#include <gtest/gtest.h>

#include "ProgramTestSupport.h"
#include "TestSupport.h"

using namespace testing_support;

namespace {

const char *const GAME = TQ_BINARY_DIR "/dungeon";

const int WINDOW_WIDTH = 1024;
const int CELL_WIDTH = 13;
const int CELL_HEIGHT = 32;

bool titleShows(const Picture &picture) {
  return mass(picture, 255, 255, 0).count >= 2000;
}

bool heroShows(const Picture &picture) {
  return mass(picture, 0, 255, 0).count > 0;
}

// White letters in the middle of the screen's first three rows.
long signAtTopCentre(const Picture &picture) {
  return mass(picture, 255, 255, 255, WINDOW_WIDTH / 2 - 8 * CELL_WIDTH, 0,
              WINDOW_WIDTH / 2 + 8 * CELL_WIDTH, 3 * CELL_HEIGHT)
      .count;
}

// The game's configuration with the demo after `seconds`, written into `dir`.
std::string configWithDemoAfter(const TempDir &dir, int seconds) {
  std::string config = readFile(std::string(TQ_SOURCE_DIR) + "/tq-config.txt");
  const std::string usual = "demo_seconds:20,";
  size_t at = config.find(usual);
  if (at == std::string::npos) {
    return "";
  }
  config.replace(at, usual.size(), "demo_seconds:" + std::to_string(seconds) + ",");
  std::string file = dir.file("demo-config.txt");
  writeFile(file, config);
  return file;
}

} // namespace

TEST(Demo, StartsAfterIdleSecondsShowsDemoAndAKeyBringsBackTheTitle) {
  XSession session;
  ASSERT_EQ(session.problem(), "");
  ProgramWindow &x = session.x;
  TempDir dir;
  std::string config = configWithDemoAfter(dir, 3);
  ASSERT_FALSE(config.empty());
  ChildProgram game(GAME, {}, TQ_SOURCE_DIR, dir.file("game.log"), dir.file("stderr.txt"), config);
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(x.find("Dungeon", 30000)) << readFile(dir.file("stderr.txt"));
  const std::string window = x.id();
  ASSERT_TRUE(titleShows(screenshotWhen(dir, window, 20000, titleShows)));

  // No key: the demo game comes on its own, with its sign.
  auto demo_shows = [](const Picture &p) {
    return heroShows(p) && !titleShows(p) && signAtTopCentre(p) > 0;
  };
  Picture demo = screenshotWhen(dir, window, 30000, demo_shows);
  ASSERT_TRUE(heroShows(demo)) << "no demo game after the idle time";
  EXPECT_FALSE(titleShows(demo));
  EXPECT_GT(signAtTopCentre(demo), 0) << "no DEMO sign";

  ASSERT_EQ(run("xdotool windowfocus --sync " + window + " && xdotool key x"), 0);
  auto title_back = [](const Picture &p) { return titleShows(p) && !heroShows(p); };
  Picture back = screenshotWhen(dir, window, 10000, title_back);
  ASSERT_TRUE(title_back(back)) << "the title did not come back after a key press";
  EXPECT_EQ(signAtTopCentre(back), 0);
  // The key that ended the demo does not start a game: a second later the title still shows.
  pause(1000);
  EXPECT_TRUE(title_back(screenshot(dir, window)));

  x.close();
  EXPECT_EQ(game.waitForExit(30000), 0) << readFile(dir.file("stderr.txt"));
  std::string log = readFile(dir.file("game.log"));
  EXPECT_EQ(errorLines(log), std::vector<std::string>()) << log;
}
