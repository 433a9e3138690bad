#pragma once

#include "core/Event.h"

#include <string>

namespace tq {

extern const std::string STEP_EVENT;

// Sent once per game-loop step to every object that asked for it, with the step's number.
class EventStep : public Event {
public:
  explicit EventStep(int init_step_count);

  int getStepCount() const;

private:
  int step_count;
};

} // namespace tq
