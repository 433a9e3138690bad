/*
 * Runs the engine's input once per game step. startUp opens terminal input when the display draws
 * in a terminal, and window input otherwise. Each getInput clears the last step's events, chooses
 * a source and collects its events. It then applies each event to the held-key state before
 * sending it to registered objects, and it stops at the first close event. The source may be
 * replaced by setSource, or displaced by setOverride.
 */
#include "input/InputManager.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include "core/Config.h"
#include "core/EventMouse.h"
#include "core/LogManager.h"
#include "graphics/DisplayManager.h"
#include "input/TerminalInput.h"
#include "input/WindowInput.h"

namespace tq {

namespace {

void ignoreClose() {}

// Closing does nothing until setCloseHandler installs a handler.
void (*close_handler)() = ignoreClose;

} // namespace

InputManager::InputManager()
    : window_input(std::make_unique<WindowInput>()),
      terminal_input(std::make_unique<TerminalInput>()) {
  setType("InputManager");
}

InputManager::~InputManager() = default;

InputManager &InputManager::getInstance() {
  static InputManager instance;
  return instance;
}

bool InputManager::isValid(std::string event_type) const {
  return event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT;
}

int InputManager::startUp() {
  LogManager &log_manager = LogManager::getInstance();
  // Headless, there is no window to prepare, and starting again is left to the base's warning.
  if (Config::getInstance().getHeadless()) {
    log_manager.writeLog(1, "InputManager::startUp(): not doing input since in headless mode.");
  } else {
    if (isStarted()) {
      log_manager.writeLog("InputManager::startUp(): Already started.");
      return 0;
    }
    if (prepareWindow() != 0)
      return -1;
  }
  Manager::startUp();
  log_manager.writeLog(5, "InputManager::startUp(): successfully started.");
  return 0;
}

int InputManager::prepareWindow() {
  LogManager &log_manager = LogManager::getInstance();
  DisplayManager &display_manager = DisplayManager::getInstance();
  if (!display_manager.isStarted()) {
    log_manager.writeLog("InputManager::startUp(): Error starting InputManager. "
                         "DisplayManager must be started first.");
    return -1;
  }
  // A terminal display takes precedence: its keys and mouse are read there, and the window path is
  // not used.
  const TerminalScreen *p_terminal = display_manager.getTerminal();
  if (p_terminal) {
    terminal_input->open(*p_terminal);
    log_manager.writeLog(2, "InputManager::startUp(): Reading the terminal's keys and mouse.");
    return 0;
  }
  sf::RenderWindow *p_window = display_manager.getWindow();
  // With no window the start still succeeds, and input falls back to window input that was never
  // opened.
  if (!p_window) {
    log_manager.writeLog("InputManager::startUp(): Warning - DisplayManager unexpectedly "
                         "returned null window! Cannot disable keyboard repeat.");
    return 0;
  }
  // A held key must report one press, then held-key events, not a stream of repeats.
  window_input->open(*p_window);
  log_manager.writeLog(2, "InputManager::startUp(): Keyboard repeated disabled.");
  return 0;
}

void InputManager::shutDown() {
  LogManager &log_manager = LogManager::getInstance();
  sf::RenderWindow *p_window = DisplayManager::getInstance().getWindow();
  if (p_window) {
    window_input->close(*p_window);
    log_manager.writeLog(2, "InputManager::shutDown(): Keyboard repeat enabled.");
  }
  terminal_input->close();
  Manager::shutDown();
  log_manager.writeLog(5, "InputManager::shutDown(): successfully stopped.");
}

void InputManager::getInput() {
  step_events.clear();
  // The held-button state is cleared at each step's start; held keys carry over until released.
  input_state.startStep();
  // The override outranks a set source, which outranks the display's own input.
  InputSource *p_step_source = p_override ? p_override : p_source;
  if (!p_step_source) {
    // When headless with no set source, the step ends with no events, and getStepEvents is empty.
    if (Config::getInstance().getHeadless())
      return;
    p_step_source = terminal_input->isOpen() ? static_cast<InputSource *>(terminal_input.get())
                                             : window_input.get();
  }
  p_step_source->collect(step_events);
  for (size_t i = 0; i < step_events.size(); i++) {
    // A closed window ends the game at once: nothing more is sent this step.
    if (step_events[i].kind == InputKind::CLOSE) {
      // The close event stays in the step's events so that it can be kept or replayed. Later
      // events are dropped, and the close event itself is never applied or sent.
      step_events.resize(i + 1);
      LogManager::getInstance().writeLog(
          1, "InputManager::getInput(): Window close event. Setting game over.");
      close_handler();
      return;
    }
    // Applying before sending lets handlers that ask isKeyDown during this event already see its
    // effect.
    input_state.apply(step_events[i]);
    send(step_events[i]);
  }
}

void InputManager::setCloseHandler(void (*on_close)()) {
  close_handler = on_close;
}

void InputManager::send(const InputEvent &event) {
  // Any event that is not a keyboard event is sent as a mouse event; close events never get here,
  // because getInput returns first.
  if (event.kind == InputKind::KEYBOARD) {
    EventKeyboard keyboard_event;
    keyboard_event.setKey(event.key);
    keyboard_event.setKeyboardAction(event.key_action);
    onEvent(&keyboard_event);
    return;
  }
  EventMouse mouse_event;
  mouse_event.setMouseAction(event.mouse_action);
  mouse_event.setMouseButton(event.button);
  mouse_event.setMousePosition(event.position);
  onEvent(&mouse_event);
}

void InputManager::setSource(InputSource *p_new_source) {
  p_source = p_new_source;
}

void InputManager::setOverride(InputSource *p_new_override) {
  p_override = p_new_override;
}

InputSource *InputManager::getSource() const {
  return p_source;
}

const std::vector<InputEvent> &InputManager::getStepEvents() const {
  return step_events;
}

bool InputManager::isKeyDown(Keyboard::Key key) const {
  return input_state.isKeyDown(key);
}

bool InputManager::isButtonDown(Mouse::Button button) const {
  return input_state.isButtonDown(button);
}

EventKeyboard InputManager::toEventKeyboard(sf::Event::KeyEvent key_event) const {
  EventKeyboard keyboard_event;
  keyboard_event.setKey(WindowInput::engineKey(key_event.code));
  // The key is logged both as a character and as the SFML code it came from.
  LogManager::getInstance().writeLog(15,
                                     "InputManager::toEventKeyboard(): Keyboard event '%c' (%d)",
                                     keyboard_event.getKey(), key_event.code);
  return keyboard_event;
}

} // namespace tq
