// Dungeon: starts the engine, loads the game's resources, shows the title and runs the game loop
// until the game is over. `dungeon --record FILE` records the game; `dungeon --replay FILE
// [--fast]` replays a recording and ends with status 1 if the game no longer follows it. With
// --autoplay the autoplayer plays one game at the keys.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "Dungeon.h"
#include "Title.h"
#include "autoplay.h"
#include "core/LogManager.h"
#include "globals.h"
#include "graphics/ResourceManager.h"
#include "loop/GameManager.h"
#include "resources.h"

namespace {

const char *const USAGE = "usage: dungeon [--record FILE | --replay FILE [--fast]]\n"
                          "       dungeon --autoplay [--seed N] [--fast] [--record FILE]\n";

bool asksForAutoplay(int argc, char **argv) {
  for (int i = 1; i < argc; i++)
    if (std::strcmp(argv[i], "--autoplay") == 0)
      return true;
  return false;
}

// Hands the options to the engine through its environment variables. False on a bad option.
bool applyOptions(int argc, char **argv) {
  for (int i = 1; i < argc; i++) {
    const std::string option = argv[i];
    if ((option == "--record" || option == "--replay") && i + 1 < argc) {
      const char *variable = option == "--record" ? tq::RECORD_ENVIRONMENT_VARIABLE
                                                  : tq::REPLAY_ENVIRONMENT_VARIABLE;
      setenv(variable, argv[++i], 1);
    } else if (option == "--fast") {
      setenv(tq::REPLAY_SPEED_ENVIRONMENT_VARIABLE, "0", 1);
    } else {
      return false;
    }
  }
  return true;
}

int autoplay(int argc, char **argv) {
  PlayOptions options;
  std::string error;
  if (!parsePlayOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "dungeon: %s\n%s", error.c_str(), USAGE);
    return 2;
  }
  return runAutoplay(options);
}

// Sprites, sounds or music that did not load; each failure is in the log with its reason.
int missingResources() {
  const tq::ResourceManager &resource_manager = tq::ResourceManager::getInstance();
  return resource_manager.getFailedSpriteCount() + resource_manager.getFailedSoundCount() +
         resource_manager.getFailedMusicCount();
}

} // namespace

int main(int argc, char **argv) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  if (asksForAutoplay(argc, argv))
    return autoplay(argc, argv);
  if (!applyOptions(argc, argv)) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  tq::GameManager &game_manager = tq::GameManager::getInstance();
  int status = 0;
  if (game_manager.startUp() != 0) {
    tq::LogManager::getInstance().writeLog("Error starting game manager!");
    if (std::getenv(tq::REPLAY_ENVIRONMENT_VARIABLE)) {
      std::fputs("dungeon: the replay did not start; the log file says why\n", stderr);
      status = 1;
    }
  } else {
    tq::LogManager::getInstance().setFlush(false);
    loadResources();
    // Without its pictures and sounds the game would run invisible and silent.
    if (missingResources() > 0) {
      tq::writeError("Dungeon: %d of the game's sprites, sounds and music did not load (see the "
                     "log); run it from the folder that holds sprites/ and sounds/.",
                     missingResources());
      status = 1;
    } else {
      new Title();
      game_manager.run();
      if (game_manager.getReplayDiverged())
        status = 1;
    }
  }
  game_manager.shutDown();
  delete dungeon;
  return status;
}
