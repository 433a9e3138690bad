#pragma once
// The window's keyboard and mouse as an input source: drains the window's event queue, then
// reports held buttons and held keys. Borrows the DisplayManager's window.
#include <memory>
#include <vector>

#include <SFML/Window/Event.hpp>

#include "input/InputSource.h"

namespace tq {

class HeldInput;

class WindowInput : public InputSource {
public:
  WindowInput();
  ~WindowInput() override;
  WindowInput(const WindowInput &) = delete;
  WindowInput &operator=(const WindowInput &) = delete;

  // Turns key repeat off on the window: a held key reports one press, then held-key events.
  void open(sf::Window &window);
  // Turns key repeat back on.
  void close(sf::Window &window);

  void collect(std::vector<InputEvent> &events) override;

  // The engine key for an SFML key code; keys without one of their own get SFML's code + 97.
  static Keyboard::Key engineKey(sf::Keyboard::Key code);
  // The engine keys that report being held, in the order their held events are sent.
  static const std::vector<Keyboard::Key> &heldKeys();

private:
  // False when the window was closed, which ends this step's input.
  bool collectQueued(sf::Window &window, std::vector<InputEvent> &events);
  Mouse::Button clickedButton(const sf::Event::MouseButtonEvent &button_event);
  void collectHeldButtons(std::vector<InputEvent> &events);
  void collectHeldKeys(std::vector<InputEvent> &events);

  std::unique_ptr<HeldInput> held_input;
};

} // namespace tq
