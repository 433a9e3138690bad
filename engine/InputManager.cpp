/*
 * Provides the single InputManager, built on first call, for which only keyboard and mouse event
 * types count as valid.
 */
#include "InputManager.h"

#include "EventKeyboard.h"
#include "EventMouse.h"

namespace tq {

InputManager::InputManager() {
  setType("InputManager");
}

InputManager &InputManager::getInstance() {
  static InputManager input_manager;
  return input_manager;
}

bool InputManager::isValid(std::string event_type) const {
  return event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT;
}

} // namespace tq
