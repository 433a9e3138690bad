#pragma once
// One input event as the input manager delivers it to objects: a key, a mouse action or the
// window closing. Every input source speaks in these, so a step's input can be kept or replayed.
#include "core/EventKeyboard.h"
#include "core/EventMouse.h"
#include "core/Vector.h"

namespace tq {

enum class InputKind { KEYBOARD, MOUSE, CLOSE };

struct InputEvent {
  InputKind kind = InputKind::KEYBOARD;
  Keyboard::Key key = Keyboard::UNDEFINED_KEY;
  EventKeyboardAction key_action = UNDEFINED_KEYBOARD_ACTION;
  EventMouseAction mouse_action = UNDEFINED_MOUSE_ACTION;
  Mouse::Button button = Mouse::UNDEFINED_MOUSE_BUTTON;
  // In cells, for mouse events.
  Vector position;

  static InputEvent keyboard(Keyboard::Key key, EventKeyboardAction action);
  static InputEvent mouse(EventMouseAction action, Mouse::Button button, Vector position);
  static InputEvent close();
};

bool operator==(const InputEvent &a, const InputEvent &b);
bool operator!=(const InputEvent &a, const InputEvent &b);

} // namespace tq
