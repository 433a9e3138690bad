// The real game executable in a real window: the title gives way to a room on a key press, the hero
// walks while an arrow key is held, the far walls come into view, the pause key holds the game, and
// closing the window ends the run cleanly.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramTestSupport.h"
#include "TestSupport.h"
#include "resources.h"

using namespace testing_support;

namespace {

const char *const GAME = TQ_BINARY_DIR "/dungeon";

// The game started from the repository root, with its own configuration file unless
// `config_file` names another.
class GameProcess : public ChildProgram {
public:
  GameProcess(const std::string &log_file, const std::string &stderr_file,
              const std::string &config_file = "")
      : ChildProgram(GAME, {}, TQ_SOURCE_DIR, log_file, stderr_file, config_file) {}
};

const unsigned char YELLOW[] = {255, 255, 0};
const unsigned char GREEN[] = {0, 255, 0};
const unsigned char BLUE[] = {0, 0, 255};
const unsigned char CYAN[] = {0, 255, 255};
const unsigned char WHITE[] = {255, 255, 255};

// The game's window: 80 x 24 cells of 12.8 x 32 pixels.
const int WINDOW_WIDTH = 1024;
const int WINDOW_HEIGHT = 768;
const int CELL_WIDTH = 13;
const int CELL_HEIGHT = 32;

ColourMass heroIn(const Picture &picture) {
  return mass(picture, GREEN[0], GREEN[1], GREEN[2], 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
}

// The part of the window where the "Paused" notice stands while the hero is in the upper half:
// the three rows around the row three quarters down, ten cells wide.
ColourMass noticeIn(const Picture &picture) {
  const int row = 18;
  return mass(picture, WHITE[0], WHITE[1], WHITE[2], WINDOW_WIDTH / 2 - 5 * CELL_WIDTH,
              (row - 1) * CELL_HEIGHT, WINDOW_WIDTH / 2 + 5 * CELL_WIDTH, (row + 2) * CELL_HEIGHT);
}

// Pixels of that colour in one cell of the window's last column.
long inLastColumn(const Picture &picture, const unsigned char colour[3], int row) {
  return mass(picture, colour[0], colour[1], colour[2], WINDOW_WIDTH - CELL_WIDTH,
              row * CELL_HEIGHT, WINDOW_WIDTH, (row + 1) * CELL_HEIGHT)
      .count;
}

// The game's configuration with a fixed random seed, written into `dir`.
std::string configWithSeed(const TempDir &dir, int seed) {
  std::string config = readFile(std::string(TQ_SOURCE_DIR) + "/tq-config.txt");
  const std::string clock_seed = "random_seed:0,";
  size_t at = config.find(clock_seed);
  if (at == std::string::npos) {
    return "";
  }
  config.replace(at, clock_seed.size(), "random_seed:" + std::to_string(seed) + ",");
  std::string file = dir.file("seeded-config.txt");
  writeFile(file, config);
  return file;
}

// Its start room has two monsters, none of them in the way along the top wall, and a door in its
// right wall.
const int SEED_WITH_A_CLEAR_WAY_ALONG_THE_TOP = 57;

} // namespace

TEST(EndToEnd, KeyStartsTheGameArrowWalksTheHeroAndClosingEndsIt) {
  XSession session;
  ASSERT_EQ(session.problem(), "");
  ProgramWindow &x = session.x;
  TempDir dir;
  GameProcess game(dir.file("game.log"), dir.file("stderr.txt"));
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(x.find("Dungeon", 30000)) << readFile(dir.file("stderr.txt"));

  // The title: a large yellow picture.
  Picture title;
  for (int waited = 0; waited < 20000 && mass(title, YELLOW[0], YELLOW[1], YELLOW[2]).count < 2000;
       waited += 250) {
    pause(250);
    title = screenshot(dir);
  }
  long title_yellow = mass(title, YELLOW[0], YELLOW[1], YELLOW[2]).count;
  ASSERT_GE(title_yellow, 2000) << "the title picture did not show";

  ASSERT_EQ(run("xdotool windowfocus --sync " + x.id() + " && xdotool key space"), 0);
  Picture room;
  for (int waited = 0; waited < 10000 && mass(room, GREEN[0], GREEN[1], GREEN[2]).count == 0;
       waited += 250) {
    pause(250);
    room = screenshot(dir);
  }
  ColourMass hero_before = mass(room, GREEN[0], GREEN[1], GREEN[2]);
  ASSERT_GT(hero_before.count, 0) << "no hero on screen after the key press";
  EXPECT_LT(mass(room, YELLOW[0], YELLOW[1], YELLOW[2]).count, title_yellow / 3)
      << "the title is still on screen";

  // Short enough not to reach the monsters, which stand at least 25 cells to the right.
  ASSERT_EQ(run("xdotool keydown Right && sleep 1 && xdotool keyup Right"), 0);
  // A hero that has been hurt flashes red on every other step.
  ColourMass hero_after;
  for (int waited = 0; waited < 5000 && hero_after.count == 0; waited += 100) {
    pause(100);
    hero_after = mass(screenshot(dir), GREEN[0], GREEN[1], GREEN[2]);
  }
  ASSERT_GT(hero_after.count, 0);
  // A cell is 12.8 pixels wide in the game's window; the hero walks half a cell a step.
  EXPECT_GT(hero_after.mean_x - hero_before.mean_x, 40) << "the hero did not walk right";

  x.close();
  EXPECT_EQ(game.waitForExit(30000), 0) << readFile(dir.file("stderr.txt"));
  std::string log = readFile(dir.file("game.log"));
  EXPECT_NE(log.find("** Game engine stopped **"), std::string::npos) << log;
  EXPECT_EQ(errorLines(log), std::vector<std::string>()) << log;
}

// The hero walks up to the top wall and along it to the right wall: that wall and its door are
// drawn in the window's last column. Then P pauses (nothing on screen changes, held keys included)
// and Escape resumes.
TEST(EndToEnd, RightWallShowsAtTheWindowsEdgeAndPOrEscapePausesAndResumes) {
  XSession session;
  ASSERT_EQ(session.problem(), "");
  ProgramWindow &x = session.x;
  TempDir dir;
  std::string config = configWithSeed(dir, SEED_WITH_A_CLEAR_WAY_ALONG_THE_TOP);
  ASSERT_FALSE(config.empty());
  GameProcess game(dir.file("game.log"), dir.file("stderr.txt"), config);
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(x.find("Dungeon", 30000)) << readFile(dir.file("stderr.txt"));
  const std::string window = x.id();
  screenshotWhen(dir, window, 20000, [](const Picture &p) {
    return mass(p, YELLOW[0], YELLOW[1], YELLOW[2]).count >= 2000;
  });
  ASSERT_EQ(run("xdotool windowfocus --sync " + x.id() + " && xdotool key space"), 0);
  auto hero_shows = [](const Picture &p) { return heroIn(p).count > 0; };
  ASSERT_TRUE(hero_shows(screenshotWhen(dir, window, 10000, hero_shows)))
      << "no hero on screen after the key press";

  // Up against the top wall, in the window's first rows.
  ASSERT_EQ(run("xdotool keydown Up"), 0);
  auto near_top = [](const Picture &p) {
    ColourMass hero = heroIn(p);
    return hero.count > 0 && hero.mean_y < 4 * CELL_HEIGHT;
  };
  ASSERT_TRUE(near_top(screenshotWhen(dir, window, 15000, near_top))) << "the hero did not go up";
  pause(1000);
  ASSERT_EQ(run("xdotool keyup Up"), 0);

  // Then right until it stands against the right wall, in the last cells of the window.
  ASSERT_EQ(run("xdotool keydown Right"), 0);
  Picture against_wall = screenshotWhen(dir, window, 20000, [](const Picture &p) {
    return heroIn(p).mean_x > WINDOW_WIDTH - 5 * CELL_WIDTH;
  });
  pause(500);
  against_wall = screenshot(dir, window);
  ASSERT_EQ(run("xdotool keyup Right"), 0);
  ColourMass hero = heroIn(against_wall);
  ASSERT_GT(hero.mean_x, WINDOW_WIDTH - 5 * CELL_WIDTH) << "the hero did not reach the right wall";
  // The wall fills the window's last column from top to bottom: blocks, then its door pieces.
  int blocks = 0, doors = 0;
  for (int row = 0; row < WINDOW_HEIGHT / CELL_HEIGHT; row++) {
    bool block = inLastColumn(against_wall, BLUE, row) > 0;
    bool door = inLastColumn(against_wall, CYAN, row) > 0;
    EXPECT_TRUE(block || door) << "no wall in row " << row << " of the window's right edge";
    blocks += block ? 1 : 0;
    doors += door ? 1 : 0;
  }
  EXPECT_GT(blocks, 0);
  EXPECT_GT(doors, 0);
  EXPECT_EQ(noticeIn(against_wall).count, 0);

  ASSERT_EQ(run("xdotool key p"), 0);
  Picture paused =
      screenshotWhen(dir, window, 5000, [](const Picture &p) { return noticeIn(p).count > 100; });
  ASSERT_GT(noticeIn(paused).count, 100) << "no \"Paused\" notice below the hero";
  ASSERT_EQ(run("xdotool keydown Left && sleep 1 && xdotool keyup Left"), 0);
  Picture still_paused = screenshot(dir, window);
  EXPECT_TRUE(still_paused.rgb == paused.rgb) << "something moved while the game was paused";

  ASSERT_EQ(run("xdotool key Escape"), 0);
  Picture resumed =
      screenshotWhen(dir, window, 5000, [](const Picture &p) { return noticeIn(p).count == 0; });
  EXPECT_EQ(noticeIn(resumed).count, 0) << "the notice stayed after resuming";
  ASSERT_EQ(run("xdotool keydown Left && sleep 1 && xdotool keyup Left"), 0);
  ColourMass hero_after = heroIn(screenshotWhen(dir, window, 5000, hero_shows));
  EXPECT_LT(hero_after.mean_x, hero.mean_x - 40) << "the hero did not walk left after resuming";

  x.close();
  EXPECT_EQ(game.waitForExit(30000), 0) << readFile(dir.file("stderr.txt"));
  std::string log = readFile(dir.file("game.log"));
  EXPECT_EQ(errorLines(log), std::vector<std::string>()) << log;
}

// Q quits from the title, before any game has started, as closing the window does.
TEST(EndToEnd, QOnTheTitleQuits) {
  XSession session;
  ASSERT_EQ(session.problem(), "");
  ProgramWindow &x = session.x;
  TempDir dir;
  GameProcess game(dir.file("game.log"), dir.file("stderr.txt"));
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(x.find("Dungeon", 30000)) << readFile(dir.file("stderr.txt"));
  screenshotWhen(dir, x.id(), 20000, [](const Picture &p) {
    return mass(p, YELLOW[0], YELLOW[1], YELLOW[2]).count >= 2000;
  });
  ASSERT_EQ(run("xdotool windowfocus --sync " + x.id() + " && xdotool key q"), 0);
  EXPECT_EQ(game.waitForExit(30000), 0) << readFile(dir.file("stderr.txt"));
  std::string log = readFile(dir.file("game.log"));
  EXPECT_NE(log.find("** Game engine stopped **"), std::string::npos) << log;
  EXPECT_EQ(log.find("The RNG Gave us"), std::string::npos) << "Q started a game";
  EXPECT_EQ(errorLines(log), std::vector<std::string>()) << log;
}

TEST(EndToEnd, FailedStartStillEndsWithZero) {
  TempDir dir;
  GameProcess game(dir.file("missing-folder/game.log"), dir.file("stderr.txt"));
  ASSERT_TRUE(game.started());
  EXPECT_EQ(game.waitForExit(30000), 0);
  EXPECT_NE(readFile(dir.file("stderr.txt")).find("Error starting game manager!"),
            std::string::npos);
}

// Started away from its data, the game does not run invisible: each missing resource is logged
// once under its label, one line on standard error says why it stops, and it ends with 1.
TEST(EndToEnd, MissingDataStopsTheGameWithOneLinePerLabel) {
  TempDir dir;
  writeFile(dir.file("headless.txt"), "headless:true,\n");
  ChildProgram game(GAME, {}, dir.path(), dir.file("game.log"), dir.file("stderr.txt"),
                    dir.file("headless.txt"));
  ASSERT_TRUE(game.started());
  EXPECT_EQ(game.waitForExit(30000), 1);
  // Every sprite and sound, and the music.
  const size_t missing = spriteLabels().size() + soundLabels().size() + 1;
  EXPECT_EQ(readFile(dir.file("stderr.txt")),
            "Dungeon: " + std::to_string(missing) +
                " of the game's sprites, sounds and music did not load (see the log); run it "
                "from the folder that holds sprites/ and sounds/.\n");
  const std::string log = readFile(dir.file("game.log"));
  for (const char *label : {"hero", "block", "door", "you-win"}) {
    const std::string line = std::string("Sprite '") + label + "' not loaded.";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << line;
  }
  EXPECT_EQ(log.find("not found"), std::string::npos) << log;
  EXPECT_NE(log.find("** Game engine stopped **"), std::string::npos) << log;
}

// A machine without a sound device: the game plays on in silence, prints nothing on the terminal,
// and its log says once that sound is off.
TEST(EndToEnd, WithoutASoundDeviceTheGamePlaysSilentlyAndPrintsNothing) {
  XSession session;
  ASSERT_EQ(session.problem(), "");
  ProgramWindow &x = session.x;
  testing_support::ScopedEnv no_device("ALSOFT_DRIVERS", "no-such-driver");
  TempDir dir;
  GameProcess game(dir.file("game.log"), dir.file("stderr.txt"));
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(x.find("Dungeon", 30000)) << readFile(dir.file("stderr.txt"));
  // Starting the game plays its music.
  pause(2000);
  ASSERT_EQ(run("xdotool windowfocus --sync " + x.id() + " && xdotool key space"), 0);
  pause(2000);
  x.close();
  EXPECT_EQ(game.waitForExit(30000), 0);
  EXPECT_EQ(readFile(dir.file("stderr.txt")), "");
  const std::string log = readFile(dir.file("game.log"));
  const std::string notice = "no audio device: sound off\n";
  ASSERT_NE(log.find(notice), std::string::npos) << log;
  EXPECT_EQ(log.find(notice, log.find(notice) + 1), std::string::npos) << log;
  EXPECT_NE(log.find("** Game engine stopped **"), std::string::npos) << log;
}
