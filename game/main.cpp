// Dungeon's entry point: starts the engine, runs the game loop and stops the engine.
#include "tarquel.h"

#include <cstdlib>
#include <ctime>

namespace {

// Steps the loop runs before it ends itself.
const int RUN_STEPS = 30;

} // namespace

int main() {
  std::srand(static_cast<unsigned int>(std::time(nullptr)));
  tq::GameManager &game_manager = tq::GameManager::getInstance();
  if (game_manager.startUp() != 0) {
    tq::LogManager::getInstance().writeLog("Error starting game manager!");
  } else {
    tq::LogManager::getInstance().setFlush(false);
    // The loop sleeps off each frame as usual and sets game over once enough steps have run.
    game_manager.setLoopTiming(tq::clockMicroseconds, [&game_manager](int milliseconds) {
      tq::sleepMilliseconds(milliseconds);
      if (game_manager.getStepCount() + 1 >= RUN_STEPS)
        game_manager.setGameOver(true);
    });
    game_manager.run();
  }
  game_manager.shutDown();
  return 0;
}
