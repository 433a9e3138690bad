// Dungeon: starts the engine, loads the game's resources, shows the title and runs the game loop
// until the game is over.
#include <cstdlib>
#include <ctime>

#include "Dungeon.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "Title.h"
#include "globals.h"
#include "resources.h"

int main(int, char **) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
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
