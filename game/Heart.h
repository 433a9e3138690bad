#pragma once
// A pick-up that a dying monster may leave; the hero takes it for a point of health.
#include "world/Object.h"

class Heart : public tq::Object {
public:
  // Sets the sprite "heart", the type "Heart" and the solidness SOFT; the creator places it.
  Heart();
};
