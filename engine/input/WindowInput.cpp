/*
 * Turns SFML window events and live key and button state into the engine's input events for one
 * step. collect drains the window queue through collectQueued, which emits presses, releases,
 * moves and clicks. It then appends PRESSED events for held mouse buttons and KEY_DOWN events for
 * held keys, both read through the HeldInput object this class owns. A Closed event ends the step
 * early, with the close event last. Key codes go through one mapping, toEngineKey, which the
 * terminal source also uses through engineKey and heldKeys, so both sources name and order keys
 * alike.
 */
#include "input/WindowInput.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

#include "core/LogManager.h"
#include "graphics/DisplayManager.h"
#include "input/HeldInput.h"
#include "input/InputManager.h"

namespace tq {

namespace {

// Pairs an SFML key with its engine key for the table lookup in toEngineKey.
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
// Guards the list's length: adding or removing a key here must change this count too.
static_assert(sizeof(HELD_KEYS) / sizeof(HELD_KEYS[0]) == 71, "71 keys are polled for holding");

// Inclusive at both ends, so isInRange(F12, F1, F12) is true.
bool isInRange(int code, int first, int last) {
  return code >= first && code <= last;
}

// Searches KEY_MAP first and only then the ranges, so a key listed in both gets its table entry.
// Num0 is in the table because it falls outside the Num1 to Num9 range. Ranges map by offset:
// sf::Keyboard::F5 gives Keyboard::F1 + 4, and sf::Keyboard::C gives Keyboard::A + 2.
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

// Keeps only the key from InputManager's conversion; the action comes from the caller, as the SFML
// event type tells it.
InputEvent keyEvent(sf::Event::KeyEvent key_event, EventKeyboardAction action) {
  const EventKeyboard keyboard_event = InputManager::getInstance().toEventKeyboard(key_event);
  return InputEvent::keyboard(keyboard_event.getKey(), action);
}

// Every mouse position this source reports, queued or polled, goes through this one conversion
// from window pixels.
Vector pixelsToCells(int x, int y) {
  return pixelsToSpaces(Vector(static_cast<float>(x), static_cast<float>(y)));
}

} // namespace

// HeldInput is only forward-declared in the header, so the destructor is defaulted here, where its
// type is complete.
WindowInput::WindowInput() : held_input(std::make_unique<HeldInput>()) {}

WindowInput::~WindowInput() = default;

void WindowInput::open(sf::Window &window) {
  window.setKeyRepeatEnabled(false);
  held_input->open(window);
}

void WindowInput::close(sf::Window &window) {
  window.setKeyRepeatEnabled(true);
  held_input->close();
}

// Exposed so that the terminal source maps keys it knows only by SFML code, such as Home or '[',
// the same way the window does.
Keyboard::Key WindowInput::engineKey(sf::Keyboard::Key code) {
  return toEngineKey(code);
}

const std::vector<Keyboard::Key> &WindowInput::heldKeys() {
  // Built once, on the first call, in HELD_KEYS order; the terminal source walks it to send its
  // KEY_DOWN events in the same order as this one.
  static const std::vector<Keyboard::Key> keys = [] {
    std::vector<Keyboard::Key> engine_keys;
    for (sf::Keyboard::Key code : HELD_KEYS)
      engine_keys.push_back(toEngineKey(code));
    return engine_keys;
  }();
  return keys;
}

void WindowInput::collect(std::vector<InputEvent> &events) {
  sf::RenderWindow *p_window = DisplayManager::getInstance().getWindow();
  // Without a window nothing is read: the problem is logged and the step gets no events.
  if (!p_window) {
    LogManager::getInstance().writeLog(
        "InputManager::getInput(): DisplayManager unexpectedly returned null window!");
    return;
  }
  // Buttons and keys are read at most once each in a step, when first asked about.
  held_input->forget();
  // After a close nothing else is added, so the close event stays the last one of the step.
  if (!collectQueued(*p_window, events))
    return;
  collectHeldButtons(events);
  collectHeldKeys(events);
}

bool WindowInput::collectQueued(sf::Window &window, std::vector<InputEvent> &events) {
  sf::Event event;
  // Returning on Closed leaves any later events in the window's queue unread this step.
  while (window.pollEvent(event)) {
    switch (event.type) {
    case sf::Event::Closed:
      events.push_back(InputEvent::close());
      return false;
    case sf::Event::KeyPressed:
      events.push_back(keyEvent(event.key, KEY_PRESSED));
      break;
    case sf::Event::KeyReleased:
      events.push_back(keyEvent(event.key, KEY_RELEASED));
      break;
    case sf::Event::MouseMoved:
      events.push_back(InputEvent::mouse(MOVED, Mouse::UNDEFINED_MOUSE_BUTTON,
                                         pixelsToCells(event.mouseMove.x, event.mouseMove.y)));
      break;
    case sf::Event::MouseButtonPressed:
      events.push_back(
          InputEvent::mouse(CLICKED, clickedButton(event.mouseButton),
                            pixelsToCells(event.mouseButton.x, event.mouseButton.y)));
      break;
    // Mouse button releases and all other event types add nothing; buttons still down are found by
    // polling instead.
    default:
      break;
    }
  }
  return true;
}

// Only the right button is read from the event; left and middle come from the live state.
Mouse::Button WindowInput::clickedButton(const sf::Event::MouseButtonEvent &button_event) {
  // Later checks win: a right-button event while the left button is down gives LEFT, and with the
  // middle button also down it gives MIDDLE.
  Mouse::Button button = Mouse::UNDEFINED_MOUSE_BUTTON;
  if (button_event.button == sf::Mouse::Right)
    button = Mouse::RIGHT;
  if (held_input->isButtonDown(sf::Mouse::Left))
    button = Mouse::LEFT;
  if (held_input->isButtonDown(sf::Mouse::Middle))
    button = Mouse::MIDDLE;
  return button;
}

void WindowInput::collectHeldButtons(std::vector<InputEvent> &events) {
  // One pointer position, read once, is given to every held button in this step.
  const sf::Vector2i pointer = held_input->pointerPosition();
  const Vector position = pixelsToCells(pointer.x, pointer.y);
  const std::pair<sf::Mouse::Button, Mouse::Button> buttons[] = {
      {sf::Mouse::Left, Mouse::LEFT},
      {sf::Mouse::Right, Mouse::RIGHT},
      {sf::Mouse::Middle, Mouse::MIDDLE},
  };
  // The order is left, right, middle, which sets the order of the PRESSED events.
  for (const auto &[sfml_button, engine_button] : buttons)
    if (held_input->isButtonDown(sfml_button))
      events.push_back(InputEvent::mouse(PRESSED, engine_button, position));
}

void WindowInput::collectHeldKeys(std::vector<InputEvent> &events) {
  // One KEY_DOWN for each key that is down, in HELD_KEYS order.
  for (sf::Keyboard::Key code : HELD_KEYS)
    if (held_input->isKeyDown(code))
      events.push_back(InputEvent::keyboard(toEngineKey(code), KEY_DOWN));
}

} // namespace tq
