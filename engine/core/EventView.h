#pragma once

#include "core/Event.h"

#include <string>

namespace tq {

extern const std::string VIEW_EVENT;

// Asks the view objects with a given tag to show a new value or to add to the one they show.
class EventView : public Event {
public:
  EventView(std::string init_tag, int init_value, bool init_delta);

  std::string getTag() const;
  int getValue() const;
  // True: add the value to the shown one; false: replace it.
  bool getDelta() const;

private:
  std::string tag;
  int value;
  bool delta;
};

} // namespace tq
