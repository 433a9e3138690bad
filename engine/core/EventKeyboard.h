#pragma once

#include "core/Event.h"

#include <string>

namespace tq {

extern const std::string KEYBOARD_EVENT;

namespace Keyboard {

// The engine's key values. The underlying type is int because the input manager also hands
// out values beyond this list for keys the engine does not name.
enum Key : int {
  UNDEFINED_KEY = -1,
  SPACE,
  ENTER,
  ESCAPE,
  TAB,
  LEFT_ARROW,
  RIGHT_ARROW,
  UP_ARROW,
  DOWN_ARROW,
  PAUSE,
  MINUS,
  PLUS,
  TILDE,
  PERIOD,
  COMMA,
  SLASH,
  EQUAL,
  BACKSLASH,
  MULTIPLY,
  QUOTE,
  SEMICOLON,
  LEFT_CONTROL,
  RIGHT_CONTROL,
  LEFT_SHIFT,
  RIGHT_SHIFT,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  NUM1,
  NUM2,
  NUM3,
  NUM4,
  NUM5,
  NUM6,
  NUM7,
  NUM8,
  NUM9,
  NUM0,
  BACKSPACE,
};

} // namespace Keyboard

enum EventKeyboardAction : int {
  UNDEFINED_KEYBOARD_ACTION = -1,
  KEY_PRESSED = 0,
  KEY_RELEASED = 1,
  // Held down.
  KEY_DOWN = 2,
};

// A key that went down, came up or is being held.
class EventKeyboard : public Event {
public:
  EventKeyboard();
  ~EventKeyboard() override;

  virtual void setKey(Keyboard::Key new_key);
  virtual Keyboard::Key getKey() const;
  virtual void setKeyboardAction(EventKeyboardAction new_action);
  virtual EventKeyboardAction getKeyboardAction() const;

private:
  Keyboard::Key key_val;
  EventKeyboardAction keyboard_action;
};

} // namespace tq
