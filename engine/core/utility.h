#pragma once
// Free text helpers that the engine's text formats rest on: the key:value list parser,
// number and boolean formatting, and the time of day used by the log.
#include <string>

namespace tq {

// Parses list (when it is not empty) as comma-separated key:value entries, keeping it as the
// current parsed list, then returns the value of the first entry of that list whose key equals
// key, or an empty string. Whitespace anywhere in list is dropped. The parsed list is shared
// by every caller: parse with (text, "") and then look up with ("", key).
std::string match(std::string list, std::string key);

std::string toString(int i);
// Default stream formatting: six significant digits, e.g. 0.5, 10, 1.23457e+06.
std::string toString(float f);
std::string toString(bool b);

// The local time of day as "HH:MM:SS", or "(time error)". The text lives in one static buffer
// that every call overwrites.
const char *getTimeString();

} // namespace tq
