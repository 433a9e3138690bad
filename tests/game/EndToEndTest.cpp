// The real game executable in a real window: the title gives way to a room on a key press, the hero
// walks while an arrow key is held, the far walls come into view, the pause key holds the game, and
// closing the window ends the run cleanly.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool, Status) would break gtest's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "TestSupport.h"

using testing_support::readFile;
using testing_support::TempDir;

namespace {

const char *const GAME = TQ_BINARY_DIR "/dungeon";

void pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// A screenshot as 8-bit RGB pixels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  bool is(int x, int y, unsigned char r, unsigned char g, unsigned char b) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return rgb[i] == r && rgb[i + 1] == g && rgb[i + 2] == b;
  }
};

// Of the whole screen, or of the window of that id alone.
Picture screenshot(const TempDir &dir, const std::string &window = "root") {
  std::string file = dir.file("shot.ppm");
  std::string command = "import -window " + window + " -depth 8 ppm:" + file + " 2>/dev/null";
  Picture picture;
  if (std::system(command.c_str()) != 0) {
    return picture;
  }
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int max_value = 0;
  in >> magic >> picture.width >> picture.height >> max_value;
  in.get();
  if (magic != "P6" || max_value != 255) {
    return Picture();
  }
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  in.read(reinterpret_cast<char *>(picture.rgb.data()),
          static_cast<std::streamsize>(picture.rgb.size()));
  return picture;
}

// Pixels of exactly that colour, and their mean column and row.
struct ColourMass {
  long count = 0;
  double mean_x = 0;
  double mean_y = 0;
};

// Within the columns [left, right) and the rows [top, bottom) of the picture, or all of it.
ColourMass mass(const Picture &picture, unsigned char r, unsigned char g, unsigned char b,
                int left = 0, int top = 0, int right = -1, int bottom = -1) {
  ColourMass result;
  double sum_x = 0;
  double sum_y = 0;
  for (int y = top; y < (bottom < 0 ? picture.height : bottom); y++) {
    for (int x = left; x < (right < 0 ? picture.width : right); x++) {
      if (picture.is(x, y, r, g, b)) {
        result.count++;
        sum_x += x;
        sum_y += y;
      }
    }
  }
  result.mean_x = result.count ? sum_x / result.count : 0;
  result.mean_y = result.count ? sum_y / result.count : 0;
  return result;
}

// An X server of the test's own, so that no other test's windows take the keyboard focus.
class PrivateXServer {
public:
  PrivateXServer() {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
      return;
    }
    pid = fork();
    if (pid == 0) {
      close(pipe_fds[0]);
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      std::string fd = std::to_string(pipe_fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", static_cast<char *>(nullptr));
      _exit(127);
    }
    close(pipe_fds[1]);
    // The server writes its display number and a newline once it is ready.
    std::string number;
    char c;
    while (pid > 0 && read(pipe_fds[0], &c, 1) == 1 && c != '\n') {
      number += c;
    }
    close(pipe_fds[0]);
    if (!number.empty()) {
      display = ":" + number;
    }
  }

  ~PrivateXServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }

  std::string display;

private:
  pid_t pid = -1;
};

// The game's window on the X server, found by its title.
class GameWindow {
public:
  GameWindow() : display(XOpenDisplay(nullptr)) {}
  ~GameWindow() {
    if (display) {
      XCloseDisplay(display);
    }
  }

  bool connected() const { return display != nullptr; }

  bool find(const std::string &title, int timeout_ms) {
    for (int waited = 0; waited < timeout_ms; waited += 100) {
      window = search(DefaultRootWindow(display), title);
      if (window) {
        return true;
      }
      pause(100);
    }
    return false;
  }

  std::string id() const { return std::to_string(window); }

  // Asks the window to close, as a window manager does when its close button is clicked.
  void close() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
  }

private:
  Window search(Window parent, const std::string &title) {
    char *name = nullptr;
    if (XFetchName(display, parent, &name) && name) {
      bool found = title == name;
      XFree(name);
      if (found) {
        return parent;
      }
    }
    Window root_return, parent_return;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root_return, &parent_return, &children, &count)) {
      return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; i++) {
      found = search(children[i], title);
    }
    if (children) {
      XFree(children);
    }
    return found;
  }

  Display *display;
  Window window = 0;
};

// A private X server, set as the display for the test and the game it starts, and a connection to
// it in which to find the game's window.
struct XSession {
  PrivateXServer server;
  testing_support::ScopedEnv display{"DISPLAY", server.display};
  GameWindow x;

  // Why the session cannot be used, or empty when it can.
  std::string problem() const {
    if (server.display.empty()) {
      return "Xvfb did not start";
    }
    return x.connected() ? "" : "no X display";
  }
};

int run(const std::string &command) {
  return std::system(command.c_str());
}

// The game started from the repository root with its log in `log_file`; killed if the test
// leaves before it has ended.
class GameProcess {
public:
  // The game's own configuration file unless `config_file` names another.
  GameProcess(const std::string &log_file, const std::string &stderr_file,
              const std::string &config_file = "")
      : pid(fork()) {
    if (pid == 0) {
      if (chdir(TQ_SOURCE_DIR) != 0) {
        _exit(127);
      }
      setenv("TARQUEL_LOG", log_file.c_str(), 1);
      if (!config_file.empty()) {
        setenv("TARQUEL_CONFIG", config_file.c_str(), 1);
      }
      setenv("LD_PRELOAD", TQ_KEEP_LIBRARIES, 1);
      // The sanitizer runtime comes after the preloaded library, which is fine here. The leak
      // check at exit must not follow the thread-local storage of the graphics and audio drivers'
      // threads, which it cannot read safely once they are gone.
      std::string asan_options = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
      asan_options += ":verify_asan_link_order=0:intercept_tls_get_addr=0";
      setenv("ASAN_OPTIONS", asan_options.c_str(), 1);
      if (!freopen(stderr_file.c_str(), "w", stderr)) {
        _exit(127);
      }
      execl(GAME, GAME, static_cast<char *>(nullptr));
      _exit(127);
    }
  }

  ~GameProcess() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  bool started() const { return pid > 0; }

  // Waits for the game to end; its exit status, or -1 if it had to be killed.
  int waitForExit(int timeout_ms) {
    for (int waited = 0; waited < timeout_ms; waited += 100) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      pause(100);
    }
    return -1;
  }

private:
  pid_t pid;
};

std::vector<std::string> errorLines(const std::string &log) {
  std::vector<std::string> found;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("Error") != std::string::npos || line.find("error") != std::string::npos) {
      found.push_back(line);
    }
  }
  return found;
}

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

// The part of the window where the "Paused" notice stands: the middle three rows, ten cells wide.
ColourMass noticeIn(const Picture &picture) {
  return mass(picture, WHITE[0], WHITE[1], WHITE[2], WINDOW_WIDTH / 2 - 5 * CELL_WIDTH,
              WINDOW_HEIGHT / 2 - 2 * CELL_HEIGHT, WINDOW_WIDTH / 2 + 5 * CELL_WIDTH,
              WINDOW_HEIGHT / 2 + 2 * CELL_HEIGHT);
}

// Pixels of that colour in one cell of the window's last column.
long inLastColumn(const Picture &picture, const unsigned char colour[3], int row) {
  return mass(picture, colour[0], colour[1], colour[2], WINDOW_WIDTH - CELL_WIDTH,
              row * CELL_HEIGHT, WINDOW_WIDTH, (row + 1) * CELL_HEIGHT)
      .count;
}

// Takes screenshots until `done` holds for one; that one, or the last taken after `timeout_ms`.
template <typename Condition>
Picture screenshotWhen(const TempDir &dir, const std::string &window, int timeout_ms,
                       Condition done) {
  Picture picture = screenshot(dir, window);
  for (int waited = 0; waited < timeout_ms && !done(picture); waited += 200) {
    pause(200);
    picture = screenshot(dir, window);
  }
  return picture;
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
  testing_support::writeFile(file, config);
  return file;
}

// Its start room has two monsters, none of them in the way along the top wall, and a door in its
// right wall.
const int SEED_WITH_A_CLEAR_WAY_ALONG_THE_TOP = 57;

} // namespace

TEST(EndToEnd, KeyStartsTheGameArrowWalksTheHeroAndClosingEndsIt) {
  XSession session;
  ASSERT_EQ(session.problem(), "");
  GameWindow &x = session.x;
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
  GameWindow &x = session.x;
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
  ASSERT_GT(noticeIn(paused).count, 100) << "no \"Paused\" notice in the middle of the window";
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

TEST(EndToEnd, FailedStartStillEndsWithZero) {
  TempDir dir;
  GameProcess game(dir.file("missing-folder/game.log"), dir.file("stderr.txt"));
  ASSERT_TRUE(game.started());
  EXPECT_EQ(game.waitForExit(30000), 0);
  EXPECT_NE(readFile(dir.file("stderr.txt")).find("Error starting game manager!"),
            std::string::npos);
}
