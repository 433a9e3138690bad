// Cost of the log calls every module makes: a levelled message dropped by the threshold (the
// common case at level 0) and a line written into the log file.
#include "core/LogManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void writeLogDropped(benchmark::State &state) {
  tq::LogManager &log_manager = tq::LogManager::getInstance();
  for (auto _ : state)
    benchmark::DoNotOptimize(log_manager.writeLog(25, "\tkey %s", "window_title"));
}
BENCHMARK(writeLogDropped);

void writeLogToFile(benchmark::State &state) {
  setenv("TARQUEL_LOG", "/dev/null", 1);
  tq::LogManager &log_manager = tq::LogManager::getInstance();
  if (log_manager.startUp() != 0) {
    state.SkipWithError("cannot open /dev/null as the log");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(log_manager.writeLog("Object::setAltitude(): Altitude %d not in range "
                                                  "[%d,%d].  Ignored.",
                                                  7, 0, 4));
  log_manager.shutDown();
}
BENCHMARK(writeLogToFile);

} // namespace
