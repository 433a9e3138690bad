#pragma once
// Turns what a library writes to an error stream into log lines, one per line of text, so that
// its complaints land in the log file instead of the terminal. Owns the unfinished line.
#include <mutex>
#include <streambuf>
#include <string>

namespace tq {

class ErrorStreamLog : public std::streambuf {
public:
  // Each line is logged after the prefix, which names the library it comes from.
  explicit ErrorStreamLog(const char *prefix);

protected:
  int_type overflow(int_type c) override;
  int sync() override;

private:
  void writePending();

  // SFML's audio thread writes to its error stream too.
  std::mutex lock;
  std::string pending;
  const char *prefix;
};

} // namespace tq
