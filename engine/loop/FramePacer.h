#pragma once
// Holds the game loop to its frame time: sleeps off what is left of each frame and shortens
// the next sleep by any oversleep. Borrows the loop's clock; owns the carried-over time.
#include "core/Clock.h"

namespace tq {

class FramePacer {
public:
  FramePacer(int frame_time, Sleeper sleep);

  // Ends the step that began at the clock's last reset: sleeps for the rest of the frame to the
  // microsecond, so the step rate does not depend on the frame's sub-millisecond part, or,
  // when the step overran, warns that the loop can't keep up (not on step 0 and not right
  // after an oversleep).
  void sleepOffFrame(const Clock &clock, int step_count);
  // Microseconds by which the last sleep overran, taken off the next frame.
  int getAdjustTime() const;

private:
  int frame_time;
  Sleeper sleep;
  int adjust_time;
};

} // namespace tq
