#pragma once
// Turns the window's keyboard and mouse activity into engine events once per game step.
// Borrows the window of the DisplayManager; sends to objects registered for keyboard or mouse.
#include <string>

#include <SFML/Window/Event.hpp>

#include "core/EventKeyboard.h"
#include "core/EventMouse.h"
#include "core/Manager.h"
#include "input/HeldInput.h"

namespace tq {

class InputManager : public Manager {
public:
  static InputManager &getInstance();
  InputManager(const InputManager &) = delete;
  InputManager &operator=(const InputManager &) = delete;

  // Only keyboard and mouse events come from this manager.
  bool isValid(std::string event_type) const override;

  int startUp() override;
  void shutDown() override;

  // Drains the window's event queue, then sends held-button and held-key events.
  void getInput();

  // A keyboard event whose key is mapped from the SFML key code; the action is left unset.
  EventKeyboard toEventKeyboard(sf::Event::KeyEvent key_event) const;

private:
  InputManager();
  // Turns key repeat off on the display's window; -1 if the display has not started.
  int prepareWindow();
  // False when the window was closed, which ends this step's input.
  bool sendQueuedEvents(sf::Window &window);
  void sendKey(sf::Event::KeyEvent key_event, EventKeyboardAction action);
  void sendMouse(EventMouseAction action, Mouse::Button button, Vector position);
  Mouse::Button clickedButton(const sf::Event::MouseButtonEvent &button_event);
  void sendHeldButtons();
  void sendHeldKeys();

  HeldInput held_input;
};

} // namespace tq
