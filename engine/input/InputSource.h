#pragma once
// Where a step's input comes from: the window's keyboard and mouse by default, or anything else
// that produces the same events (a recording, a terminal, a program playing the game).
#include <vector>

#include "input/InputEvent.h"

namespace tq {

class InputSource {
public:
  virtual ~InputSource() = default;
  // Appends this step's events in the order objects are to receive them. A close event ends the
  // step: nothing after it is delivered.
  virtual void collect(std::vector<InputEvent> &events) = 0;
};

} // namespace tq
