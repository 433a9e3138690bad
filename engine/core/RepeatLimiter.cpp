/*
 * Lines are counted per format address in one-second windows measured in microseconds. A format is
 * marked flooding once a window exceeds the limit. Flooding formats are listed so that takeLeftOut
 * can report their left-out counts and clear them.
 */
#include "core/RepeatLimiter.h"

#include <algorithm>

namespace tq {

namespace {

const long long SECOND = 1000000;

} // namespace

RepeatLimiter::RepeatLimiter(int new_limit) : limit(new_limit) {}

bool RepeatLimiter::admit(const char *format, long long now) {
  auto found = repeats_by_format.find(format);
  if (found == repeats_by_format.end()) {
    found = repeats_by_format.emplace(format, Repeats()).first;
    found->second.format = format;
    // A new format's first window starts at its first line, not on a fixed grid.
    found->second.second_start = now;
  }
  Repeats &repeats = found->second;
  if (now - repeats.second_start >= SECOND)
    startSecond(repeats, now);
  repeats.count++;
  if (!repeats.flooding && repeats.count > limit) {
    repeats.flooding = true;
    // Pointers into the map stay valid because unordered_map does not move its elements; the check
    // keeps a format whose last flood is still unreported from being listed twice.
    if (std::find(flooding.begin(), flooding.end(), &repeats) == flooding.end())
      flooding.push_back(&repeats);
  }
  if (!repeats.flooding)
    return true;
  repeats.left_out++;
  return false;
}

// A flood goes on into the next second only when the second that ended was one and the next
// begins right after it.
void RepeatLimiter::startSecond(Repeats &repeats, long long now) const {
  // Example: a window starting at 0 with 60 lines and a next line at 1.3 s keeps flooding; a next
  // line at 2.5 s ends the flood, and lines pass again.
  const bool goes_on = repeats.flooding && repeats.count > limit &&
                       now - repeats.second_start < 2 * SECOND;
  if (repeats.flooding && !goes_on)
    repeats.flooding = false;
  repeats.second_start = now;
  repeats.count = 0;
}

std::vector<LeftOut> RepeatLimiter::takeLeftOut(long long now, bool every_one) {
  std::vector<LeftOut> taken;
  for (Repeats *p_repeats : flooding) {
    // When every_one is false, a window that is still open is left for a later call.
    if (p_repeats->left_out == 0 || (!every_one && now - p_repeats->second_start < SECOND))
      continue;
    taken.push_back({p_repeats->format, p_repeats->left_out});
    p_repeats->left_out = 0;
  }
  flooding.erase(std::remove_if(flooding.begin(), flooding.end(),
                                [](const Repeats *p_repeats) {
                                  // Formats that are still flooding stay listed even after their
                                  // count has been taken.
                                  return !p_repeats->flooding && p_repeats->left_out == 0;
                                }),
                 flooding.end());
  return taken;
}

} // namespace tq
