#include "core/platform.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <unistd.h>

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

void sleepMicroseconds(std::chrono::microseconds duration) {
  const long long microseconds = duration.count();
  if (microseconds <= 0)
    return;
  timespec remaining{static_cast<time_t>(microseconds / 1000000),
                     static_cast<long>(microseconds % 1000000) * 1000L};
  // A signal cuts the sleep short; sleep on for what is left of it.
  while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
  }
}

long long clockMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string captureStandardError(const std::function<void()> &action) {
  std::fflush(stderr);
  std::FILE *p_capture = std::tmpfile();
  const int saved = p_capture ? dup(STDERR_FILENO) : -1;
  if (saved < 0 || dup2(fileno(p_capture), STDERR_FILENO) < 0) {
    if (saved >= 0)
      close(saved);
    if (p_capture)
      std::fclose(p_capture);
    action();
    return "";
  }
  action();
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::string captured;
  std::rewind(p_capture);
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, p_capture)) > 0)
    captured.append(chunk, got);
  std::fclose(p_capture);
  return captured;
}

} // namespace tq
