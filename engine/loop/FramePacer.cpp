#include "loop/FramePacer.h"

#include "core/Clock.h"
#include "core/LogManager.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace tq {

FramePacer::FramePacer(int new_frame_time, Sleeper new_sleep)
    : frame_time(new_frame_time), sleep(std::move(new_sleep)), adjust_time(0) {}

void FramePacer::sleepOffFrame(const Clock &clock, int step_count) {
  int loop_time = clock.split();
  // In 64 bits: a frame time of more than 35 minutes has more microseconds than an int holds.
  long long sleep_time = frame_time * 1000LL - loop_time - adjust_time;
  if (sleep_time > 0) {
    int before = clock.split();
    sleep(std::chrono::microseconds(sleep_time));
    int after = clock.split();
    long long oversleep = static_cast<long long>(after) - before - sleep_time;
    adjust_time =
        oversleep > 0 ? static_cast<int>(std::min(oversleep, static_cast<long long>(INT_MAX))) : 0;
  } else if (adjust_time == 0 && frame_time > 0 && step_count > 0) {
    LogManager::getInstance().writeMeasurement(
        "GameManager::run(): Can't keep up! frame_time %d ms, split %d ms", frame_time,
        loop_time / 1000);
  } else {
    adjust_time = 0;
  }
}

int FramePacer::getAdjustTime() const {
  return adjust_time;
}

} // namespace tq
