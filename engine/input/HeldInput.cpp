/*
 * Answers whether keys and mouse buttons are held, and where the pointer is, from a separate X
 * connection. open maps each polled SFML key to an X key code once. After that, isKeyDown reads
 * one 256-bit key map and isButtonDown and pointerPosition share one pointer query. The answers
 * stay cached until forget is called, so a step's questions all see the same moment. Without a
 * display connection, each question goes to SFML instead.
 */
#include "input/HeldInput.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace tq {

namespace {

// Pairs an SFML key with the X key symbol of the same key.
struct KeySymbol {
  sf::Keyboard::Key key;
  KeySym symbol;
};

// The X key symbols of the keys polled for holding, as SFML names them.
const KeySymbol KEY_SYMBOLS[] = {
    {sf::Keyboard::Up, XK_Up},
    {sf::Keyboard::Down, XK_Down},
    {sf::Keyboard::Left, XK_Left},
    {sf::Keyboard::Right, XK_Right},
    {sf::Keyboard::Space, XK_space},
    {sf::Keyboard::Enter, XK_Return},
    {sf::Keyboard::Tab, XK_Tab},
    {sf::Keyboard::Escape, XK_Escape},
    {sf::Keyboard::Pause, XK_Pause},
    {sf::Keyboard::Subtract, XK_KP_Subtract},
    {sf::Keyboard::Add, XK_KP_Add},
    {sf::Keyboard::Tilde, XK_grave},
    {sf::Keyboard::Period, XK_period},
    {sf::Keyboard::Comma, XK_comma},
    {sf::Keyboard::Slash, XK_slash},
    {sf::Keyboard::Equal, XK_equal},
    {sf::Keyboard::Backslash, XK_backslash},
    {sf::Keyboard::Multiply, XK_KP_Multiply},
    {sf::Keyboard::Quote, XK_apostrophe},
    {sf::Keyboard::Semicolon, XK_semicolon},
    {sf::Keyboard::LControl, XK_Control_L},
    {sf::Keyboard::RControl, XK_Control_R},
    {sf::Keyboard::LShift, XK_Shift_L},
    {sf::Keyboard::RShift, XK_Shift_R},
    {sf::Keyboard::Backspace, XK_BackSpace},
};

// Letters, digits and function keys run in order in both SFML's keys and X's symbols.
struct KeyRun {
  sf::Keyboard::Key first_key;
  sf::Keyboard::Key last_key;
  KeySym first_symbol;
};

// The keys of each run map by offset: sf::Keyboard::C, two after A, takes XK_a + 2, which is XK_c.
const KeyRun KEY_RUNS[] = {
    {sf::Keyboard::A, sf::Keyboard::Z, XK_a},
    {sf::Keyboard::Num0, sf::Keyboard::Num9, XK_0},
    {sf::Keyboard::F1, sf::Keyboard::F10, XK_F1},
};

} // namespace

HeldInput::~HeldInput() {
  close();
}

void HeldInput::open(const sf::Window &window) {
  // Closing first drops any earlier connection and key codes, so open may be called again.
  close();
  p_display = XOpenDisplay(nullptr);
  // The window is kept even when the connection fails, because the SFML fallback for the pointer
  // position needs it.
  p_window = &window;
  if (!p_display)
    return;
  // The key codes are looked up once: the lookup asks the server for its keyboard mapping.
  for (const KeySymbol &pair : KEY_SYMBOLS)
    key_codes[pair.key] = XKeysymToKeycode(p_display, pair.symbol);
  for (const KeyRun &run : KEY_RUNS)
    for (int key = run.first_key; key <= run.last_key; key++)
      key_codes[key] = XKeysymToKeycode(p_display, run.first_symbol + (key - run.first_key));
}

void HeldInput::close() {
  if (p_display)
    XCloseDisplay(p_display);
  p_display = nullptr;
  p_window = nullptr;
  // A code of 0 marks a key with no X key code; isKeyDown reads such a key as up.
  key_codes.fill(0);
  forget();
}

void HeldInput::forget() {
  keys_read = false;
  pointer_read = false;
}

bool HeldInput::isKeyDown(sf::Keyboard::Key key) {
  if (!p_display)
    return sf::Keyboard::isKeyPressed(key);
  // The range check keeps the index inside key_codes before it is used.
  if (key < 0 || key >= sf::Keyboard::KeyCount || key_codes[key] == 0)
    return false;
  readKeys();
  unsigned char code = key_codes[key];
  // The key map holds one bit per key code, eight codes to a byte: code 38 is bit 6 of byte 4.
  return (key_map[code / 8] & (1 << (code % 8))) != 0;
}

bool HeldInput::isButtonDown(sf::Mouse::Button button) {
  if (!p_display)
    return sf::Mouse::isButtonPressed(button);
  readPointer();
  switch (button) {
  case sf::Mouse::Left:
    return (button_mask & Button1Mask) != 0;
  case sf::Mouse::Middle:
    return (button_mask & Button2Mask) != 0;
  case sf::Mouse::Right:
    return (button_mask & Button3Mask) != 0;
  default:
    return false;
  }
}

sf::Vector2i HeldInput::pointerPosition() {
  if (!p_display)
    return p_window ? sf::Mouse::getPosition(*p_window) : sf::Vector2i();
  readPointer();
  return pointer;
}

void HeldInput::readKeys() {
  if (keys_read)
    return;
  // Only the first key question of a step queries the server; later ones reuse key_map until
  // forget.
  XQueryKeymap(p_display, key_map);
  keys_read = true;
}

void HeldInput::readPointer() {
  if (pointer_read)
    return;
  ::Window root = 0;
  ::Window child = 0;
  int root_x = 0;
  int root_y = 0;
  button_mask = 0;
  pointer = sf::Vector2i();
  // The window-relative coordinates go straight into pointer. The root-relative ones and the root
  // and child windows are not used.
  XQueryPointer(p_display, p_window->getSystemHandle(), &root, &child, &root_x, &root_y, &pointer.x,
                &pointer.y, &button_mask);
  pointer_read = true;
}

} // namespace tq
