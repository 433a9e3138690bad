#include "core/utility.h"

#include "core/LogManager.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <locale>
#include <new>
#include <sstream>
#include <string_view>
#include <vector>

namespace tq {

namespace {

// The process-wide list that match parses into and looks keys up in. It keeps the
// whitespace-free text and where each entry starts in it, not a copy of every key and value, so
// that a long list of short entries costs little more than its own text.
struct ParsedList {
  std::string text;
  std::vector<std::uint32_t> entry_start;
};

ParsedList parsed;

// Deep parse logging builds a string per entry; it is skipped unless its level is in use.
const int PARSE_LOG_LEVEL = 25;
const int DETAIL_LOG_LEVEL = 28;

// The key and value of the entry that begins at start and ends at the next comma: the first two
// colon-separated parts that are not empty. An entry of nothing but colons has an empty key.
struct Entry {
  std::string_view key;
  std::string_view value;
};

Entry entryAt(const std::string &text, std::size_t start) {
  std::size_t end = text.find(',', start);
  if (end == std::string::npos)
    end = text.size();
  const std::string_view piece(text.data() + start, end - start);
  std::string_view parts[2];
  int found = 0;
  std::size_t from = 0;
  while (found < 2 && from < piece.size()) {
    std::size_t colon = piece.find(':', from);
    if (colon == std::string_view::npos)
      colon = piece.size();
    if (colon > from)
      parts[found++] = piece.substr(from, colon - from);
    from = colon + 1;
  }
  return Entry{parts[0], parts[1]};
}

std::string removeWhitespace(const std::string &text) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c)))
      kept += c;
  }
  return kept;
}

void clearParsedList() {
  parsed.text = std::string();
  parsed.entry_start = std::vector<std::uint32_t>();
}

int entryCount() {
  return static_cast<int>(parsed.entry_start.size());
}

// Reserves room for capacity entries; on failure reports it and leaves an empty list.
int allocateParsedList(int capacity) {
  try {
    parsed.entry_start.reserve(static_cast<std::size_t>(capacity));
  } catch (const std::bad_alloc &) {
    LogManager::getInstance().writeLog("match(): unable to allocate key array!");
    return -1;
  }
  return 0;
}

// Notes where each entry of the parsed text starts. Empty pieces (commas in a row or at an end)
// are skipped; a piece of nothing but colons has no key and ends the list.
void findEntries() {
  LogManager &log_manager = LogManager::getInstance();
  const bool logging = log_manager.getLogLevel() >= PARSE_LOG_LEVEL;
  const std::string &text = parsed.text;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos)
      end = text.size();
    if (end > start) {
      const Entry entry = entryAt(text, start);
      if (entry.key.empty())
        break;
      if (logging) {
        const std::string piece = text.substr(start, end - start);
        const std::string key(entry.key);
        const std::string value(entry.value);
        log_manager.writeLog(25, "\titem number %d", entryCount());
        log_manager.writeLog(28, "\tp_element is '%s' (%p)", piece.c_str(),
                             static_cast<const void *>(text.data() + start));
        log_manager.writeLog(28, "\ttoken is '%s' (%p)", key.c_str(),
                             static_cast<const void *>(entry.key.data()));
        log_manager.writeLog(25, "\tkey %s", key.c_str());
        log_manager.writeLog(25, "\tval %s", value.c_str());
      }
      parsed.entry_start.push_back(static_cast<std::uint32_t>(start));
    }
    start = end + 1;
  }
}

void logEntries() {
  LogManager &log_manager = LogManager::getInstance();
  if (log_manager.getLogLevel() < DETAIL_LOG_LEVEL)
    return;
  for (int i = 0; i < entryCount(); i++) {
    const Entry entry = entryAt(parsed.text, parsed.entry_start[static_cast<std::size_t>(i)]);
    log_manager.writeLog(28, "\t%d  %s : %s", i, std::string(entry.key).c_str(),
                         std::string(entry.value).c_str());
  }
}

void parseList(const std::string &list) {
  LogManager &log_manager = LogManager::getInstance();
  clearParsedList();
  // Entry positions are kept in 32 bits.
  if (list.size() >= UINT32_MAX) {
    log_manager.writeLog("match(): list of %zu characters is too long.", list.size());
    return;
  }
  try {
    parsed.text = removeWhitespace(list);
  } catch (const std::bad_alloc &) {
    log_manager.writeLog("match(): Unable to call strdup()!");
    return;
  }
  int capacity = 1;
  for (char c : parsed.text) {
    if (c == ',')
      capacity++;
  }
  log_manager.writeLog(25, "match(): number of elements allocated is %d", capacity);
  if (allocateParsedList(capacity) != 0) {
    clearParsedList();
    return;
  }
  findEntries();
  log_manager.writeLog(25, "match(): parsed.");
  logEntries();
}

} // namespace

LineRead readLine(std::istream &stream, std::string &line, std::size_t max_length) {
  line.clear();
  const std::istream::sentry readable(stream, true);
  if (!readable)
    return LineRead::END;
  std::streambuf *p_buffer = stream.rdbuf();
  for (;;) {
    const int c = p_buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      stream.setstate(std::ios::eofbit);
      return line.empty() ? LineRead::END : LineRead::LAST_LINE;
    }
    if (c == '\n')
      return LineRead::LINE;
    if (line.size() == max_length) {
      stream.setstate(std::ios::failbit);
      return LineRead::TOO_LONG;
    }
    line += static_cast<char>(c);
  }
}

std::string escapeControls(const std::string &text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char character : text) {
    const unsigned char c = static_cast<unsigned char>(character);
    if (c == '\r')
      shown += "\\r";
    else if (c == '\n')
      shown += "\\n";
    else if (c == '\t')
      shown += "\\t";
    else if (c == '\0')
      shown += "\\0";
    else if (c < 0x20 || c == 0x7f) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      shown += escape;
    } else {
      shown += character;
    }
  }
  return shown;
}

std::string printable(const std::string &text) {
  if (text.size() <= MAX_LOGGED_TEXT)
    return escapeControls(text);
  return escapeControls(text.substr(0, MAX_LOGGED_TEXT)) + "...(" + std::to_string(text.size()) +
         " characters)";
}

std::string match(std::string list, std::string key) {
  LogManager &log_manager = LogManager::getInstance();
  log_manager.writeLog(25, "match(\"%s\", \"%s\")", list.c_str(), key.c_str());
  if (!list.empty())
    parseList(list);
  log_manager.writeLog(25, "match(): Looking for match '%s' among %d items.", key.c_str(),
                       entryCount());
  const bool logging = log_manager.getLogLevel() >= DETAIL_LOG_LEVEL;
  for (int i = 0; i < entryCount(); i++) {
    const Entry entry = entryAt(parsed.text, parsed.entry_start[static_cast<std::size_t>(i)]);
    if (logging)
      log_manager.writeLog(28, "match(): %d: %s == %s?", i, std::string(entry.key).c_str(),
                           key.c_str());
    if (entry.key == key)
      return std::string(entry.value);
  }
  return "";
}

int matchCount() {
  return entryCount();
}

std::string toString(int i) {
  return std::to_string(i);
}

std::string toString(float f) {
  std::ostringstream text;
  // Serialized forms are read back with atof, which expects a point, whatever the locale.
  text.imbue(std::locale::classic());
  text << f;
  return text.str();
}

std::string toString(bool b) {
  return b ? "true" : "false";
}

const char *getTimeString() {
  // Eight characters and the terminator, or the twelve of the error text.
  static char time_string[16];
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) {
    std::snprintf(time_string, sizeof time_string, "(time error)");
    return time_string;
  }
  std::snprintf(time_string, sizeof time_string, "%02d:%02d:%02d", local.tm_hour, local.tm_min,
                local.tm_sec);
  return time_string;
}

} // namespace tq
