#pragma once
// Measures time within a game-loop step in microseconds. Reads the platform's monotonic
// clock unless given another time source.
#include <chrono>
#include <functional>

namespace tq {

// A reading in microseconds; only differences of two readings mean anything.
using TimeSource = std::function<long long()>;
// Suspends the loop for the given time. The unit is in the type, so a sleeper written for
// another unit does not compile.
using Sleeper = std::function<void(std::chrono::microseconds duration)>;

class Clock {
public:
  // Resets to now.
  Clock();
  explicit Clock(TimeSource time_source);

  // Microseconds since the last reset; resets to now.
  int delta();
  // Microseconds since the last reset.
  int split() const;

private:
  TimeSource time_source;
  long long previous_time;
};

} // namespace tq
