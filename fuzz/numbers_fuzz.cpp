// The sprite file's number and key readers on the lines of the input: the first line is the key,
// its first two characters give a frame's width and height, the other lines are a section's.
#include "fuzzSupport.h"

#include <deque>
#include <sstream>

#include "graphics/SpriteReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzz_support::startEngine();
  std::istringstream stream(fuzz_support::text(data, size));
  std::string key;
  std::getline(stream, key);
  std::deque<std::string> lines;
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);

  tq::SpriteReader reader(stream);
  std::deque<std::string> int_lines = lines;
  reader.matchLineInt(int_lines, key);
  std::deque<std::string> str_lines = lines;
  reader.matchLineStr(str_lines, key);
  const int width = key.size() > 0 ? static_cast<signed char>(key[0]) : 0;
  const int height = key.size() > 1 ? static_cast<signed char>(key[1]) : 0;
  while (!reader.readFrame(lines, width, height).getString().empty()) {
  }
  return 0;
}
