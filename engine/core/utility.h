#pragma once
// Free text helpers that the engine's text formats rest on: the key:value list parser,
// number and boolean formatting, and the time of day used by the log.
#include <cstddef>
#include <istream>
#include <string>

namespace tq {

// Parses list (when it is not empty) as comma-separated key:value entries, keeping it as the
// current parsed list, then returns the value of the first entry of that list whose key equals
// key, or an empty string. Whitespace anywhere in list is dropped. The parsed list is shared
// by every caller: parse with (text, "") and then look up with ("", key).
std::string match(std::string list, std::string key);
// The number of entries in the current parsed list: what a count read from that list can at
// most refer to.
int matchCount();

// The longest line the engine's text readers take; a longer one is an error, so that a file
// with no line ends (a device, a broken download) cannot take all memory.
const std::size_t MAX_LINE_LENGTH = 65536;

// What readLine found: a line ended by a line feed, a last line that the end of the stream
// ended instead, nothing left, or a line longer than the limit.
enum class LineRead { LINE, LAST_LINE, END, TOO_LONG };

// Reads the next line into line, without its line feed (which is consumed). When more than
// max_length characters come before a line feed, reading stops there and the stream is left
// failed, so that nothing more is read from it.
LineRead readLine(std::istream &stream, std::string &line,
                  std::size_t max_length = MAX_LINE_LENGTH);

// The text with every control character written as an escape (\n, \r, \t, \0, else \xNN), so
// that it can neither end a log line nor cut one short. Other text comes back unchanged.
std::string escapeControls(const std::string &text);

// The text as a log line can show it: control characters escaped as above and anything past the
// first MAX_LOGGED_TEXT characters replaced by a note of the full length. Ordinary short text
// comes back unchanged.
const std::size_t MAX_LOGGED_TEXT = 200;
std::string printable(const std::string &text);

std::string toString(int i);
// Default stream formatting: six significant digits, e.g. 0.5, 10, 1.23457e+06.
std::string toString(float f);
std::string toString(bool b);

// The local time of day as "HH:MM:SS", or "(time error)". The text lives in one static buffer
// that every call overwrites.
const char *getTimeString();

} // namespace tq
