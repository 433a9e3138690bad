#pragma once
// The engine's one channel for diagnostics: writes each message as a line with the time of
// day and the game-loop step into the log file it owns (standard error while it has none).
// A line never holds a raw control character from a value, and a message that floods is
// collapsed into its first lines and a count a second of those left out.
#include "core/Clock.h"
#include "core/Manager.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <streambuf>

namespace tq {

class RepeatLimiter;

class ErrorStreamLog;

// Environment variable naming another log file.
extern const char *const LOG_ENVIRONMENT_VARIABLE;
// Lines of one format written in a second before the rest of that second's are left out.
const int LOG_REPEAT_LIMIT = 50;

class LogManager : public Manager {
public:
  static LogManager &getInstance();
  ~LogManager() override;

  // Opens (truncates) the log file: TARQUEL_LOG if set, else the configured log file.
  // 0, or -1 if it is already started or the file cannot be opened.
  int startUp() override;
  // Reports what was left out of floods, then closes the log file; later lines go to standard
  // error.
  void shutDown() override;

  // Whether every line is flushed as soon as it is written.
  void setFlush(bool do_flush);
  bool getFlush() const;
  // Messages with a level above this threshold are dropped; it starts at 0.
  void setLogLevel(int log_level);
  int getLogLevel() const;
  // Whether lines begin with the time of day, and whether they carry the step count.
  void setLogTimeString(bool log_time_string);
  void setLogStepCount(bool log_step_count);
  // Where lines read the step count: the game loop enters its own; until then it is 0.
  static void setStepCounter(int (*step_counter)());

  // Writes a printf-style message unless level exceeds the threshold. Returns the characters
  // the message produced, 0 if it was dropped, -1 if the line could not be written.
  int writeLog(int level, const char *fmt, ...) const __attribute__((format(printf, 3, 4)));
  // Writes a printf-style message whatever the threshold. Same result. A message written more
  // than LOG_REPEAT_LIMIT times a second is left out past that, with one line a second saying
  // how many were (0 for each one left out).
  int writeLog(const char *fmt, ...) const __attribute__((format(printf, 2, 3)));
  // Like the unconditional writeLog, but every line is written however often: for lines that
  // count as measurements, such as the loop's overruns.
  int writeMeasurement(const char *fmt, ...) const __attribute__((format(printf, 2, 3)));

  // Where floods are timed: the platform's clock unless replaced.
  void setTimeSource(TimeSource time_source);

private:
  LogManager();

  int writeLine(int level, bool limited, const char *fmt, va_list args) const;
  int writeText(const std::string &message) const;
  void writeLeftOut(long long now, bool every_one) const;

  bool do_flush;
  int log_level;
  bool log_time_string;
  bool log_step_count;
  FILE *p_file;
  TimeSource time_source;
  // Counting lines does not change what the log manager is; lines may come from SFML's audio
  // thread too, hence the lock.
  std::unique_ptr<RepeatLimiter> repeats;
  mutable std::mutex repeats_lock;
  // Receives SFML's error stream for as long as the log manager exists.
  std::unique_ptr<ErrorStreamLog> p_sfml_errors;
  std::streambuf *p_previous_sfml_errors;
};

// Writes a line whatever the threshold into the log and also on standard error, so that an error
// that stops the program shows where the program was started, not only in its log. While the log
// has no file, the line goes to standard error once. Same result as writeLog.
int writeError(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

} // namespace tq
