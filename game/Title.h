#pragma once
// The title picture, shown when the program starts: the first keyboard event starts the one game
// of this run (dungeon, hero, first room, health display, pause key, music). The world manager
// owns it; the first room's building removes it.
#include "world/Object.h"

class Title : public tq::Object {
public:
  Title();
  // Starts the game on the first keyboard event of any key and action; 1 for that event only.
  int eventHandler(const tq::Event *p_event) override;

  bool isStarted() const { return started; }

private:
  void startGame();

  bool started;
};
