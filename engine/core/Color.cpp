/*
 * Maps colour names to Color values by position in one table, so the table's order must follow the
 * enum from BLACK to WHITE.
 */
#include "core/Color.h"

namespace tq {

namespace {

const char *const COLOR_NAMES[NAMED_COLOR_COUNT] = {"black", "red",     "green", "yellow",
                                                    "blue",  "magenta", "cyan",  "white"};

} // namespace

int colorFromName(const std::string &name, Color &color) {
  for (int i = 0; i < NAMED_COLOR_COUNT; i++) {
    if (name == COLOR_NAMES[i]) {
      color = static_cast<Color>(i);
      return 0;
    }
  }
  return -1;
}

std::string colorName(Color color) {
  // CUSTOM and any other value outside the table get an empty name rather than an index past its
  // end.
  if (color < BLACK || color > WHITE)
    return "";
  return COLOR_NAMES[color];
}

} // namespace tq
