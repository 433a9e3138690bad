// tq-sprite: checks sprite files through the engine's own loader and shows them in a terminal.
//   tq-sprite check FILE...   every problem with its file line; exit status 1 if any file fails
//   tq-sprite show FILE       the sprite's size, frames, slowdown and colour, frames in colour
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "LoaderLog.h"
#include "graphics/ResourceManager.h"
#include "graphics/Sprite.h"
#include "spriteProblems.h"
#include "spriteShow.h"

namespace {

const char *const LABEL = "sprite";
// The loader's warnings (unused lines, keys given twice) are written at this level.
const int WARNING_LEVEL = 1;

int usage() {
  std::cerr << "usage: tq-sprite check FILE...\n"
               "       tq-sprite show FILE\n";
  return 2;
}

void printProblem(const std::string &filename, const SpriteProblem &problem) {
  std::cout << filename;
  if (problem.line > 0)
    std::cout << ":" << problem.line;
  std::cout << ": " << (problem.is_warning ? "warning: " : "error: ") << problem.message << "\n";
  for (const std::string &detail : problem.details)
    std::cout << "    " << detail << "\n";
}

// Loads one file into a freshly started resource manager, so that every file is read alone.
bool checkFile(const std::string &filename, LoaderLog &log) {
  tq::ResourceManager &resource_manager = tq::ResourceManager::getInstance();
  resource_manager.startUp();
  log.take();
  bool loaded = resource_manager.loadSprite(filename, LABEL) == 0;
  std::vector<SpriteProblem> problems = findProblems(log.take(), readFileLines(filename), loaded);
  for (const SpriteProblem &problem : problems)
    printProblem(filename, problem);
  if (loaded) {
    std::cout << filename << ": ok, " << describeSprite(*resource_manager.getSprite(LABEL)) << "\n";
  }
  resource_manager.shutDown();
  return loaded;
}

int check(const std::vector<std::string> &filenames) {
  LoaderLog log(WARNING_LEVEL);
  if (!log.isOpen()) {
    std::cerr << "tq-sprite: cannot open a scratch log file\n";
    return 2;
  }
  bool all_loaded = true;
  for (const std::string &filename : filenames)
    all_loaded = checkFile(filename, log) && all_loaded;
  return all_loaded ? 0 : 1;
}

int show(const std::string &filename) {
  LoaderLog log(WARNING_LEVEL);
  tq::ResourceManager &resource_manager = tq::ResourceManager::getInstance();
  resource_manager.startUp();
  log.take();
  if (resource_manager.loadSprite(filename, LABEL) != 0) {
    for (const SpriteProblem &problem : findProblems(log.take(), readFileLines(filename), false))
      printProblem(filename, problem);
    return 1;
  }
  // NO_COLOR, when set, asks programs not to colour their output.
  bool use_colour = std::getenv("NO_COLOR") == nullptr;
  showSprite(*resource_manager.getSprite(LABEL), filename, use_colour, std::cout);
  resource_manager.shutDown();
  return 0;
}

} // namespace

int main(int argc, char *argv[]) {
  // The tool plays nothing: OpenAL Soft's null driver keeps the resource manager's sound slots
  // from opening the audio device.
  setenv("ALSOFT_DRIVERS", "null", 1);
  if (argc >= 3 && std::strcmp(argv[1], "check") == 0)
    return check(std::vector<std::string>(argv + 2, argv + argc));
  if (argc == 3 && std::strcmp(argv[1], "show") == 0)
    return show(argv[2]);
  return usage();
}
