// Dungeon played in a real terminal (a tmux pane): what the pane shows against the cells the
// game queued, held keys against the window's, and a terminal given back as it was however the
// game ends.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramTestSupport.h"
#include "TerminalTestSupport.h"
#include "TestSupport.h"
#include "Title.h"
#include "WindowTestSupport.h"
#include "graphics/DisplayManager.h"
#include "loop/GameManager.h"
#include "resources.h"
#include "world/WorldManager.h"

using testing_support::ShownScreen;
using testing_support::TempDir;

namespace {

const int COLUMNS = 80;
const int ROWS = 24;
// The configured window: 1024 x 768 pixels for 80 x 24 cells.
const float CELL_WIDTH = 12.8f;
const float CELL_HEIGHT = 32.0f;
const char PROMPT[] = "prompt$ ";
const char ENDED[] = "game-ended-";

std::string output(const std::string &command) {
  std::string text;
  FILE *pipe = popen(command.c_str(), "r");
  if (!pipe)
    return text;
  char chunk[4096];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0)
    text.append(chunk, got);
  pclose(pipe);
  return text;
}

std::string quoted(const std::string &text) {
  std::string result = "'";
  for (char c : text)
    result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return result + "'";
}

// A tmux server of the test's own with one pane of a fixed size running a plain shell, which
// echoes through the terminal's own modes: a terminal left without echo shows what is typed no
// more.
class TmuxPane {
public:
  // Each pane has a tmux server of its own: a server being killed does not take the next pane.
  TmuxPane(int columns, int rows)
      : tmux("tmux -L tq-terminal-test-" + std::to_string(getpid()) + "-" +
             std::to_string(panes_made++) + " ") {
    output(tmux + "-f /dev/null new-session -d -x " + std::to_string(columns) + " -y " +
           std::to_string(rows) + " " + quoted("env PS1='" + std::string(PROMPT) + "' sh -i") +
           " 2>&1");
    output(tmux + "set-option -g default-terminal tmux-256color 2>&1");
    waitForText(PROMPT, 5000);
  }
  ~TmuxPane() { output(tmux + "kill-server 2>&1"); }
  static inline int panes_made = 0;
  TmuxPane(const TmuxPane &) = delete;
  TmuxPane &operator=(const TmuxPane &) = delete;

  void typeLine(const std::string &line) {
    output(tmux + "send-keys -l " + quoted(line) + " 2>&1");
    output(tmux + "send-keys Enter 2>&1");
  }
  void sendKeys(const std::string &keys) { output(tmux + "send-keys " + keys + " 2>&1"); }
  // A key sent `repeats` times, `gap_ms` apart, through one control-mode client: as steadily as a
  // terminal repeats a held key.
  void repeatKey(const std::string &key, int repeats, int gap_ms) {
    FILE *control = popen((tmux + "-C attach > /dev/null 2>&1").c_str(), "w");
    if (!control)
      return;
    const auto start = std::chrono::steady_clock::now();
    for (int repeat = 0; repeat < repeats; repeat++) {
      std::this_thread::sleep_until(start + std::chrono::milliseconds(repeat * gap_ms));
      std::fprintf(control, "send-keys %s\n", key.c_str());
      std::fflush(control);
    }
    pclose(control);
  }
  std::string text() { return output(tmux + "capture-pane -p -J 2>&1"); }
  std::string colouredText() { return output(tmux + "capture-pane -p -e 2>&1"); }
  // A tmux format of the pane, such as "#{alternate_on}".
  std::string format(const std::string &name) {
    std::string value = output(tmux + "display-message -p " + quoted(name) + " 2>&1");
    while (!value.empty() && value.back() == '\n')
      value.pop_back();
    return value;
  }

  bool waitForText(const std::string &wanted, int timeout_ms) {
    for (int waited = 0; waited < timeout_ms; waited += 100) {
      if (text().find(wanted) != std::string::npos)
        return true;
      testing_support::pause(100);
    }
    return false;
  }

private:
  std::string tmux;
};

// The terminal game in a pane, with a configuration of fixed seed, its log, its frame file and
// its process id in the test's folder.
class TerminalGame : public ::testing::Test {
protected:
  void SetUp() override {
    std::string config = testing_support::readFile(std::string(TQ_SOURCE_DIR) + "/tq-config.txt");
    testing_support::writeFile(dir.file("config.txt"), config + "random_seed:17,\n");
  }

  // The command line that starts the game, and prints its exit status after it.
  std::string gameCommand(const std::string &environment) const {
    return "cd " + std::string(TQ_SOURCE_DIR) + " && stty -g > " + dir.file("modes-before") +
           "; env TARQUEL_DISPLAY=terminal ALSOFT_DRIVERS=null TARQUEL_CONFIG=" +
           dir.file("config.txt") + " TARQUEL_LOG=" + dir.file("game.log") +
           " TQ_FRAME_FILE=" + dir.file("frame") + " TQ_PID_FILE=" + dir.file("pid") + " " +
           environment + " " + TQ_TERMINAL_DUNGEON + "; echo " + ENDED + "$?; stty -g > " +
           dir.file("modes-after");
  }

  pid_t gamePid() {
    for (int waited = 0; waited < 5000; waited += 50) {
      std::ifstream file(dir.file("pid"));
      pid_t pid = 0;
      if (file >> pid && pid > 0)
        return pid;
      testing_support::pause(50);
    }
    return -1;
  }

  // Ends the game at the end of a step and reads the cells of the frame it then shows.
  bool freeze(std::vector<tq::CharacterCell> &cells, std::vector<float> &hero) {
    std::vector<float> right;
    return freeze(cells, hero, right);
  }
  // The same, with the steps of the first and last Right, the steps it was held and the hero's
  // x when it first came.
  bool freeze(std::vector<tq::CharacterCell> &cells, std::vector<float> &hero,
              std::vector<float> &right) {
    if (kill(gamePid(), SIGUSR1) != 0)
      return false;
    for (int waited = 0; waited < 10000 && !std::filesystem::exists(dir.file("frame"));
         waited += 50)
      testing_support::pause(50);
    std::ifstream file(dir.file("frame"));
    std::string kind;
    while (file >> kind) {
      if (kind == "hero") {
        hero.assign(2, 0);
        file >> hero[0] >> hero[1];
      } else if (kind == "right") {
        right.assign(4, 0);
        file >> right[0] >> right[1] >> right[2] >> right[3];
      } else {
        tq::CharacterCell cell;
        int r, g, b;
        file >> cell.pixel.x >> cell.pixel.y >> cell.codepoint >> r >> g >> b;
        cell.color = sf::Color(r, g, b);
        cells.push_back(cell);
      }
    }
    // The frame is shown once the file is there; a moment more for tmux to take it in.
    testing_support::pause(300);
    return !cells.empty();
  }

  void release() { kill(gamePid(), SIGUSR2); }

  // The pane after the game: the exit line and a prompt, off the alternate screen, the cursor
  // shown, no mouse reporting, and the terminal's modes as they were before.
  void expectRestored(TmuxPane &pane) {
    ASSERT_TRUE(pane.waitForText(ENDED, 20000)) << pane.text();
    EXPECT_TRUE(pane.waitForText(std::string(ENDED), 1000));
    EXPECT_EQ(pane.format("#{alternate_on}"), "0");
    EXPECT_EQ(pane.format("#{cursor_flag}"), "1");
    EXPECT_EQ(pane.format("#{mouse_any_flag}"), "0");
    // The shell makes the file before it writes the line: wait for the line.
    for (int waited = 0; waited < 5000 && testing_support::readFile(dir.file("modes-after")).empty();
         waited += 50)
      testing_support::pause(50);
    EXPECT_EQ(testing_support::readFile(dir.file("modes-after")),
              testing_support::readFile(dir.file("modes-before")));
    // What is typed now shows: echo is back.
    pane.typeLine("echo typed-$((6*7))");
    EXPECT_TRUE(pane.waitForText("echo typed-$((6*7))", 3000)) << pane.text();
    EXPECT_TRUE(pane.waitForText("typed-42", 3000)) << pane.text();
  }

  static ShownScreen paneScreen(TmuxPane &pane) {
    ShownScreen screen(COLUMNS, ROWS);
    screen.write(pane.colouredText());
    return screen;
  }

  TempDir dir;
};

// The title's cells as the window draws them, from the same game in a real window.
std::vector<tq::CharacterCell> windowTitleCells(const TempDir &dir) {
  testing_support::writeFile(dir.file("window-config.txt"),
                             testing_support::fontEntry() + "\nframe_time:0,\n");
  testing_support::ScopedEnv config("TARQUEL_CONFIG", dir.file("window-config.txt"));
  testing_support::ScopedEnv log("TARQUEL_LOG", dir.file("window.log"));
  testing_support::ScopedEnv display("TARQUEL_DISPLAY", "window");
  const std::string previous_directory = std::filesystem::current_path();
  std::filesystem::current_path(TQ_SOURCE_DIR);
  std::vector<tq::CharacterCell> cells;
  if (tq::GameManager::getInstance().startUp() == 0 &&
      tq::DisplayManager::getInstance().getWindow()) {
    loadResources();
    new Title();
    tq::WorldManager::getInstance().draw();
    cells = tq::DisplayManager::getInstance().getQueuedCells();
  }
  tq::GameManager::getInstance().shutDown();
  std::filesystem::current_path(previous_directory);
  return cells;
}

TEST_F(TerminalGame, TitleShowsTheWindowsCellsAndTheTerminalComesBack) {
  const std::vector<tq::CharacterCell> window_cells = windowTitleCells(dir);
  ASSERT_GT(window_cells.size(), 500u);
  TmuxPane pane(COLUMNS, ROWS);
  pane.typeLine(gameCommand("COLORTERM=truecolor"));
  ASSERT_TRUE(pane.waitForText("Press any key", 20000)) << pane.text();

  std::vector<tq::CharacterCell> frame_cells;
  std::vector<float> hero;
  ASSERT_TRUE(freeze(frame_cells, hero));
  const ShownScreen shown = paneScreen(pane);
  const ShownScreen expected =
      testing_support::screenOfCells(window_cells, COLUMNS, ROWS, CELL_WIDTH, CELL_HEIGHT);
  EXPECT_EQ(shown.firstDifference(expected), "");
  EXPECT_EQ(shown.firstDifference(testing_support::screenOfCells(frame_cells, COLUMNS, ROWS,
                                                                 CELL_WIDTH, CELL_HEIGHT)),
            "");
  release();
  expectRestored(pane);
}

TEST_F(TerminalGame, RoomAfterKeysShowsItsCells) {
  TmuxPane pane(COLUMNS, ROWS);
  pane.typeLine(gameCommand("COLORTERM=truecolor"));
  ASSERT_TRUE(pane.waitForText("Press any key", 20000)) << pane.text();
  pane.sendKeys("Space");
  ASSERT_TRUE(pane.waitForText("Health", 10000)) << pane.text();
  pane.sendKeys("Down Down Down Left Left");
  testing_support::pause(1000);

  std::vector<tq::CharacterCell> frame_cells;
  std::vector<float> hero;
  ASSERT_TRUE(freeze(frame_cells, hero));
  ASSERT_EQ(hero.size(), 2u);
  const ShownScreen shown = paneScreen(pane);
  EXPECT_EQ(shown.firstDifference(testing_support::screenOfCells(frame_cells, COLUMNS, ROWS,
                                                                 CELL_WIDTH, CELL_HEIGHT)),
            "");
  release();
  expectRestored(pane);
}

TEST_F(TerminalGame, HeldRightMovesTheHeroAsFarAsHoldingItInTheWindow) {
  TmuxPane pane(COLUMNS, ROWS);
  pane.typeLine(gameCommand("COLORTERM=truecolor"));
  ASSERT_TRUE(pane.waitForText("Press any key", 20000)) << pane.text();
  pane.sendKeys("Space");
  ASSERT_TRUE(pane.waitForText("Health", 10000)) << pane.text();
  testing_support::pause(500);
  const int repeats = 30;
  // Thirty repeats, as a terminal sends them for a held key.
  pane.repeatKey("Right", repeats, 33);
  testing_support::pause(1000);

  std::vector<tq::CharacterCell> cells;
  std::vector<float> hero;
  std::vector<float> right;
  ASSERT_TRUE(freeze(cells, hero, right));
  ASSERT_EQ(right.size(), 4u);
  ASSERT_EQ(hero.size(), 2u);
  // The window holds the key from the step of its press to the step of its release, which comes
  // after the last repeat and before the next would have: half a repeat gap later on average.
  const float repeat_gap = (right[1] - right[0]) / (repeats - 1);
  const float window_steps = right[1] - right[0] + 1 + repeat_gap / 2;
  const float hero_speed = 0.5f;
  EXPECT_GT(window_steps, 20);
  EXPECT_NEAR(right[2] * hero_speed, window_steps * hero_speed, 1.0f)
      << "Right from step " << right[0] << " to " << right[1] << ", held " << right[2] << " steps";
  // Walls and monsters may stop the hero sooner, never later.
  EXPECT_GT(hero[0] - right[3], 1.0f);
  EXPECT_LE(hero[0] - right[3], right[2] * hero_speed);
  release();
  expectRestored(pane);
}

// How a terminal that the game cannot use ends the start: the message, and a terminal as before.
struct RefusedCase {
  const char *name;
  int columns;
  int rows;
  const char *environment;
  const char *message;
};

TEST_F(TerminalGame, UnusableTerminalsGiveAMessageAndAreLeftAsTheyWere) {
  const RefusedCase cases[] = {
      {"too small", 79, 24, "COLORTERM=truecolor",
       "the terminal is 79 x 24 characters and the game needs 80 x 24"},
      {"no colour", 80, 24, "TERM=vt100", "the terminal 'vt100' shows no colours"},
      {"no cursor placement", 80, 24, "TERM=dumb",
       "the terminal 'dumb' cannot place characters on the screen"},
  };
  for (const RefusedCase &refused : cases) {
    SCOPED_TRACE(refused.name);
    std::filesystem::remove(dir.file("modes-after"));
    TmuxPane pane(refused.columns, refused.rows);
    pane.typeLine(gameCommand(refused.environment));
    EXPECT_TRUE(pane.waitForText(refused.message, 20000)) << pane.text();
    expectRestored(pane);
  }
}

struct SignalCase {
  const char *name;
  const char *environment;
  int signal_number;
  const char *message;
};

TEST_F(TerminalGame, KilledOrCrashedGamesGiveTheTerminalBack) {
  const SignalCase cases[] = {
      {"SIGTERM", "", SIGTERM, "the game stopped on SIGTERM; the terminal is restored."},
      {"SIGSEGV", "TQ_CRASH_STEP=60", 0,
       "the game stopped on SIGSEGV, a bad memory access; the terminal is restored."},
  };
  for (const SignalCase &ending : cases) {
    SCOPED_TRACE(ending.name);
    std::filesystem::remove(dir.file("modes-after"));
    std::filesystem::remove(dir.file("pid"));
    TmuxPane pane(COLUMNS, ROWS);
    pane.typeLine(gameCommand(std::string("COLORTERM=truecolor ") + ending.environment));
    ASSERT_TRUE(pane.waitForText("Press any key", 20000)) << pane.text();
    EXPECT_EQ(pane.format("#{alternate_on}"), "1");
    if (ending.signal_number != 0)
      kill(gamePid(), ending.signal_number);
    EXPECT_TRUE(pane.waitForText(ending.message, 20000)) << pane.text();
    expectRestored(pane);
  }
}

} // namespace
