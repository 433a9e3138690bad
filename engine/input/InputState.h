#pragma once
// Which keys and mouse buttons are down, as the delivered input events tell it, so that it holds
// for every input source. A key is down from its press (or a held event) until its release; a
// mouse button is down in a step that clicked it or reported it held, since buttons send no
// release.
#include <set>

#include "core/EventKeyboard.h"
#include "core/EventMouse.h"
#include "input/InputEvent.h"

namespace tq {

class InputState {
public:
  // Starts a new step: buttons not reported again read as up.
  void startStep();
  void apply(const InputEvent &event);
  // Forgets every key and button, as when the input goes away.
  void clear();

  bool isKeyDown(Keyboard::Key key) const;
  bool isButtonDown(Mouse::Button button) const;

private:
  std::set<Keyboard::Key> keys_down;
  std::set<Mouse::Button> buttons_down;
};

} // namespace tq
