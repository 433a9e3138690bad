#pragma once
// The short-lived blade of one swing: it drifts (or, powered, flies) in the swing's direction and
// removes itself after its time. Monsters react to touching it.
#include "core/Vector.h"
#include "world/Object.h"

// Steps a normal sword is out: short, so that a swing at close range does not hold the hero long.
const int SWORD_STEPS = 8;

class Sword : public tq::Object {
public:
  // `dir` is one of the four unit directions; any other gives a sword without a sprite.
  Sword(tq::Vector dir, bool powered);

  // Counts the sword's life down on every step; 1 for a step, 0 otherwise.
  int eventHandler(const tq::Event *p_event) override;

  tq::Vector getSwingDirection() const { return swing_direction; }
  int getTimeToLive() const { return time_to_live; }

private:
  int time_to_live;
  tq::Vector swing_direction;
};
