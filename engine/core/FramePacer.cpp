/*
 * Sleeps away what is left of each loop frame and times both the loop and the sleep with the
 * clock's split in microseconds. Any oversleep is carried into the next frame's budget.
 */
#include "core/FramePacer.h"

#include "core/Clock.h"
#include "core/LogManager.h"

#include <utility>

namespace tq {

FramePacer::FramePacer(int new_frame_time, Sleeper new_sleep)
    : frame_time(new_frame_time), sleep(std::move(new_sleep)), adjust_time(0) {}

void FramePacer::sleepOffFrame(const Clock &clock, int step_count) {
  int loop_time = clock.split();
  // Example: frame_time 33 ms, a 20000 µs loop and adjust 0 give 13000 µs, so sleep gets 13 ms; if
  // 14500 µs pass, the 1500 µs over is subtracted next frame.
  int sleep_time = frame_time * 1000 - loop_time - adjust_time;
  if (sleep_time > 0) {
    int before = clock.split();
    sleep(sleep_time / 1000);
    int after = clock.split();
    int oversleep = after - before - sleep_time;
    adjust_time = oversleep > 0 ? oversleep : 0;
  } else if (adjust_time == 0 && frame_time > 0 && step_count > 0) {
    // Only an overrun not caused by compensation is reported, and never on step 0 or with no frame
    // time.
    LogManager::getInstance().writeLog(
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
