#pragma once
// The title picture, shown when the program starts and after each game: a key starts a game
// (dungeon, hero, first room, health and status line, monster markers, pause key, music); Q quits
// instead. Left without a key for the configured time, it hands the keys to the autoplayer for a
// demo game. The world manager owns it; the first room's building removes it.
#include "world/Object.h"

class Title : public tq::Object {
public:
  // `needs_press`: only a key pressed from now on starts the game, not one still held (or let go)
  // from the screen before.
  explicit Title(bool needs_press = false);
  // Starts the game on the first keyboard event of any key but Q (a press, unless `needs_press`);
  // 1 for that event, and for a press of Q, which quits. Counts steps without a key, and starts
  // the demo when they reach the configured time.
  int eventHandler(const tq::Event *p_event) override;

  bool isStarted() const { return started; }

private:
  void startGame();
  void countIdleStep();

  bool started;
  bool needs_press;
  // Steps without a key before the demo starts; 0 for never.
  int demo_steps;
  int idle_steps;
};
