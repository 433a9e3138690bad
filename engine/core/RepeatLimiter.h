#pragma once
// Keeps a flood of one message from filling the log: of the lines written with one format, the
// first `limit` of a second pass; past that the format is flooding, and until a second passes
// with no more than `limit` of them, its lines are only counted, to be reported once a second.
#include <string>
#include <unordered_map>
#include <vector>

namespace tq {

// Lines of one format left out while it flooded, to be reported in one line.
struct LeftOut {
  std::string format;
  int count;
};

class RepeatLimiter {
public:
  explicit RepeatLimiter(int limit);

  // Whether a line with this format, written at now (microseconds), is to be written.
  bool admit(const char *format, long long now);
  // The counts of the flooding formats whose second has ended by now, or of all of them when
  // every_one; each count starts again from 0.
  std::vector<LeftOut> takeLeftOut(long long now, bool every_one);

private:
  struct Repeats {
    std::string format;
    long long second_start = 0;
    int count = 0;
    int left_out = 0;
    bool flooding = false;
  };

  void startSecond(Repeats &repeats, long long now) const;

  int limit;
  // Keyed by the format's address: a message's format is a literal, the same at every call.
  std::unordered_map<const char *, Repeats> repeats_by_format;
  std::vector<Repeats *> flooding;
};

} // namespace tq
