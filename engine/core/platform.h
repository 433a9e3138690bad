#pragma once
// The few operating-system services the engine needs: a fine timer resolution, a sleep to the
// microsecond, a monotonic clock in microseconds and a capture of standard error.

#include <chrono>
#include <functional>
#include <string>

namespace tq {

// Result of a timer-resolution request that the system refuses.
const int TIMER_RESOLUTION_REFUSED = 97;

// Asks for (and releases) a system timer resolution of the given milliseconds.
// Both return 0 when the resolution is in force, TIMER_RESOLUTION_REFUSED otherwise.
int requestTimerResolution(int milliseconds);
int releaseTimerResolution(int milliseconds);

// Suspends the calling thread for at least the given time (nothing for 0 or less). The system
// wakes it a little late, by tens of microseconds on an idle machine.
void sleepMicroseconds(std::chrono::microseconds duration);

// Runs action with the process's standard error sent into a temporary file and returns what was
// written there, for libraries that print straight to the terminal.
std::string captureStandardError(const std::function<void()> &action);

// Microseconds on a clock that never jumps; only differences of two readings mean anything.
long long clockMicroseconds();

} // namespace tq
