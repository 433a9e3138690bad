#pragma once
// Plays Dungeon through the keyboard a player has: each step it looks at the screen (RoomView),
// lets its planner choose, and hands the engine the arrow keys held and the Space presses, as
// the window would. On the title it presses Space to start; asked to, it quits the end picture
// with Q. Owns its planner, the tally of its game and the keys it holds.
#include <vector>

#include "AutoPlanner.h"
#include "PlayTally.h"
#include "input/InputSource.h"

class AutoPlayer : public tq::InputSource {
public:
  void collect(std::vector<tq::InputEvent> &events) override;
  // After this many steps of play without an end the autoplayer stops the game loop (0: never).
  void setStepLimit(int steps) { step_limit = steps; }
  // After its game has ended, the autoplayer lets the end picture show this many steps and
  // presses Q, as a player done playing would (0: it never quits).
  void setQuitAfterEnd(int steps) { quit_after_end = steps; }

  const AutoPlanner &getPlanner() const { return planner; }
  // How the game played so far has gone.
  const PlayTally &getTally() const { return tally; }

private:
  void press(tq::Keyboard::Key key, std::vector<tq::InputEvent> &events);
  void hold(const KeyChoice &choice, std::vector<tq::InputEvent> &events);

  AutoPlanner planner;
  PlayTally tally;
  std::vector<tq::Keyboard::Key> held;
  // The key pressed in the last step, let go of in this one.
  tq::Keyboard::Key pressed = tq::Keyboard::UNDEFINED_KEY;
  int step_limit = 0;
  int quit_after_end = 0;
  int steps_since_end = 0;
};
