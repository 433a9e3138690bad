#pragma once
// The end-of-game picture, "you-win" or "you-died": it stops the music and, a second later, asks
// "Press Space to play again, Q to quit". Space clears the world and brings back the title with a
// new dungeon to come; Q ends the game loop. The world manager owns it.
#include "world/Object.h"

class GameOver : public tq::Object {
public:
  explicit GameOver(bool won);
  ~GameOver() override;
  // Counts steps down to the prompt, then waits for Space or Q; 1 for the events it acts on.
  int eventHandler(const tq::Event *p_event) override;
  // The picture, and the prompt below it once it is shown.
  int draw() override;

  // Steps left before the prompt shows and Space is taken.
  int getCountdown() const { return countdown; }
  bool isPromptShown() const { return countdown <= 0; }

private:
  void beginReturn();
  void finishReturn();

  int countdown;
  // Space has been taken: the next steps clear the world for the title.
  bool answered;
  bool returning;
};

// The prompt of the end screens.
extern const char *const PLAY_AGAIN_PROMPT;
