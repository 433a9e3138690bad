/*
 * Action, button and position start undefined or default and are set one by one by the sender; the
 * constructor tags the event MOUSE_EVENT for its receivers.
 */
#include "core/EventMouse.h"

namespace tq {

const std::string MOUSE_EVENT = "tq-mouse";

EventMouse::EventMouse()
    : mouse_action(UNDEFINED_MOUSE_ACTION), mouse_button(Mouse::UNDEFINED_MOUSE_BUTTON),
      mouse_xy() {
  setType(MOUSE_EVENT);
}

void EventMouse::setMouseAction(EventMouseAction new_mouse_action) {
  mouse_action = new_mouse_action;
}

EventMouseAction EventMouse::getMouseAction() const {
  return mouse_action;
}

void EventMouse::setMouseButton(Mouse::Button new_mouse_button) {
  mouse_button = new_mouse_button;
}

Mouse::Button EventMouse::getMouseButton() const {
  return mouse_button;
}

// Stored as given: no clamping or conversion to view cells happens here.
void EventMouse::setMousePosition(Vector new_mouse_xy) {
  mouse_xy = new_mouse_xy;
}

Vector EventMouse::getMousePosition() const {
  return mouse_xy;
}

} // namespace tq
