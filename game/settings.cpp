/*
 * Reads the game's own settings from the engine's configuration string, which holds
 * comma-separated key:value entries, and checks each value before use.
 */
#include "settings.h"

#include <cstdlib>
#include <string>

#include "core/Config.h"

namespace {

const int DEFAULT_DEMO_SECONDS = 20;

// The value of "key:value," in the configuration's entries, or "" when the key is absent.
std::string configValue(const std::string &key) {
  // The leading comma lets the first entry match the same ",key:" pattern as the rest, and keeps a
  // key from matching the tail of a longer one.
  std::string entries = "," + tq::Config::getInstance().readConfig();
  std::string needle = "," + key + ":";
  std::size_t at = entries.find(needle);
  if (at == std::string::npos) {
    return "";
  }
  std::size_t start = at + needle.size();
  // With no comma after the value, find gives npos and substr takes the rest.
  return entries.substr(start, entries.find(',', start) - start);
}

} // namespace

int demoSeconds() {
  std::string value = configValue("demo_seconds");
  char *end = nullptr;
  long seconds = std::strtol(value.c_str(), &end, 10);
  // strtol must use up the whole value, so "20s" or "" fall back to 20, as do values above a day.
  if (value.empty() || *end != '\0' || seconds < 0 || seconds > 86400) {
    return DEFAULT_DEMO_SECONDS;
  }
  return static_cast<int>(seconds);
}
