#include "graphics/terminalInfo.h"

// The terminal database's own header defines short macro names, so it stays in this file alone.
#include <curses.h>
#include <term.h>

namespace tq {

TerminalInfo describeTerminal(const char *type) {
  TerminalInfo info;
  if (!type || !*type)
    return info;
  int error = 0;
  // Asked for a type, not a terminal: nothing is written anywhere.
  if (setupterm(type, -1, &error) != OK)
    return info;
  info.known = true;
  char *placement = tigetstr("cup");
  info.addressable = placement != nullptr && placement != reinterpret_cast<char *>(-1);
  const int colors = tigetnum("colors");
  info.colors = colors > 0 ? colors : 0;
  del_curterm(cur_term);
  return info;
}

} // namespace tq
