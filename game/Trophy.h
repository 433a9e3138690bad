#pragma once
// The prize in the middle of the trophy room: the hero wins by touching it.
#include "world/Object.h"

class Trophy : public tq::Object {
public:
  // Sets the sprite "trophy", the type "Trophy" and the solidness SOFT; the creator places it.
  Trophy();
  // A collision with the hero removes both and shows the winning screen. 1 for every collision.
  int eventHandler(const tq::Event *p_event) override;
};
