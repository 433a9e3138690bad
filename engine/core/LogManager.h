#pragma once
// The engine's one channel for diagnostics: writes each message as a line with the time of
// day and the game-loop step into the log file it owns (standard error while it has none).
#include "core/ErrorStreamLog.h"
#include "core/Manager.h"

#include <cstdarg>
#include <cstdio>

namespace tq {

// Environment variable naming another log file.
extern const char *const LOG_ENVIRONMENT_VARIABLE;

class LogManager : public Manager {
public:
  static LogManager &getInstance();
  ~LogManager() override;

  // Opens (truncates) the log file: TARQUEL_LOG if set, else the configured log file.
  // 0, or -1 if it is already started or the file cannot be opened.
  int startUp() override;
  // Closes the log file; later lines go to standard error.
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

  // Writes a printf-style message unless level exceeds the threshold. Returns the characters
  // the message produced, 0 if it was dropped, -1 if the line could not be written.
  int writeLog(int level, const char *fmt, ...) const __attribute__((format(printf, 3, 4)));
  // Writes a printf-style message whatever the threshold. Same result.
  int writeLog(const char *fmt, ...) const __attribute__((format(printf, 2, 3)));

private:
  LogManager();

  int writeLine(int level, const char *fmt, va_list args) const;

  bool do_flush;
  int log_level;
  bool log_time_string;
  bool log_step_count;
  FILE *p_file;
  // Receives SFML's error stream for as long as the log manager exists.
  ErrorStreamLog sfml_errors;
  std::streambuf *p_previous_sfml_errors;
};

} // namespace tq
