#include "input/InputManager.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include "core/Config.h"
#include "graphics/DisplayManager.h"
#include "core/EventMouse.h"
#include "core/GameManager.h"
#include "core/LogManager.h"

namespace tq {

namespace {

struct KeyPair {
  sf::Keyboard::Key sfml;
  Keyboard::Key engine;
};

// SFML keys that have an engine key of their own.
const KeyPair KEY_MAP[] = {
    {sf::Keyboard::Space, Keyboard::SPACE},
    {sf::Keyboard::Enter, Keyboard::ENTER},
    {sf::Keyboard::Escape, Keyboard::ESCAPE},
    {sf::Keyboard::Tab, Keyboard::TAB},
    {sf::Keyboard::Left, Keyboard::LEFT_ARROW},
    {sf::Keyboard::Right, Keyboard::RIGHT_ARROW},
    {sf::Keyboard::Up, Keyboard::UP_ARROW},
    {sf::Keyboard::Down, Keyboard::DOWN_ARROW},
    {sf::Keyboard::Pause, Keyboard::PAUSE},
    {sf::Keyboard::Subtract, Keyboard::MINUS},
    {sf::Keyboard::Add, Keyboard::PLUS},
    {sf::Keyboard::Tilde, Keyboard::TILDE},
    {sf::Keyboard::Period, Keyboard::PERIOD},
    {sf::Keyboard::Comma, Keyboard::COMMA},
    {sf::Keyboard::Slash, Keyboard::SLASH},
    {sf::Keyboard::Equal, Keyboard::EQUAL},
    {sf::Keyboard::Backslash, Keyboard::BACKSLASH},
    {sf::Keyboard::Multiply, Keyboard::MULTIPLY},
    {sf::Keyboard::Quote, Keyboard::QUOTE},
    {sf::Keyboard::Semicolon, Keyboard::SEMICOLON},
    {sf::Keyboard::LControl, Keyboard::LEFT_CONTROL},
    {sf::Keyboard::RControl, Keyboard::RIGHT_CONTROL},
    {sf::Keyboard::LShift, Keyboard::LEFT_SHIFT},
    {sf::Keyboard::RShift, Keyboard::RIGHT_SHIFT},
    {sf::Keyboard::Num0, Keyboard::NUM0},
    {sf::Keyboard::Backspace, Keyboard::BACKSPACE},
};

// Keys polled for held-down events, in polling order. F11 and F12 are left out on purpose:
// they report presses and releases only.
const sf::Keyboard::Key HELD_KEYS[] = {
    sf::Keyboard::Up,       sf::Keyboard::Down,      sf::Keyboard::Left,
    sf::Keyboard::Right,    sf::Keyboard::Space,     sf::Keyboard::Enter,
    sf::Keyboard::Tab,      sf::Keyboard::Escape,    sf::Keyboard::Pause,
    sf::Keyboard::Subtract, sf::Keyboard::Add,       sf::Keyboard::Tilde,
    sf::Keyboard::Period,   sf::Keyboard::Comma,     sf::Keyboard::Slash,
    sf::Keyboard::Equal,    sf::Keyboard::Backslash, sf::Keyboard::Multiply,
    sf::Keyboard::Quote,    sf::Keyboard::Semicolon, sf::Keyboard::LControl,
    sf::Keyboard::RControl, sf::Keyboard::LShift,    sf::Keyboard::RShift,
    sf::Keyboard::F1,       sf::Keyboard::F2,        sf::Keyboard::F3,
    sf::Keyboard::F4,       sf::Keyboard::F5,        sf::Keyboard::F6,
    sf::Keyboard::F7,       sf::Keyboard::F8,        sf::Keyboard::F9,
    sf::Keyboard::F10,      sf::Keyboard::A,         sf::Keyboard::B,
    sf::Keyboard::C,        sf::Keyboard::D,         sf::Keyboard::E,
    sf::Keyboard::F,        sf::Keyboard::G,         sf::Keyboard::H,
    sf::Keyboard::I,        sf::Keyboard::J,         sf::Keyboard::K,
    sf::Keyboard::L,        sf::Keyboard::M,         sf::Keyboard::N,
    sf::Keyboard::O,        sf::Keyboard::P,         sf::Keyboard::Q,
    sf::Keyboard::R,        sf::Keyboard::S,         sf::Keyboard::T,
    sf::Keyboard::U,        sf::Keyboard::V,         sf::Keyboard::W,
    sf::Keyboard::X,        sf::Keyboard::Y,         sf::Keyboard::Z,
    sf::Keyboard::Num1,     sf::Keyboard::Num2,      sf::Keyboard::Num3,
    sf::Keyboard::Num4,     sf::Keyboard::Num5,      sf::Keyboard::Num6,
    sf::Keyboard::Num7,     sf::Keyboard::Num8,      sf::Keyboard::Num9,
    sf::Keyboard::Num0,     sf::Keyboard::Backspace,
};
static_assert(sizeof(HELD_KEYS) / sizeof(HELD_KEYS[0]) == 71, "71 keys are polled for holding");

bool isInRange(int code, int first, int last) {
  return code >= first && code <= last;
}

// Keys without an engine key of their own get SFML's code + 97, beyond the engine's key list.
Keyboard::Key toEngineKey(sf::Keyboard::Key code) {
  for (const KeyPair &pair : KEY_MAP)
    if (pair.sfml == code)
      return pair.engine;
  if (isInRange(code, sf::Keyboard::F1, sf::Keyboard::F12))
    return static_cast<Keyboard::Key>(Keyboard::F1 + (code - sf::Keyboard::F1));
  if (isInRange(code, sf::Keyboard::A, sf::Keyboard::Z))
    return static_cast<Keyboard::Key>(Keyboard::A + (code - sf::Keyboard::A));
  if (isInRange(code, sf::Keyboard::Num1, sf::Keyboard::Num9))
    return static_cast<Keyboard::Key>(Keyboard::NUM1 + (code - sf::Keyboard::Num1));
  return static_cast<Keyboard::Key>(code + 97);
}

Vector pixelsToCells(int x, int y) {
  return pixelsToSpaces(Vector(static_cast<float>(x), static_cast<float>(y)));
}

} // namespace

InputManager::InputManager() {
  setType("InputManager");
}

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
  sf::RenderWindow *p_window = display_manager.getWindow();
  if (!p_window) {
    log_manager.writeLog("InputManager::startUp(): Warning - DisplayManager unexpectedly "
                         "returned null window! Cannot disable keyboard repeat.");
    return 0;
  }
  // A held key must report one press, then held-key events, not a stream of repeats.
  p_window->setKeyRepeatEnabled(false);
  held_input.open(*p_window);
  log_manager.writeLog(2, "InputManager::startUp(): Keyboard repeated disabled.");
  return 0;
}

void InputManager::shutDown() {
  LogManager &log_manager = LogManager::getInstance();
  sf::RenderWindow *p_window = DisplayManager::getInstance().getWindow();
  if (p_window) {
    p_window->setKeyRepeatEnabled(true);
    log_manager.writeLog(2, "InputManager::shutDown(): Keyboard repeat enabled.");
  }
  held_input.close();
  Manager::shutDown();
  log_manager.writeLog(5, "InputManager::shutDown(): successfully stopped.");
}

void InputManager::getInput() {
  if (Config::getInstance().getHeadless())
    return;
  sf::RenderWindow *p_window = DisplayManager::getInstance().getWindow();
  if (!p_window) {
    LogManager::getInstance().writeLog(
        "InputManager::getInput(): DisplayManager unexpectedly returned null window!");
    return;
  }
  // Buttons and keys are read at most once each in a step, when first asked about.
  held_input.forget();
  // A closed window ends the game at once: nothing more is read or sent this step.
  if (!sendQueuedEvents(*p_window))
    return;
  sendHeldButtons();
  sendHeldKeys();
}

bool InputManager::sendQueuedEvents(sf::Window &window) {
  sf::Event event;
  while (window.pollEvent(event)) {
    switch (event.type) {
    case sf::Event::Closed:
      LogManager::getInstance().writeLog(
          1, "InputManager::getInput(): Window close event. Setting game over.");
      GameManager::getInstance().setGameOver(true);
      return false;
    case sf::Event::KeyPressed:
      sendKey(event.key, KEY_PRESSED);
      break;
    case sf::Event::KeyReleased:
      sendKey(event.key, KEY_RELEASED);
      break;
    case sf::Event::MouseMoved:
      sendMouse(MOVED, Mouse::UNDEFINED_MOUSE_BUTTON,
                pixelsToCells(event.mouseMove.x, event.mouseMove.y));
      break;
    case sf::Event::MouseButtonPressed:
      sendMouse(CLICKED, clickedButton(event.mouseButton),
                pixelsToCells(event.mouseButton.x, event.mouseButton.y));
      break;
    default:
      break;
    }
  }
  return true;
}

void InputManager::sendKey(sf::Event::KeyEvent key_event, EventKeyboardAction action) {
  EventKeyboard keyboard_event = toEventKeyboard(key_event);
  keyboard_event.setKeyboardAction(action);
  onEvent(&keyboard_event);
}

void InputManager::sendMouse(EventMouseAction action, Mouse::Button button, Vector position) {
  EventMouse mouse_event;
  mouse_event.setMouseAction(action);
  mouse_event.setMouseButton(button);
  mouse_event.setMousePosition(position);
  onEvent(&mouse_event);
}

// Only the right button is read from the event; left and middle come from the live state.
Mouse::Button InputManager::clickedButton(const sf::Event::MouseButtonEvent &button_event) {
  Mouse::Button button = Mouse::UNDEFINED_MOUSE_BUTTON;
  if (button_event.button == sf::Mouse::Right)
    button = Mouse::RIGHT;
  if (held_input.isButtonDown(sf::Mouse::Left))
    button = Mouse::LEFT;
  if (held_input.isButtonDown(sf::Mouse::Middle))
    button = Mouse::MIDDLE;
  return button;
}

void InputManager::sendHeldButtons() {
  const sf::Vector2i pointer = held_input.pointerPosition();
  // One event goes out per held button; only its button changes between sends.
  EventMouse held_event;
  held_event.setMouseAction(PRESSED);
  held_event.setMousePosition(pixelsToCells(pointer.x, pointer.y));
  const std::pair<sf::Mouse::Button, Mouse::Button> buttons[] = {
      {sf::Mouse::Left, Mouse::LEFT},
      {sf::Mouse::Right, Mouse::RIGHT},
      {sf::Mouse::Middle, Mouse::MIDDLE},
  };
  for (const auto &[sfml_button, engine_button] : buttons) {
    if (held_input.isButtonDown(sfml_button)) {
      held_event.setMouseButton(engine_button);
      onEvent(&held_event);
    }
  }
}

void InputManager::sendHeldKeys() {
  for (sf::Keyboard::Key code : HELD_KEYS) {
    if (held_input.isKeyDown(code)) {
      EventKeyboard held_event;
      held_event.setKey(toEngineKey(code));
      held_event.setKeyboardAction(KEY_DOWN);
      onEvent(&held_event);
    }
  }
}

EventKeyboard InputManager::toEventKeyboard(sf::Event::KeyEvent key_event) const {
  EventKeyboard keyboard_event;
  keyboard_event.setKey(toEngineKey(key_event.code));
  LogManager::getInstance().writeLog(15,
                                     "InputManager::toEventKeyboard(): Keyboard event '%c' (%d)",
                                     keyboard_event.getKey(), key_event.code);
  return keyboard_event;
}

} // namespace tq
