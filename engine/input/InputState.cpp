/*
 * Keeps which keys and mouse buttons are down, from the events applied to it. Keys stay down
 * across steps until a release event. Buttons are cleared at each startStep, so they mean pressed
 * or clicked within the current step.
 */
#include "input/InputState.h"

namespace tq {

void InputState::startStep() {
  buttons_down.clear();
}

void InputState::apply(const InputEvent &event) {
  if (event.kind == InputKind::KEYBOARD) {
    // Both a press and a held-key event mark the key down, so state rebuilt from held-key events
    // alone still reads the key as down.
    if (event.key_action == KEY_PRESSED || event.key_action == KEY_DOWN)
      keys_down.insert(event.key);
    else if (event.key_action == KEY_RELEASED)
      keys_down.erase(event.key);
    return;
  }
  // Mouse events with no defined button, such as moves, leave the buttons alone.
  if (event.kind == InputKind::MOUSE &&
      (event.mouse_action == CLICKED || event.mouse_action == PRESSED) &&
      event.button != Mouse::UNDEFINED_MOUSE_BUTTON)
    buttons_down.insert(event.button);
}

void InputState::clear() {
  keys_down.clear();
  buttons_down.clear();
}

bool InputState::isKeyDown(Keyboard::Key key) const {
  return keys_down.count(key) > 0;
}

bool InputState::isButtonDown(Mouse::Button button) const {
  return buttons_down.count(button) > 0;
}

} // namespace tq
