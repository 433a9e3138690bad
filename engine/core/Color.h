#pragma once
// The engine's colours and the lower-case names that text files use for them.
#include <string>

namespace tq {

// Values outside the list (unsupported colours) are representable: text files may hold them.
enum Color : int {
  BLACK = 0,
  RED,
  GREEN,
  YELLOW,
  BLUE,
  MAGENTA,
  CYAN,
  WHITE,
  CUSTOM,
};

// Number of colours that have a name: BLACK to WHITE.
const int NAMED_COLOR_COUNT = 8;

// Finds the colour named exactly (lower case, whole string) by name.
// Returns 0 and sets color, or -1 and leaves color unchanged if no colour has that name.
int colorFromName(const std::string &name, Color &color);

// The text-file name of a colour from BLACK to WHITE; an empty string for any other value.
std::string colorName(Color color);

} // namespace tq
