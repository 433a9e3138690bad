// A replay file read from arbitrary bytes: a recording or an input script, or a refusal naming its
// line. What was read is written out again and must read back the same.
#include "fuzzSupport.h"

#include <cstdio>
#include <cstdlib>

#include "input/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::FILE *file = fmemopen(const_cast<uint8_t *>(data), size, "rb");
  if (!file)
    return 0;
  tq::Recording recording;
  tq::RecordingProblem problem;
  const int result = tq::readRecording(file, "fuzz.rec", recording, problem);
  std::fclose(file);
  if (result != 0) {
    tq::describeProblem(problem);
    return 0;
  }
  for (const tq::RecordedStep &step : recording.steps) {
    for (const tq::InputEvent &event : step.events) {
      tq::InputEvent again;
      if (tq::parseEvent(tq::formatEvent(event), again) != 0 || again != event)
        std::abort();
    }
  }
  for (const tq::RecordedDigest &digest : recording.digests)
    tq::formatDigest(digest);
  return 0;
}
