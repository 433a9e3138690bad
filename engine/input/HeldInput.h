#pragma once
// The keys and mouse buttons held down and the pointer's place in the window, read from the X
// server once per step: one key-map query and one pointer query, not one question per key.
#include <array>

#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>
#include <SFML/Window/Window.hpp>

struct _XDisplay;

namespace tq {

class HeldInput {
public:
  HeldInput() = default;
  ~HeldInput();
  HeldInput(const HeldInput &) = delete;
  HeldInput &operator=(const HeldInput &) = delete;

  // Opens a connection of its own to the window's X server and learns which key codes the keys
  // have. Without a connection, every answer comes from SFML's own per-key questions.
  void open(const sf::Window &window);
  void close();
  // Starts a new step: the next answers come from fresh queries.
  void forget();

  // Knows the keys polled for holding; any other key reads as up.
  bool isKeyDown(sf::Keyboard::Key key);
  bool isButtonDown(sf::Mouse::Button button);
  // The pointer relative to the window's top-left corner.
  sf::Vector2i pointerPosition();

private:
  void readKeys();
  void readPointer();

  _XDisplay *p_display = nullptr;
  const sf::Window *p_window = nullptr;
  std::array<unsigned char, sf::Keyboard::KeyCount> key_codes{};
  char key_map[32] = {};
  bool keys_read = false;
  bool pointer_read = false;
  sf::Vector2i pointer;
  unsigned int button_mask = 0;
};

} // namespace tq
