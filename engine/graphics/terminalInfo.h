#pragma once
// What the terminal database says a terminal type can do, asked once at start-up.

namespace tq {

struct TerminalInfo {
  // The type is in the terminal database.
  bool known = false;
  // The terminal can place the cursor anywhere on the screen.
  bool addressable = false;
  // The number of colours it shows (0 for none).
  int colors = 0;
};

// Looks the terminal type up; an empty or unknown type gives known false.
TerminalInfo describeTerminal(const char *type);

} // namespace tq
