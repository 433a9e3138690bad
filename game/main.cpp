// Dungeon: starts the engine, loads the game's resources, shows the title and runs the game loop
// until the game is over. With --autoplay the autoplayer plays one game at the keys.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Dungeon.h"
#include "Title.h"
#include "autoplay.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "globals.h"
#include "resources.h"

int main(int argc, char **argv) {
  PlayOptions options;
  std::string error;
  if (!parsePlayOptions(argc, argv, options, error)) {
    std::fprintf(stderr,
                 "dungeon: %s\nusage: dungeon [--autoplay [--seed N] [--fast] [--record FILE]]\n",
                 error.c_str());
    return 2;
  }
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  if (options.autoplay) {
    return runAutoplay(options);
  }
  tq::GameManager &game_manager = tq::GameManager::getInstance();
  if (game_manager.startUp() != 0) {
    tq::LogManager::getInstance().writeLog("Error starting game manager!");
  } else {
    tq::LogManager::getInstance().setFlush(false);
    loadResources();
    new Title();
    game_manager.run();
  }
  game_manager.shutDown();
  delete dungeon;
  return 0;
}
