// The pathfinding example in a real window: a click on a wall is refused, a click on a free cell
// sends the walker there along a path around the walls.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramTestSupport.h"
#include "TestSupport.h"

using namespace testing_support;

namespace {

const char *const PATHFINDING_DIR = TQ_BINARY_DIR "/examples/pathfinding";
const unsigned char YELLOW[] = {255, 255, 0};
// The window is 80 x 24 cells of 1024 x 768 pixels.
const double CELL_WIDTH = 12.8;
const double CELL_HEIGHT = 32;

// Clicks the middle of a cell of the window.
int clickCell(const ProgramWindow &window, int x, int y) {
  std::string px = std::to_string(static_cast<int>((x + 0.5) * CELL_WIDTH));
  std::string py = std::to_string(static_cast<int>((y + 0.5) * CELL_HEIGHT));
  return run("xdotool mousemove --window " + window.id() + " " + px + " " + py +
             " mousedown 1 sleep 0.1 mouseup 1");
}

// The cell the yellow walker is drawn in; (-1, -1) when it is not on screen.
std::pair<int, int> walkerCell(const TempDir &dir, const ProgramWindow &window) {
  ColourMass walker = mass(screenshot(dir, window.id()), YELLOW[0], YELLOW[1], YELLOW[2]);
  if (walker.count == 0)
    return {-1, -1};
  return {static_cast<int>(walker.mean_x / CELL_WIDTH),
          static_cast<int>(walker.mean_y / CELL_HEIGHT)};
}

} // namespace

TEST(PathfindingExample, TheWalkerReachesTheClickedCellAroundTheWalls) {
  XSession session;
  ASSERT_EQ(session.problem(), "");
  ProgramWindow &window = session.x;
  TempDir dir;
  ChildProgram game(std::string(PATHFINDING_DIR) + "/pathfinding", {}, PATHFINDING_DIR,
                    dir.file("pathfinding.log"), dir.file("stderr.txt"));
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(window.find("Pathfinding", 30000)) << readFile(dir.file("stderr.txt"));
  std::pair<int, int> start{-1, -1};
  for (int waited = 0; waited < 10000 && start.first < 0; waited += 100) {
    pause(100);
    start = walkerCell(dir, window);
  }
  ASSERT_EQ(start, std::make_pair(5, 5));

  ASSERT_EQ(run("xdotool windowfocus --sync " + window.id()), 0);
  ASSERT_EQ(clickCell(window, 20, 3), 0);
  pause(300);
  // Behind the first wall, which runs down from the top to row 16: the way goes round its foot.
  ASSERT_EQ(clickCell(window, 30, 2), 0);
  std::pair<int, int> at = start;
  for (int waited = 0; waited < 20000 && at != std::make_pair(30, 2); waited += 200) {
    pause(200);
    at = walkerCell(dir, window);
  }
  EXPECT_EQ(at, std::make_pair(30, 2)) << "the walker did not arrive";

  ASSERT_EQ(run("xdotool key Escape"), 0);
  EXPECT_EQ(game.waitForExit(30000), 0) << readFile(dir.file("stderr.txt"));
  std::string log = readFile(dir.file("pathfinding.log"));
  EXPECT_NE(log.find("Walker: (20, 3) is a wall"), std::string::npos) << log;
  EXPECT_NE(log.find("Walker: looking for a way to (30, 2)"), std::string::npos) << log;
  EXPECT_NE(log.find("Walker: arrived at (30, 2)"), std::string::npos) << log;
  // Without the wall 26 cells would do, straight and diagonal steps costing one cell each.
  size_t found = log.find("Walker: found a path of ");
  ASSERT_NE(found, std::string::npos) << log;
  EXPECT_GT(std::stoi(log.substr(found + 24)), 26) << log;
  EXPECT_EQ(errorLines(log), std::vector<std::string>()) << log;
}
