#include "autoplay.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "AutoPlayer.h"
#include "Dungeon.h"
#include "Title.h"
#include "core/Config.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "globals.h"
#include "input/InputManager.h"
#include "resources.h"

namespace {

// A game still going after this many steps (an hour and a half at the usual pace) has stalled.
const int STEP_LIMIT = 200000;

bool readSeed(const char *text, unsigned &seed) {
  char *end = nullptr;
  unsigned long value = std::strtoul(text, &end, 10);
  if (end == text || *end != '\0' || text[0] == '-' || value > 0xffffffffUL) {
    return false;
  }
  seed = static_cast<unsigned>(value);
  return true;
}

// Runs the engine headless and without pauses: the configuration as it is, with these two keys
// put first, read from a file of the run's own that is gone once the engine has read it.
int startFast() {
  tq::Config &config = tq::Config::getInstance();
  std::string text = "headless:true,frame_time:0," + config.readConfig();
  std::string path = (std::filesystem::temp_directory_path() / "dungeon-fast-XXXXXX").string();
  int fd = mkstemp(path.data());
  if (fd < 0) {
    return -1;
  }
  close(fd);
  std::ofstream(path) << text << '\n';
  const char *previous = std::getenv("TARQUEL_CONFIG");
  std::string kept = previous ? previous : "";
  setenv("TARQUEL_CONFIG", path.c_str(), 1);
  int result = tq::GameManager::getInstance().startUp();
  if (previous) {
    setenv("TARQUEL_CONFIG", kept.c_str(), 1);
  } else {
    unsetenv("TARQUEL_CONFIG");
  }
  std::filesystem::remove(path);
  return result;
}

} // namespace

bool parsePlayOptions(int argc, char **argv, PlayOptions &options, std::string &error) {
  for (int i = 1; i < argc; i++) {
    std::string argument = argv[i];
    if (argument == "--autoplay") {
      options.autoplay = true;
    } else if (argument == "--fast") {
      options.fast = true;
    } else if (argument == "--seed" || argument == "--record") {
      if (i + 1 >= argc) {
        error = argument + " needs a value";
        return false;
      }
      std::string value = argv[++i];
      if (argument == "--record") {
        options.record_file = value;
      } else if (readSeed(value.c_str(), options.seed)) {
        options.seeded = true;
      } else {
        error = "--seed needs a whole number from 0 to 4294967295, not '" + value + "'";
        return false;
      }
    } else {
      error = "unknown argument '" + argument + "'";
      return false;
    }
  }
  return true;
}

int runAutoplay(const PlayOptions &options) {
  tq::GameManager &game_manager = tq::GameManager::getInstance();
  int started = options.fast ? startFast() : game_manager.startUp();
  if (started != 0) {
    tq::LogManager::getInstance().writeLog("Error starting game manager!");
    game_manager.shutDown();
    std::fprintf(stderr, "dungeon: the engine did not start\n");
    return 2;
  }
  tq::LogManager::getInstance().setFlush(false);
  loadResources();
  // The engine seeded the generator as configured; a given seed replaces that.
  if (options.seeded) {
    std::srand(options.seed);
  }
  AutoPlayer player;
  player.setStepLimit(STEP_LIMIT);
  tq::InputManager::getInstance().setSource(&player);
  new Title();
  game_manager.run();
  tq::InputManager::getInstance().setSource(nullptr);
  game_manager.shutDown();
  delete dungeon;
  const PlayTally &tally = player.getTally();
  std::printf("%s\n", tally.summary().c_str());
  if (!tally.isOver()) {
    return 2;
  }
  return tally.isWon() ? 0 : 1;
}
