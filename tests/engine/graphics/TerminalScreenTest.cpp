// The terminal screen on a real pseudo-terminal: what the terminal shows after each frame against
// the frame's cells, the bytes a frame costs, the view's place, the colours by depth, terminals
// refused, and the terminal given back.
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <random>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "LoggedTest.h"
#include "TerminalTestSupport.h"
#include "TestSupport.h"
#include "core/Config.h"
#include "core/LogManager.h"
#include "core/platform.h"
#include "graphics/DisplayManager.h"
#include "graphics/TerminalScreen.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::ShownScreen;

// A pseudo-terminal of a given size: the screen draws on its terminal side, the test reads the
// other.
class PseudoTerminal {
public:
  // The window size is set on creation so the screen sees these columns and rows. On failure path
  // stays empty and both descriptors stay -1.
  PseudoTerminal(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    char name[256] = {};
    if (openpty(&controller, &terminal, name, nullptr, &size) == 0) {
      path = name;
      // Non-blocking reads let read() return once the output is drained instead of waiting for
      // more.
      fcntl(controller, F_SETFL, fcntl(controller, F_GETFL) | O_NONBLOCK);
    }
  }
  // Only descriptors openpty actually returned are closed.
  ~PseudoTerminal() {
    if (controller >= 0)
      close(controller);
    if (terminal >= 0)
      close(terminal);
  }
  // Copying is removed so two objects never close the same descriptors.
  PseudoTerminal(const PseudoTerminal &) = delete;
  PseudoTerminal &operator=(const PseudoTerminal &) = delete;

  // Everything written to the terminal since the last call.
  std::string read() {
    std::string bytes;
    char chunk[65536];
    ssize_t got;
    // The loop stops when read returns 0 or -1, which on this non-blocking side means nothing is
    // left.
    while ((got = ::read(controller, chunk, sizeof chunk)) > 0)
      bytes.append(chunk, static_cast<size_t>(got));
    return bytes;
  }
  // Reads the modes of the terminal side, the side the screen opens and changes.
  termios modes() const {
    termios now{};
    tcgetattr(terminal, &now);
    return now;
  }

  std::string path;
  int controller = -1;
  int terminal = -1;
};

// Only the four flag words are compared, not the control characters or speeds.
bool sameModes(const termios &a, const termios &b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag;
}

// The display manager started headless for the cell geometry of an 80 x 24 view of 1024 x 768
// pixels (12.8 x 32 a cell), and a terminal type with colour.
class TerminalScreenTest : public testing_support::LoggedTest {
protected:
  // The headless flag must be loaded before the display starts so no window is made.
  void SetUp() override {
    tq::Config::getInstance().loadConfig("headless:true,");
    ASSERT_EQ(tq::LogManager::getInstance().startUp(), 0);
    tq::LogManager::getInstance().setFlush(true);
    ASSERT_EQ(tq::DisplayManager::getInstance().startUp(), 0);
  }
  void TearDown() override {
    tq::DisplayManager::getInstance().shutDown();
    tq::LogManager::getInstance().shutDown();
  }

  // Turns a column and row into the top-left pixel of that cell, e.g. (10, 5) gives (128, 160).
  static tq::CharacterCell cell(int column, int row, char character, sf::Color color) {
    return tq::CharacterCell{sf::Vector2f(column * 12.8f, row * 32.0f),
                             static_cast<sf::Uint32>(character), color};
  }

  // These members give every test a colour terminal type; cases override them with their own
  // ScopedEnv for a narrower scope.
  ScopedEnv term{"TERM", "xterm-256color"};
  ScopedEnv colorterm{"COLORTERM", "truecolor"};
};

// A fixed seed of 7 makes the 200 frames repeatable. After each frame the bytes written are
// replayed on an emulated 80 x 24 screen, which must match the screen built from that frame's
// cells.
TEST_F(TerminalScreenTest, EveryFrameShowsItsCellsWhileOnlyChangesAreWritten) {
  PseudoTerminal pty(80, 24);
  tq::TerminalScreen screen(pty.path);
  ASSERT_EQ(screen.open(), 0);
  ShownScreen shown(80, 24);
  std::mt19937 random(7);
  const sf::Color colors[] = {sf::Color::Red, sf::Color::Yellow, sf::Color(10, 200, 30),
                              sf::Color::White};
  std::vector<tq::CharacterCell> cells;
  for (int frame = 0; frame < 200; frame++) {
    SCOPED_TRACE(frame);
    // Most of the last frame stays; some cells move, change or go, and some land between cells.
    std::vector<tq::CharacterCell> next;
    // About nine in ten cells carry over to the next frame.
    for (const tq::CharacterCell &kept : cells)
      if (random() % 10 != 0)
        next.push_back(kept);
    for (int added = static_cast<int>(random() % 30); added > 0; added--) {
      // Column -1..80 and row -1..24 put some cells just outside the 80 x 24 view; the characters
      // span the 95 printable ASCII codes from space.
      tq::CharacterCell added_cell =
          cell(static_cast<int>(random() % 82) - 1, static_cast<int>(random() % 26) - 1,
               static_cast<char>(' ' + random() % 95), colors[random() % 4]);
      // 6.4 is half the 12.8-pixel cell width, so shifts of 0, 6.4 or 12.8 place cells on a
      // column, between two, or one column over.
      added_cell.pixel.x += static_cast<float>(random() % 3) * 6.4f;
      next.push_back(added_cell);
    }
    cells = next;
    for (const tq::CharacterCell &queued : cells)
      screen.drawCell(queued);
    ASSERT_EQ(screen.present(), 0);
    shown.write(pty.read());
    // Stopping at the first differing frame, with the trace naming it, keeps one early error from
    // flooding the output.
    const std::string difference =
        shown.firstDifference(testing_support::screenOfCells(cells, 80, 24, 12.8f, 32.0f));
    ASSERT_EQ(difference, "");
  }
  screen.close();
}

TEST_F(TerminalScreenTest, StillFrameWritesNothingAndOneMovedCellAFewBytes) {
  PseudoTerminal pty(80, 24);
  tq::TerminalScreen screen(pty.path);
  ASSERT_EQ(screen.open(), 0);
  std::vector<tq::CharacterCell> cells;
  // Every other row of all 80 columns gives 960 cells, which is why the first frame must cost more
  // than 80 × 12 bytes.
  for (int column = 0; column < 80; column++)
    for (int row = 0; row < 24; row += 2)
      cells.push_back(cell(column, row, static_cast<char>('a' + (column + row) % 26),
                           row % 4 ? sf::Color::Green : sf::Color::Cyan));
  // Each call returns the bytes this one frame added to the counter and drains the pseudo-terminal
  // so its output does not pile up.
  auto show = [&](const std::vector<tq::CharacterCell> &frame) {
    const long long before = screen.getBytesWritten();
    for (const tq::CharacterCell &queued : frame)
      screen.drawCell(queued);
    screen.present();
    pty.read();
    return screen.getBytesWritten() - before;
  };
  const long long first = show(cells);
  EXPECT_GT(first, 80 * 12);
  EXPECT_EQ(show(cells), 0);
  cells.push_back(cell(40, 11, '@', sf::Color::Yellow));
  // The cursor's move, the colour and the character.
  EXPECT_LE(show(cells), 40);
  EXPECT_EQ(show(cells), 0);
  screen.close();
}

TEST_F(TerminalScreenTest, ViewIsCentredInALargerTerminal) {
  // The view is 80 x 24, so 101 x 31 leaves left (101 - 80) / 2 = 10 and top (31 - 24) / 2 = 3
  // after integer division.
  PseudoTerminal pty(101, 31);
  tq::TerminalScreen screen(pty.path);
  ASSERT_EQ(screen.open(), 0);
  EXPECT_EQ(screen.getLeft(), 10);
  EXPECT_EQ(screen.getTop(), 3);
  const std::vector<tq::CharacterCell> cells = {cell(0, 0, 'A', sf::Color::Red),
                                                cell(79, 23, 'Z', sf::Color::Blue)};
  for (const tq::CharacterCell &queued : cells)
    screen.drawCell(queued);
  screen.present();
  ShownScreen shown(101, 31);
  shown.write(pty.read());
  EXPECT_EQ(shown.firstDifference(
                testing_support::screenOfCells(cells, 80, 24, 12.8f, 32.0f, 10, 3)),
            "");
  screen.close();
}

// The three cases step down from full-colour through 256-colour to a basic terminal. Each expects
// its own foreground red and background black sequence directly before the character.
TEST_F(TerminalScreenTest, ColoursFollowWhatTheTerminalOffers) {
  struct Case {
    const char *term;
    const char *colorterm;
    const char *red_on_black;
  };
  const Case cases[] = {
      {"xterm-256color", "truecolor", "\x1b[38;2;255;0;0;48;2;0;0;0m"},
      {"xterm-256color", "", "\x1b[38;5;196;48;5;16m"},
      {"xterm", "", "\x1b[31;40m"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + c.colorterm);
    ScopedEnv case_term("TERM", c.term);
    ScopedEnv case_colorterm("COLORTERM", c.colorterm);
    PseudoTerminal pty(80, 24);
    tq::TerminalScreen screen(pty.path);
    ASSERT_EQ(screen.open(), 0);
    screen.drawCell(cell(5, 5, 'r', sf::Color::Red));
    screen.present();
    EXPECT_NE(pty.read().find(std::string(c.red_on_black) + "r"), std::string::npos);
    screen.close();
  }
}

// Each case fails open with -1, prints the message on standard error and logs it. It leaves the
// terminal modes as they were and writes nothing. present afterwards also returns -1.
TEST_F(TerminalScreenTest, TerminalsItCannotUseAreRefusedWithAMessageAndLeftAlone) {
  struct Case {
    const char *name;
    int columns;
    int rows;
    const char *term;
    const char *colorterm;
    const char *message;
  };
  const Case cases[] = {
      {"too narrow", 79, 24, "xterm-256color", "truecolor",
       "the terminal is 79 x 24 characters and the game needs 80 x 24; make it larger and start "
       "again"},
      {"too low", 120, 23, "xterm-256color", "truecolor",
       "the terminal is 120 x 23 characters and the game needs 80 x 24; make it larger and start "
       "again"},
      {"no colour", 80, 24, "vt100", "", "the terminal 'vt100' shows no colours"},
      {"no cursor placement", 80, 24, "dumb", "truecolor",
       "the terminal 'dumb' cannot place characters on the screen"},
      {"unknown type", 80, 24, "no-such-terminal", "",
       "the terminal type 'no-such-terminal' is not in the terminal database"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv case_term("TERM", c.term);
    ScopedEnv case_colorterm("COLORTERM", c.colorterm);
    PseudoTerminal pty(c.columns, c.rows);
    // Taken before open so the modes after a refused open can be compared against them.
    const termios before = pty.modes();
    tq::TerminalScreen screen(pty.path);
    int result = 0;
    // The stderr capture runs open inside the lambda and returns what it wrote there.
    const std::string said = tq::captureStandardError([&] { result = screen.open(); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(said, "Tarquel cannot draw in this terminal: " + std::string(c.message) + ".\n");
    EXPECT_NE(logText().find("DisplayManager::startUp(): Unable to use the terminal: " +
                             std::string(c.message) + "."),
              std::string::npos);
    EXPECT_TRUE(sameModes(pty.modes(), before));
    EXPECT_EQ(pty.read(), "");
    EXPECT_EQ(screen.present(), -1);
  }
}

TEST_F(TerminalScreenTest, ClosingGivesTheTerminalBackAsItWas) {
  PseudoTerminal pty(80, 24);
  const termios before = pty.modes();
  tq::TerminalScreen screen(pty.path);
  ASSERT_EQ(screen.open(), 0);
  // While open the terminal neither echoes nor buffers input by line.
  EXPECT_EQ(pty.modes().c_lflag & (ECHO | ICANON), 0u);
  const std::string taken = pty.read();
  EXPECT_NE(taken.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(taken.find("\x1b[?1006h"), std::string::npos);
  screen.close();
  EXPECT_TRUE(sameModes(pty.modes(), before));
  const std::string given_back = pty.read();
  for (const char *sequence : {"\x1b[?1049l", "\x1b[?25h", "\x1b[?1003l", "\x1b[0m", "\x1b[<u"})
    EXPECT_NE(given_back.find(sequence), std::string::npos) << sequence + 1;
  // After close, present has no terminal and returns -1.
  EXPECT_EQ(screen.present(), -1);
}

} // namespace
