#pragma once

#include "core/Event.h"
#include "core/Vector.h"

#include <string>

namespace tq {

extern const std::string MOUSE_EVENT;

enum EventMouseAction : int {
  UNDEFINED_MOUSE_ACTION = -1,
  // A button went down.
  CLICKED = 0,
  // A button is held.
  PRESSED = 1,
  MOVED = 2,
};

namespace Mouse {

enum Button : int {
  UNDEFINED_MOUSE_BUTTON = -1,
  LEFT = 0,
  RIGHT = 1,
  MIDDLE = 2,
};

} // namespace Mouse

// A mouse click, held button or movement, with the pointer's position in view cells.
class EventMouse : public Event {
public:
  EventMouse();

  void setMouseAction(EventMouseAction new_mouse_action);
  EventMouseAction getMouseAction() const;
  void setMouseButton(Mouse::Button new_mouse_button);
  Mouse::Button getMouseButton() const;
  void setMousePosition(Vector new_mouse_xy);
  Vector getMousePosition() const;

private:
  EventMouseAction mouse_action;
  Mouse::Button mouse_button;
  Vector mouse_xy;
};

} // namespace tq
