#pragma once
// The keys of a game in play: P or Escape, pressed while the hero plays, holds the world still and
// shows "Paused" in the half of the screen the hero is not in; pressed again, play goes on where
// it stopped. Q quits, paused or not. A view object, so that it stays through room changes; the
// world manager owns it.
#include "FrozenWorld.h"
#include "world/ViewObject.h"

class Pause : public tq::ViewObject {
public:
  // Hidden until the first pause; drawn beneath the other view objects.
  Pause();

  // 1 for a press of P or Escape, which pauses or resumes, and of Q; view events as any view
  // object.
  int eventHandler(const tq::Event *p_event) override;
  // While paused: the still world, then the notice on top of it.
  int draw() override;

  bool isPaused() const { return world.isFrozen(); }

private:
  void toggle();
  void placeAwayFromHero();

  FrozenWorld world;
};
