// The key:value list parser and the line reader: the first line of the input is the key, the
// rest the list. Values found are turned into numbers and back as the engine's readers do.
#include "fuzzSupport.h"

#include <cstdlib>
#include <sstream>

#include "core/utility.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_support::startEngine();
  const std::string input = fuzz_support::text(data, size);
  const std::size_t line_end = input.find('\n');
  const std::string key = input.substr(0, line_end);
  const std::string list = line_end == std::string::npos ? "" : input.substr(line_end + 1);

  tq::match(list, "");
  std::string value = tq::match("", key);
  tq::matchCount();
  value += tq::match(list, key);
  tq::toString(std::atoi(value.c_str()));
  tq::toString(static_cast<float>(std::atof(value.c_str())));
  tq::printable(input);

  // A small limit as well as the real one, so that both ends of a line are reached.
  for (std::size_t limit : {std::size_t(16), tq::MAX_LINE_LENGTH}) {
    std::istringstream stream(input);
    std::string line;
    while (tq::readLine(stream, line, limit) == tq::LineRead::LINE) {
    }
  }
  return 0;
}
