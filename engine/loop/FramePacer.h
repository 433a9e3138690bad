#pragma once
// Holds the game loop to its frame time: sleeps off what is left of each frame and takes any
// oversleep off the following frames. Borrows the loop's clock; owns the carried-over time.
#include "core/Clock.h"

namespace tq {

class FramePacer {
public:
  FramePacer(int frame_time, Sleeper sleep);

  // Ends the step that began at the clock's last reset: sleeps for the rest of the frame to the
  // microsecond, less what earlier sleeps overslept, so the step rate does not depend on the
  // frame's sub-millisecond part nor on how late the system wakes the loop. When the step
  // overran, warns that the loop can't keep up (not on step 0 and not while an oversleep is
  // still being made up).
  void sleepOffFrame(const Clock &clock, int step_count);
  // Microseconds overslept and not yet taken off a frame.
  int getAdjustTime() const;

private:
  // The most oversleep carried: a sleep woken late by a stall is made up only this far, so
  // that after the stall the loop runs a few steps without sleeping, not one per frame lost.
  long long maxAdjustTime() const;
  void carryOversleep(long long oversleep);

  int frame_time;
  Sleeper sleep;
  int adjust_time;
};

} // namespace tq
