/*
 * Every reading comes from the time source; delta moves the reset point to now, while split only
 * reads.
 */
#include "core/Clock.h"

#include "core/platform.h"

#include <utility>

namespace tq {

Clock::Clock() : Clock(clockMicroseconds) {}

// Members are built in declaration order, so time_source must stay declared before previous_time
// to be in place when first called.
Clock::Clock(TimeSource new_time_source)
    : time_source(std::move(new_time_source)), previous_time(time_source()) {}

int Clock::delta() {
  long long now = time_source();
  int elapsed = static_cast<int>(now - previous_time);
  previous_time = now;
  return elapsed;
}

int Clock::split() const {
  return static_cast<int>(time_source() - previous_time);
}

} // namespace tq
