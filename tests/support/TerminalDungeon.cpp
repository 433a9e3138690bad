// Dungeon as its own main plays it, for the tests that play it in a terminal. SIGUSR1 ends the
// game at the end of a step and shows that step's frame, whose queued cells and the hero's place
// go to the file TQ_FRAME_FILE names, with the steps in which Right arrived from the terminal,
// the steps it was held and where the hero stood when it first came; the program then waits for
// SIGUSR2 before it stops. With TQ_CRASH_STEP set it writes through a bad pointer in that step,
// as a crashing game would.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Dungeon.h"
#include "Hero.h"
#include "Title.h"
#include "core/LogManager.h"
#include "globals.h"
#include "graphics/DisplayManager.h"
#include "graphics/TerminalScreen.h"
#include "input/InputManager.h"
#include "input/TerminalInput.h"
#include "loop/GameManager.h"
#include "resources.h"

namespace {

volatile sig_atomic_t freeze_requested = 0;
volatile sig_atomic_t release_requested = 0;

void onFreeze(int) {
  freeze_requested = 1;
}

void onRelease(int) {
  release_requested = 1;
}

// The terminal's input, ended by a freeze request as if the window closed, and watched for the
// Right key.
class TestInput : public tq::InputSource {
public:
  explicit TestInput(int new_crash_step) : crash_step(new_crash_step) {}
  void open(const tq::TerminalScreen &screen) {
    terminal.open(screen);
    descriptor = screen.getInputDescriptor();
  }

  void collect(std::vector<tq::InputEvent> &events) override {
    const int step = tq::GameManager::getInstance().getStepCount();
    if (step == crash_step) {
      // Not null, which the undefined-behaviour check would catch first, but as unmapped.
      volatile int *p_nowhere = reinterpret_cast<volatile int *>(std::uintptr_t{16});
      *p_nowhere = 1;
    }
    if (freeze_requested) {
      events.push_back(tq::InputEvent::close());
      return;
    }
    const std::string bytes = readBytes();
    if (bytes.find("\x1b[C") != std::string::npos || bytes.find("\x1bOC") != std::string::npos) {
      if (first_right < 0) {
        first_right = step;
        hero_start_x = hero ? hero->getPosition().getX() : 0;
      }
      last_right = step;
    }
    const size_t first_new = events.size();
    terminal.collectBytes(bytes, events);
    for (size_t i = first_new; i < events.size(); i++)
      if (events[i].key == tq::Keyboard::RIGHT_ARROW && events[i].key_action == tq::KEY_DOWN)
        right_held_steps++;
  }

  int first_right = -1;
  int last_right = -1;
  int right_held_steps = 0;
  float hero_start_x = 0;

private:
  std::string readBytes() {
    std::string bytes;
    char chunk[4096];
    ssize_t got;
    while (descriptor >= 0 && (got = read(descriptor, chunk, sizeof chunk)) > 0)
      bytes.append(chunk, static_cast<size_t>(got));
    return bytes;
  }

  tq::TerminalInput terminal;
  int descriptor = -1;
  int crash_step;
};

void writeFrame(const char *path, const TestInput &input) {
  const std::string partial = std::string(path) + ".partial";
  std::ofstream file(partial);
  file << "right " << input.first_right << " " << input.last_right << " "
       << input.right_held_steps << " " << input.hero_start_x << "\n";
  if (hero)
    file << "hero " << hero->getPosition().getX() << " " << hero->getPosition().getY() << "\n";
  for (const tq::CharacterCell &cell : tq::DisplayManager::getInstance().getQueuedCells())
    file << "cell " << cell.pixel.x << " " << cell.pixel.y << " " << cell.codepoint << " "
         << int(cell.color.r) << " " << int(cell.color.g) << " " << int(cell.color.b) << "\n";
  file.close();
  std::rename(partial.c_str(), path);
}

} // namespace

int main(int, char **) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  std::signal(SIGUSR1, onFreeze);
  std::signal(SIGUSR2, onRelease);
  const char *crash_step = std::getenv("TQ_CRASH_STEP");
  TestInput input(crash_step ? std::atoi(crash_step) : -1);
  if (const char *pid_file = std::getenv("TQ_PID_FILE"))
    std::ofstream(pid_file) << getpid() << "\n";

  tq::GameManager &game_manager = tq::GameManager::getInstance();
  if (game_manager.startUp() == 0) {
    if (const tq::TerminalScreen *p_terminal = tq::DisplayManager::getInstance().getTerminal()) {
      input.open(*p_terminal);
      tq::InputManager::getInstance().setSource(&input);
    }
    tq::LogManager::getInstance().setFlush(false);
    loadResources();
    new Title();
    game_manager.run();
    if (freeze_requested) {
      const char *frame_file = std::getenv("TQ_FRAME_FILE");
      if (frame_file)
        writeFrame(frame_file, input);
      tq::DisplayManager::getInstance().swapBuffers();
      while (!release_requested)
        pause();
    }
  }
  game_manager.shutDown();
  delete dungeon;
  return 0;
}
