// The configuration on arbitrary file contents and as a given text, and the game loop's frame
// pacing with whatever frame time it yields.
#include "fuzzSupport.h"

#include <cstdlib>

#include "core/Clock.h"
#include "core/Config.h"
#include "loop/FramePacer.h"

namespace {

void paceOneFrame() {
  tq::Clock clock([] { return 0LL; });
  tq::FramePacer pacer(tq::Config::getInstance().getFrameTime(), [](std::chrono::microseconds) {});
  pacer.sleepOffFrame(clock, 1);
  pacer.sleepOffFrame(clock, 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_support::startEngine();
  tq::Config &config = tq::Config::getInstance();
  setenv("TARQUEL_CONFIG", fuzz_support::writeScratchFile("config.txt", data, size).c_str(), 1);
  config.loadConfig("");
  paceOneFrame();
  config.loadConfig(fuzz_support::text(data, size));
  paceOneFrame();
  config.printOut();
  return 0;
}
