#pragma once

#include "core/Event.h"

#include <string>

namespace tq {

extern const std::string OUT_EVENT;

// Tells an object that it has moved out of the world's boundary.
class EventOut : public Event {
public:
  EventOut();
};

} // namespace tq
