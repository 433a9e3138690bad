/*
 * Routes the engine's log into a fresh temporary file and reads it back: the constructor creates
 * it, publishes its path and starts the log manager; take() returns lines past the last read
 * offset; the destructor stops logging and deletes the file.
 */
#include "LoaderLog.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "core/LogManager.h"

LoaderLog::LoaderLog(int log_level) {
  char scratch[] = "/tmp/tq-sprite-XXXXXX";
  int fd = mkstemp(scratch);
  if (fd < 0)
    return;
  close(fd);
  path = scratch;
  setenv(tq::LOG_ENVIRONMENT_VARIABLE, path.c_str(), 1);
  tq::LogManager &log_manager = tq::LogManager::getInstance();
  log_manager.setLogTimeString(false);
  log_manager.setLogStepCount(false);
  log_manager.setLogLevel(log_level);
  // Every line reaches the file before take() reads it.
  log_manager.setFlush(true);
  is_open = log_manager.startUp() == 0;
}

LoaderLog::~LoaderLog() {
  if (is_open)
    tq::LogManager::getInstance().shutDown();
  if (!path.empty())
    std::remove(path.c_str());
}

std::vector<std::string> LoaderLog::take() {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  in.seekg(read_to);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  // Hitting end of file sets failbit, so tellg() would return -1; clearing keeps read_to a real
  // offset for the next take().
  in.clear();
  read_to = static_cast<long>(in.tellg());
  return lines;
}
