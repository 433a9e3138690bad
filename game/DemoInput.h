#pragma once
// The keys during a demo game: the autoplayer's, while the window's own keyboard is watched for a
// key press that ends the demo. After the demo it swallows the window's keys until none is held,
// so that the key that ended the demo does not also start a game, then gives the input manager
// its window back. One for the game (demoInput()); owns the autoplayer of the demo in progress.
#include <memory>
#include <vector>

#include "AutoPlayer.h"
#include "input/InputSource.h"
#include "input/WindowInput.h"

class DemoInput : public tq::InputSource {
public:
  // Puts a new autoplayer at the keys.
  void begin();
  // The autoplayer stops; the window's keys are swallowed until none is held.
  void finish();

  bool isPlaying() const { return state == State::PLAYING; }
  // A key was pressed during the demo.
  bool isEndRequested() const { return state == State::END_REQUESTED; }

  void collect(std::vector<tq::InputEvent> &events) override;

private:
  enum class State { IDLE, PLAYING, END_REQUESTED, RELEASING };

  // The window's events of this step, or none without a window.
  std::vector<tq::InputEvent> windowEvents();

  State state = State::IDLE;
  std::unique_ptr<AutoPlayer> player;
  tq::WindowInput window;
  bool window_open = false;
};

DemoInput &demoInput();
