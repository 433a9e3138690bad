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
#include "core/LogManager.h"
#include "globals.h"
#include "input/InputManager.h"
#include "loop/GameManager.h"
#include "resources.h"

namespace {

// A game still going after this many steps (an hour and a half at the usual pace) has stalled.
const int STEP_LIMIT = 200000;
// Three seconds of the end picture at the usual pace, then the autoplayer quits.
const int END_PICTURE_STEPS = 90;

bool readSeed(const char *text, unsigned &seed) {
  char *end = nullptr;
  long value = std::strtol(text, &end, 10);
  // 0 and -1 mean the clock and the game's own seeding to the engine.
  if (end == text || *end != '\0' || value < 1 || value > 2147483647L) {
    return false;
  }
  seed = static_cast<unsigned>(value);
  return true;
}

// The configuration as it is, with the run's own settings put first, where they win: headless
// and without pauses for a fast run, and the seed given.
std::string overridingSettings(const PlayOptions &options) {
  std::string settings;
  if (options.fast) {
    settings += "headless:true,frame_time:0,";
  }
  if (options.seeded) {
    settings += "random_seed:" + std::to_string(options.seed) + ",";
  }
  return settings;
}

// The engine reads its configuration from a file, so the overriding settings go into one of the
// run's own, gone once the engine has read it.
int startEngine(const PlayOptions &options) {
  tq::GameManager &game_manager = tq::GameManager::getInstance();
  std::string settings = overridingSettings(options);
  if (settings.empty()) {
    return game_manager.startUp();
  }
  std::string text = settings + tq::Config::getInstance().readConfig();
  std::string path = (std::filesystem::temp_directory_path() / "dungeon-XXXXXX").string();
  int fd = mkstemp(path.data());
  if (fd < 0) {
    return -1;
  }
  close(fd);
  std::ofstream(path) << text << '\n';
  const char *previous = std::getenv("TARQUEL_CONFIG");
  std::string kept = previous ? previous : "";
  setenv("TARQUEL_CONFIG", path.c_str(), 1);
  int result = game_manager.startUp();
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
        error = "--seed needs a whole number from 1 to 2147483647, not '" + value + "'";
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
  // The engine's recorder writes the run down when this names a file.
  if (!options.record_file.empty()) {
    setenv("TARQUEL_RECORD", options.record_file.c_str(), 1);
  }
  int started = startEngine(options);
  if (started != 0) {
    tq::LogManager::getInstance().writeLog("Error starting game manager!");
    game_manager.shutDown();
    std::fprintf(stderr, "dungeon: the engine did not start\n");
    return 2;
  }
  tq::LogManager::getInstance().setFlush(false);
  loadResources();
  AutoPlayer player;
  player.setStepLimit(STEP_LIMIT);
  player.setQuitAfterEnd(END_PICTURE_STEPS);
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
