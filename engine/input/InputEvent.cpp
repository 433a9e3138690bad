/*
 * Builds input events of each kind and compares them field by field.
 */
#include "input/InputEvent.h"

namespace tq {

InputEvent InputEvent::keyboard(Keyboard::Key key, EventKeyboardAction action) {
  InputEvent event;
  event.kind = InputKind::KEYBOARD;
  event.key = key;
  event.key_action = action;
  return event;
}

InputEvent InputEvent::mouse(EventMouseAction action, Mouse::Button button, Vector position) {
  InputEvent event;
  event.kind = InputKind::MOUSE;
  event.mouse_action = action;
  event.button = button;
  event.position = position;
  return event;
}

InputEvent InputEvent::close() {
  InputEvent event;
  event.kind = InputKind::CLOSE;
  return event;
}

// Every field is compared, including those a kind does not use. The builders leave those fields at
// their defaults, so two close events are equal.
bool operator==(const InputEvent &a, const InputEvent &b) {
  return a.kind == b.kind && a.key == b.key && a.key_action == b.key_action &&
         a.mouse_action == b.mouse_action && a.button == b.button && a.position == b.position;
}

bool operator!=(const InputEvent &a, const InputEvent &b) {
  return !(a == b);
}

} // namespace tq
