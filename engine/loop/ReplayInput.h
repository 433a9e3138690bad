#pragma once
// A recording as an input source: each step gets the events recorded for it. The window, if
// any, is still read, but only for its closing. Borrows the recorded steps.
#include <cstddef>
#include <vector>

#include "input/InputSource.h"
#include "input/recording.h"

namespace tq {

class ReplayInput : public InputSource {
public:
  explicit ReplayInput(const std::vector<RecordedStep> &steps);

  void collect(std::vector<InputEvent> &events) override;

  bool windowClosed() const { return window_closed; }

private:
  // Drains the window's queue: true if it held a close.
  bool pollWindowClose();

  const std::vector<RecordedStep> &steps;
  std::size_t next = 0;
  bool window_closed = false;
};

} // namespace tq
