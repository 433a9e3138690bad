#pragma once
// A pick-up that a dying monster may leave; the hero takes it for a timed double sword.
#include "world/Object.h"

class Powerup : public tq::Object {
public:
  // Sets the sprite "powerup", the type "Powerup" and the solidness SOFT; the creator places it.
  Powerup();
};
