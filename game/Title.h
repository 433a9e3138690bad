#pragma once
// The title picture, shown when the program starts and after each game: a key starts a game
// (dungeon, hero, first room, health and status line, monster markers, pause key, music); Q quits
// instead. The world manager owns it; the first room's building removes it.
#include "world/Object.h"

class Title : public tq::Object {
public:
  // `needs_press`: only a key pressed from now on starts the game, not one still held (or let go)
  // from the screen before.
  explicit Title(bool needs_press = false);
  // Starts the game on the first keyboard event of any key but Q (a press, unless `needs_press`);
  // 1 for that event, and for a press of Q, which quits.
  int eventHandler(const tq::Event *p_event) override;

  bool isStarted() const { return started; }

private:
  void startGame();

  bool started;
  bool needs_press;
};
