// Bytes a frame costs in the terminal (run under a private X server by `make bench`): Dungeon's
// title and a room with the hero walking, drawn by the game in a real window and replayed into
// the terminal screen on a pseudo-terminal, against redrawing the whole view every frame, and a
// still frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "Title.h"
#include "core/Config.h"
#include "core/EventKeyboard.h"
#include "core/EventStep.h"
#include "globals.h"
#include "graphics/DisplayManager.h"
#include "graphics/TerminalScreen.h"
#include "graphics/terminalColor.h"
#include "input/InputManager.h"
#include "loop/GameManager.h"
#include "resources.h"
#include "world/WorldManager.h"

namespace {

using Frame = std::vector<tq::CharacterCell>;

const int COLUMNS = 80;
const int ROWS = 24;
const float CELL_WIDTH = 12.8f;
const float CELL_HEIGHT = 32.0f;
const int FRAMES = 60;

// The game's frames as it queues them in the window: the title, then a room while the hero walks
// right and then down.
struct RecordedGame {
  std::vector<Frame> title;
  std::vector<Frame> walk;

  RecordedGame() {
    setenv("TARQUEL_LOG", "/dev/null", 1);
    setenv("TARQUEL_DISPLAY", "window", 1);
    if (chdir(TQ_SOURCE_DIR) != 0)
      return;
    tq::Config::getInstance().loadConfig("random_seed:17,frame_time:0,");
    tq::GameManager &game = tq::GameManager::getInstance();
    if (game.startUp() != 0)
      return;
    loadResources();
    new Title();
    for (int i = 0; i < FRAMES; i++)
      title.push_back(drawStep(i));
    send(tq::Keyboard::SPACE, tq::KEY_PRESSED);
    for (int i = 0; i < FRAMES; i++) {
      send(i < FRAMES / 2 ? tq::Keyboard::RIGHT_ARROW : tq::Keyboard::DOWN_ARROW, tq::KEY_DOWN);
      walk.push_back(drawStep(FRAMES + i));
    }
    game.shutDown();
  }

  static void send(tq::Keyboard::Key key, tq::EventKeyboardAction action) {
    tq::EventKeyboard event;
    event.setKey(key);
    event.setKeyboardAction(action);
    tq::InputManager::getInstance().onEvent(&event);
  }

  static Frame drawStep(int step) {
    tq::EventStep step_event(step);
    tq::GameManager::getInstance().onEvent(&step_event);
    tq::WorldManager::getInstance().update();
    tq::WorldManager::getInstance().draw();
    Frame frame = tq::DisplayManager::getInstance().getQueuedCells();
    tq::DisplayManager::getInstance().swapBuffers();
    return frame;
  }
};

const RecordedGame &game() {
  static RecordedGame recorded;
  return recorded;
}

// A pseudo-terminal whose other side is drained and thrown away.
class PseudoTerminal {
public:
  PseudoTerminal() {
    winsize size{};
    size.ws_col = COLUMNS;
    size.ws_row = ROWS;
    char name[256] = {};
    if (openpty(&controller, &terminal, name, nullptr, &size) == 0) {
      path = name;
      fcntl(controller, F_SETFL, fcntl(controller, F_GETFL) | O_NONBLOCK);
    }
  }
  ~PseudoTerminal() {
    close(controller);
    close(terminal);
  }
  void drain() {
    char chunk[65536];
    while (::read(controller, chunk, sizeof chunk) > 0) {
    }
  }
  std::string path;
  int controller = -1;
  int terminal = -1;
};

// The whole view written every frame: each row from its first cell, a colour sequence wherever
// the colour changes.
size_t wholeViewBytes(const Frame &frame) {
  std::vector<unsigned int> characters(COLUMNS * ROWS, ' ');
  std::vector<sf::Color> colors(COLUMNS * ROWS, sf::Color::White);
  for (const tq::CharacterCell &cell : frame) {
    const int column = static_cast<int>(std::floor(cell.pixel.x / CELL_WIDTH + 1e-3f));
    const int row = static_cast<int>(std::floor(cell.pixel.y / CELL_HEIGHT + 1e-3f));
    if (column < 0 || column >= COLUMNS || row < 0 || row >= ROWS)
      continue;
    characters[row * COLUMNS + column] = cell.codepoint;
    colors[row * COLUMNS + column] = cell.color;
  }
  std::string output;
  sf::Color current = sf::Color::Transparent;
  for (int row = 0; row < ROWS; row++) {
    output += "\x1b[" + std::to_string(row + 1) + ";1H";
    for (int column = 0; column < COLUMNS; column++) {
      const sf::Color color = colors[row * COLUMNS + column];
      if (color != current)
        output += tq::colorSequence(tq::ColorDepth::TRUECOLOR, {color.r, color.g, color.b},
                                    {0, 0, 0});
      current = color;
      output += static_cast<char>(characters[row * COLUMNS + column]);
    }
  }
  return output.size();
}

void replayChanges(benchmark::State &state, const std::vector<Frame> &frames) {
  setenv("TERM", "xterm-256color", 1);
  setenv("COLORTERM", "truecolor", 1);
  PseudoTerminal pty;
  tq::TerminalScreen screen(pty.path);
  if (frames.empty() || screen.open() != 0) {
    state.SkipWithError("no frames or no terminal");
    return;
  }
  // The first frame fills the screen; what follows is the cost of keeping it current.
  for (const tq::CharacterCell &cell : frames[0])
    screen.drawCell(cell);
  screen.present();
  pty.drain();
  const long long start = screen.getBytesWritten();
  long long presented = 0;
  size_t next = 1;
  for (auto _ : state) {
    const Frame &frame = frames[next];
    next = next + 1 < frames.size() ? next + 1 : 1;
    for (const tq::CharacterCell &cell : frame)
      screen.drawCell(cell);
    screen.present();
    pty.drain();
    presented++;
  }
  state.counters["bytes_per_frame"] =
      static_cast<double>(screen.getBytesWritten() - start) / static_cast<double>(presented);
  screen.close();
}

void replayWholeView(benchmark::State &state, const std::vector<Frame> &frames) {
  if (frames.empty()) {
    state.SkipWithError("no frames");
    return;
  }
  size_t total = 0;
  long long presented = 0;
  size_t next = 1;
  for (auto _ : state) {
    total += wholeViewBytes(frames[next]);
    next = next + 1 < frames.size() ? next + 1 : 1;
    presented++;
  }
  state.counters["bytes_per_frame"] = static_cast<double>(total) / static_cast<double>(presented);
}

void TitleChangedCells(benchmark::State &state) {
  replayChanges(state, game().title);
}
void TitleWholeView(benchmark::State &state) {
  replayWholeView(state, game().title);
}
void RoomWalkChangedCells(benchmark::State &state) {
  replayChanges(state, game().walk);
}
void RoomWalkWholeView(benchmark::State &state) {
  replayWholeView(state, game().walk);
}
void RoomStillFrame(benchmark::State &state) {
  const std::vector<Frame> &walk = game().walk;
  replayChanges(state, walk.empty() ? walk : std::vector<Frame>(2, walk.back()));
}

BENCHMARK(TitleChangedCells);
BENCHMARK(TitleWholeView);
BENCHMARK(RoomWalkChangedCells);
BENCHMARK(RoomWalkWholeView);
BENCHMARK(RoomStillFrame);

} // namespace
