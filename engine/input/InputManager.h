#pragma once
// Turns the step's keyboard and mouse activity into engine events once per game step. The
// events come from an input source: the DisplayManager's window, or the terminal it draws in,
// unless another is set.
// Sends to objects registered for keyboard or mouse.
#include <memory>
#include <string>
#include <vector>

#include <SFML/Window/Event.hpp>

#include "core/EventKeyboard.h"
#include "core/EventMouse.h"
#include "core/Manager.h"
#include "input/InputEvent.h"
#include "input/InputSource.h"
#include "input/InputState.h"

namespace tq {

class TerminalInput;
class WindowInput;

class InputManager : public Manager {
public:
  static InputManager &getInstance();
  ~InputManager() override;
  InputManager(const InputManager &) = delete;
  InputManager &operator=(const InputManager &) = delete;

  // Only keyboard and mouse events come from this manager.
  bool isValid(std::string event_type) const override;

  int startUp() override;
  void shutDown() override;

  // Collects the step's events from the source and sends them; a close event ends the game
  // through the close handler.
  void getInput();
  // Called when the window is closed: the game loop enters the one that sets game over.
  static void setCloseHandler(void (*on_close)());

  // Takes the step's input from p_source instead of the display's (borrowed; nullptr gives the
  // display's back). A source set here is asked even when headless.
  void setSource(InputSource *p_source);
  InputSource *getSource() const;
  // A source that takes the place of any other while set (a replay, which must not be displaced
  // by the game's own source); nullptr ends it. Borrowed.
  void setOverride(InputSource *p_override);
  // The events sent in the last getInput(), in the order they were sent.
  const std::vector<InputEvent> &getStepEvents() const;

  // Whether a key is down now, as this step's events and the earlier ones tell it: from its
  // press until its release. A tap that presses and releases within one step sends both events
  // and reads as up afterwards.
  bool isKeyDown(Keyboard::Key key) const;
  // Whether a mouse button was clicked or held in this step.
  bool isButtonDown(Mouse::Button button) const;

  // A keyboard event whose key is mapped from the SFML key code; the action is left unset.
  EventKeyboard toEventKeyboard(sf::Event::KeyEvent key_event) const;

private:
  InputManager();
  // Turns key repeat off on the display's window; -1 if the display has not started.
  int prepareWindow();
  void send(const InputEvent &event);

  std::unique_ptr<WindowInput> window_input;
  std::unique_ptr<TerminalInput> terminal_input;
  InputSource *p_source = nullptr;
  InputSource *p_override = nullptr;
  std::vector<InputEvent> step_events;
  InputState input_state;
};

} // namespace tq
