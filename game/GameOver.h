#pragma once
// The end-of-game picture, "you-win" or "you-died": it stops the music and, 180 steps later, tells
// the game loop to end. The world manager owns it.
#include "world/Object.h"

class GameOver : public tq::Object {
public:
  explicit GameOver(bool won);
  // Counts steps down; 1 for the step on which it ends the game loop, 0 otherwise.
  int eventHandler(const tq::Event *p_event) override;

  int getCountdown() const { return countdown; }

private:
  int countdown;
};
