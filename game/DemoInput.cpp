/*
 * Feeds input during a demo through a state machine. begin installs this as the input manager's
 * source with a new autoplayer. Each collect reads the window, passes a close straight through,
 * and turns a key press during play into an end request; otherwise it forwards the autoplayer's
 * events. finish drops the autoplayer, and once no window key is held the input manager's source
 * is cleared.
 */
#include "DemoInput.h"

#include <algorithm>

#include "graphics/DisplayManager.h"
#include "input/InputManager.h"

namespace {

bool isKeyPress(const tq::InputEvent &event) {
  return event.kind == tq::InputKind::KEYBOARD && event.key_action == tq::KEY_PRESSED;
}

bool isKeyHeld(const tq::InputEvent &event) {
  // Pressed and down both count as held; only a release does not.
  return event.kind == tq::InputKind::KEYBOARD && event.key_action != tq::KEY_RELEASED;
}

} // namespace

DemoInput &demoInput() {
  static DemoInput demo_input;
  return demo_input;
}

void DemoInput::begin() {
  player = std::make_unique<AutoPlayer>();
  state = State::PLAYING;
  tq::InputManager::getInstance().setSource(this);
}

void DemoInput::finish() {
  player.reset();
  state = State::RELEASING;
}

std::vector<tq::InputEvent> DemoInput::windowEvents() {
  std::vector<tq::InputEvent> events;
  sf::RenderWindow *p_window = tq::DisplayManager::getInstance().getWindow();
  if (!p_window) {
    return events;
  }
  // The window input is opened once, on the first call that finds a window.
  if (!window_open) {
    window.open(*p_window);
    window_open = true;
  }
  window.collect(events);
  return events;
}

void DemoInput::collect(std::vector<tq::InputEvent> &events) {
  std::vector<tq::InputEvent> from_window = windowEvents();
  auto close =
      std::find_if(from_window.begin(), from_window.end(),
                   [](const tq::InputEvent &event) { return event.kind == tq::InputKind::CLOSE; });
  if (close != from_window.end()) {
    // Only the close goes out; every other event of this step is dropped.
    events.push_back(*close);
    return;
  }
  // In END_REQUESTED nothing is forwarded until Demo, seeing isEndRequested, calls finish.
  if (state == State::PLAYING) {
    if (std::any_of(from_window.begin(), from_window.end(), isKeyPress)) {
      state = State::END_REQUESTED;
    } else {
      player->collect(events);
    }
    return;
  }
  if (state == State::RELEASING &&
      std::none_of(from_window.begin(), from_window.end(), isKeyHeld)) {
    state = State::IDLE;
    tq::InputManager::getInstance().setSource(nullptr);
  }
}
