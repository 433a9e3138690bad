#include "core/platform.h"

#include <cerrno>
#include <chrono>
#include <ctime>

namespace tq {

namespace {

// Linux sleeps and clocks already have (at least) millisecond resolution, so a request for
// 1 ms or coarser is granted as it stands; a finer one cannot be honoured.
int checkResolution(int milliseconds) {
  return milliseconds >= 1 ? 0 : TIMER_RESOLUTION_REFUSED;
}

} // namespace

int requestTimerResolution(int milliseconds) {
  return checkResolution(milliseconds);
}

int releaseTimerResolution(int milliseconds) {
  return checkResolution(milliseconds);
}

void sleepMilliseconds(int milliseconds) {
  if (milliseconds <= 0)
    return;
  timespec remaining{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  // A signal cuts the sleep short; sleep on for what is left of it.
  while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
  }
}

long long clockMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace tq
