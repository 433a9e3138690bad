/*
 * Key and action start undefined and are filled in by the sender; the constructor tags the event
 * KEYBOARD_EVENT for receivers registered under it.
 */
#include "core/EventKeyboard.h"

namespace tq {

const std::string KEYBOARD_EVENT = "tq-keyboard";

EventKeyboard::EventKeyboard()
    : key_val(Keyboard::UNDEFINED_KEY), keyboard_action(UNDEFINED_KEYBOARD_ACTION) {
  setType(KEYBOARD_EVENT);
}

EventKeyboard::~EventKeyboard() = default;

// Any Key value is kept unchecked, including values beyond the named list.
void EventKeyboard::setKey(Keyboard::Key new_key) {
  key_val = new_key;
}

Keyboard::Key EventKeyboard::getKey() const {
  return key_val;
}

void EventKeyboard::setKeyboardAction(EventKeyboardAction new_action) {
  keyboard_action = new_action;
}

EventKeyboardAction EventKeyboard::getKeyboardAction() const {
  return keyboard_action;
}

} // namespace tq
