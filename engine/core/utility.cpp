#include "core/utility.h"

#include "core/LogManager.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <locale>
#include <new>
#include <sstream>
#include <vector>

namespace tq {

namespace {

// The process-wide list that match parses into and looks keys up in.
struct ParsedList {
  std::vector<std::string> keys;
  std::vector<std::string> values;
  int count = 0;
};

ParsedList parsed;

std::string removeWhitespace(const std::string &text) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c)))
      kept += c;
  }
  return kept;
}

// Splits text at every separator, leaving out empty pieces (separators in a row or at an end).
std::vector<std::string> splitSkippingEmpty(const std::string &text, char separator) {
  std::vector<std::string> pieces;
  std::string::size_type start = 0;
  while (start <= text.size()) {
    std::string::size_type end = text.find(separator, start);
    if (end == std::string::npos)
      end = text.size();
    if (end > start)
      pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

void clearParsedList() {
  parsed.keys.clear();
  parsed.values.clear();
  parsed.count = 0;
}

// Reserves room for capacity entries; on failure reports it and leaves an empty list.
int allocateParsedList(int capacity) {
  LogManager &log_manager = LogManager::getInstance();
  try {
    parsed.keys.reserve(capacity);
  } catch (const std::bad_alloc &) {
    log_manager.writeLog("match(): unable to allocate key array!");
    return -1;
  }
  try {
    parsed.values.reserve(capacity);
  } catch (const std::bad_alloc &) {
    log_manager.writeLog("match(): unable to allocate val array!");
    parsed.keys = std::vector<std::string>();
    return -1;
  }
  return 0;
}

// Fills the parsed list from a whitespace-free list text.
void parseEntries(const std::string &list) {
  LogManager &log_manager = LogManager::getInstance();
  std::vector<std::string> pieces;
  try {
    pieces = splitSkippingEmpty(list, ',');
  } catch (const std::bad_alloc &) {
    log_manager.writeLog("match(): Unable to call strdup()!");
    return;
  }
  for (const std::string &piece : pieces) {
    log_manager.writeLog(25, "\titem number %d", parsed.count);
    log_manager.writeLog(28, "\tp_element is '%s' (%p)", piece.c_str(),
                         static_cast<const void *>(piece.c_str()));
    std::vector<std::string> parts = splitSkippingEmpty(piece, ':');
    // A piece of nothing but colons has no key; it ends the list.
    if (parts.empty())
      break;
    const std::string &key = parts[0];
    log_manager.writeLog(28, "\ttoken is '%s' (%p)", key.c_str(),
                         static_cast<const void *>(key.c_str()));
    parsed.keys.push_back(key);
    log_manager.writeLog(25, "\tkey %s", key.c_str());
    parsed.values.push_back(parts.size() > 1 ? parts[1] : std::string());
    log_manager.writeLog(25, "\tval %s", parsed.values.back().c_str());
    parsed.count++;
  }
}

void parseList(const std::string &list) {
  LogManager &log_manager = LogManager::getInstance();
  std::string text = removeWhitespace(list);
  clearParsedList();
  int capacity = 1;
  for (char c : text) {
    if (c == ',')
      capacity++;
  }
  log_manager.writeLog(25, "match(): number of elements allocated is %d", capacity);
  if (allocateParsedList(capacity) != 0)
    return;
  parseEntries(text);
  log_manager.writeLog(25, "match(): parsed.");
  for (int i = 0; i < parsed.count; i++)
    log_manager.writeLog(28, "\t%d  %s : %s", i, parsed.keys[i].c_str(), parsed.values[i].c_str());
}

} // namespace

std::string match(std::string list, std::string key) {
  LogManager &log_manager = LogManager::getInstance();
  log_manager.writeLog(25, "match(\"%s\", \"%s\")", list.c_str(), key.c_str());
  if (!list.empty())
    parseList(list);
  log_manager.writeLog(25, "match(): Looking for match '%s' among %d items.", key.c_str(),
                       parsed.count);
  for (int i = 0; i < parsed.count; i++) {
    log_manager.writeLog(28, "match(): %d: %s == %s?", i, parsed.keys[i].c_str(), key.c_str());
    if (parsed.keys[i] == key)
      return parsed.values[i];
  }
  return "";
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
