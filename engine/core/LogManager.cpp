/*
 * Every write comes down to writeLine. It drops lines above the level threshold and asks the
 * repeat limiter, under its lock, whether a flood-limited line may pass. It then hands the
 * formatted text to writeText, which adds the time and step prefixes and writes to the log file or
 * standard error. Reports of left-out lines are taken from the limiter before each limited line
 * and again at shutdown. The constructor sends SFML's error stream into the log, and the
 * destructor puts the old stream back.
 */
#include "core/LogManager.h"

#include "core/Config.h"
#include "core/ErrorStreamLog.h"
#include "core/RepeatLimiter.h"
#include "core/logFormat.h"
#include "core/platform.h"
#include "core/utility.h"

#include <SFML/System/Err.hpp>

#include <cstdlib>
#include <string>
#include <utility>

namespace tq {

namespace {

int noSteps() {
  return 0;
}

// Read at every line that carries a step count; setStepCounter replaces it, and until then lines
// show step 0.
int (*current_step)() = noSteps;

} // namespace

const char *const LOG_ENVIRONMENT_VARIABLE = "TARQUEL_LOG";

// p_sfml_errors is declared before p_previous_sfml_errors, so the buffer exists before sf::err()
// is switched to it; rdbuf returns the buffer it replaces, kept for the destructor.
LogManager::LogManager()
    : do_flush(false), log_level(0), log_time_string(true), log_step_count(true), p_file(nullptr),
      time_source(clockMicroseconds), repeats(std::make_unique<RepeatLimiter>(LOG_REPEAT_LIMIT)),
      p_sfml_errors(std::make_unique<ErrorStreamLog>("SFML: ")),
      p_previous_sfml_errors(sf::err().rdbuf(p_sfml_errors.get())) {
  setType("LogManager");
}

LogManager::~LogManager() {
  // The destructor body runs before the members are destroyed, so SFML's own buffer is back in
  // place before p_sfml_errors goes.
  sf::err().rdbuf(p_previous_sfml_errors);
  if (p_file)
    std::fclose(p_file);
}

LogManager &LogManager::getInstance() {
  static LogManager log_manager;
  return log_manager;
}

int LogManager::startUp() {
  if (isStarted()) {
    writeLog("LogManager::startup(): Warning! LogManager already started.");
    return -1;
  }
  // An empty TARQUEL_LOG still counts as a choice, and fails to open.
  const char *from_environment = std::getenv(LOG_ENVIRONMENT_VARIABLE);
  std::string filename = from_environment ? from_environment : Config::getInstance().getLogFile();
  p_file = std::fopen(filename.c_str(), "w");
  // A failed open leaves the manager not started, so later lines keep going to standard error.
  if (!p_file) {
    writeLog("LogManager::startup(): Warning! Unable to open file '%s'.", filename.c_str());
    return -1;
  }
  Manager::startUp();
  writeLog(5, "LogManager::startUp(): successfully started.");
  return 0;
}

void LogManager::shutDown() {
  // Every pending left-out count is written while the file is still open, whatever second it is
  // in.
  writeLeftOut(time_source(), true);
  Manager::shutDown();
  writeLog(5, "LogManager::shutDown(): successfully stopped.");
  if (p_file) {
    std::fclose(p_file);
    p_file = nullptr;
  }
}

void LogManager::setFlush(bool new_do_flush) {
  do_flush = new_do_flush;
}

bool LogManager::getFlush() const {
  return do_flush;
}

void LogManager::setLogLevel(int new_log_level) {
  log_level = new_log_level;
}

int LogManager::getLogLevel() const {
  return log_level;
}

void LogManager::setLogTimeString(bool new_log_time_string) {
  log_time_string = new_log_time_string;
}

void LogManager::setLogStepCount(bool new_log_step_count) {
  log_step_count = new_log_step_count;
}

void LogManager::setTimeSource(TimeSource new_time_source) {
  time_source = std::move(new_time_source);
}

void LogManager::setStepCounter(int (*step_counter)()) {
  current_step = step_counter;
}

int LogManager::writeLog(int level, const char *fmt, ...) const {
  va_list args;
  va_start(args, fmt);
  int result = writeLine(level, true, fmt, args);
  va_end(args);
  return result;
}

int LogManager::writeLog(const char *fmt, ...) const {
  va_list args;
  va_start(args, fmt);
  int result = writeLine(log_level, true, fmt, args);
  va_end(args);
  return result;
}

int LogManager::writeMeasurement(const char *fmt, ...) const {
  va_list args;
  va_start(args, fmt);
  int result = writeLine(log_level, false, fmt, args);
  va_end(args);
  return result;
}

int LogManager::writeLine(int level, bool limited, const char *fmt, va_list args) const {
  // The threshold starts at 0, so lines such as writeLog(5, ...) are dropped until setLogLevel(5)
  // or higher.
  if (level > log_level)
    return 0;
  if (limited) {
    const long long now = time_source();
    // Reports for seconds that have ended are written first, so they come before the line that
    // follows them.
    writeLeftOut(now, false);
    // The lock covers only the limiter; formatting and writing happen outside it.
    const std::lock_guard<std::mutex> guard(repeats_lock);
    if (!repeats->admit(fmt, now))
      return 0;
  }
  return writeText(formatLogMessage(fmt, args));
}

void LogManager::writeLeftOut(long long now, bool every_one) const {
  std::vector<LeftOut> left_out;
  {
    // Counts are taken under the lock and written after it is released; writeText does not go
    // through the limiter, so these reports are not themselves left out.
    const std::lock_guard<std::mutex> guard(repeats_lock);
    left_out = repeats->takeLeftOut(now, every_one);
  }
  for (const LeftOut &each : left_out)
    writeText("LogManager::writeLog(): " + std::to_string(each.count) + " more lines of '" +
              escapeControls(each.format) + "' left out.");
}

// One line: the prefixes, the message and the line end.
int LogManager::writeText(const std::string &message) const {
  // Before startUp and after shutDown p_file is null, so lines still reach standard error.
  FILE *destination = p_file ? p_file : stderr;
  bool failed = false;
  if (log_time_string)
    failed |= std::fprintf(destination, "%s ", getTimeString()) < 0;
  if (log_step_count)
    failed |= std::fprintf(destination, "%4d ", current_step()) < 0;
  failed |= std::fwrite(message.data(), 1, message.size(), destination) != message.size();
  failed |= std::fputs("\n", destination) == EOF;
  if (do_flush)
    std::fflush(destination);
  // The count is the message's length alone, without prefixes or line end; any failed write among
  // them makes it -1.
  return failed ? -1 : static_cast<int>(message.size());
}

int writeError(const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list size_args;
  // The measuring vsnprintf consumes its list, hence the copy; a negative length, from an encoding
  // error, leaves the text empty.
  va_copy(size_args, args);
  const int length = std::vsnprintf(nullptr, 0, fmt, size_args);
  va_end(size_args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  // text.size() + 1 lets vsnprintf put its terminating null in the string's own terminator slot.
  if (length > 0)
    std::vsnprintf(&text[0], text.size() + 1, fmt, args);
  va_end(args);
  LogManager &log_manager = LogManager::getInstance();
  // Passing the text through "%s" keeps any % in it from being read as a directive; these lines
  // therefore share one format in the repeat limiter.
  const int result = log_manager.writeLog("%s", text.c_str());
  // When not started, writeLog has already gone to standard error, so the extra copy is only for a
  // started log with a file.
  if (log_manager.isStarted())
    std::fprintf(stderr, "%s\n", text.c_str());
  return result;
}

} // namespace tq
