#include "loop/FramePacer.h"

#include "core/Clock.h"
#include "core/LogManager.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace tq {

namespace {

// Oversleep is carried for up to two frames, and for the shortest frames up to 10 ms, since a
// busy system now and then wakes a sleep a few milliseconds late.
const long long MAX_ADJUST_FRAMES = 2;
const long long MIN_MAX_ADJUST_TIME = 10000;

} // namespace

FramePacer::FramePacer(int new_frame_time, Sleeper new_sleep)
    : frame_time(new_frame_time), sleep(std::move(new_sleep)), adjust_time(0) {}

void FramePacer::sleepOffFrame(const Clock &clock, int step_count) {
  int loop_time = clock.split();
  // In 64 bits: a frame time of more than 35 minutes has more microseconds than an int holds.
  const long long frame_microseconds = frame_time * 1000LL;
  long long sleep_time = frame_microseconds - loop_time - adjust_time;
  if (sleep_time > 0) {
    int before = clock.split();
    sleep(std::chrono::microseconds(sleep_time));
    int after = clock.split();
    carryOversleep(static_cast<long long>(after) - before - sleep_time);
  } else if (adjust_time == 0 && frame_time > 0 && step_count > 0) {
    LogManager::getInstance().writeMeasurement(
        "GameManager::run(): Can't keep up! frame_time %d ms, split %d ms", frame_time,
        loop_time / 1000);
  } else if (loop_time < frame_microseconds) {
    // More overslept than this frame had left: the frame pays off what it can, the next frames
    // the rest. Dropping it instead would slow the loop whenever wake-ups are late.
    carryOversleep(adjust_time - (frame_microseconds - loop_time));
  } else {
    adjust_time = 0;
  }
}

int FramePacer::getAdjustTime() const {
  return adjust_time;
}

long long FramePacer::maxAdjustTime() const {
  return std::min(std::max(MAX_ADJUST_FRAMES * frame_time * 1000LL, MIN_MAX_ADJUST_TIME),
                  static_cast<long long>(INT_MAX));
}

void FramePacer::carryOversleep(long long oversleep) {
  adjust_time = static_cast<int>(std::clamp(oversleep, 0LL, maxAdjustTime()));
}

} // namespace tq
