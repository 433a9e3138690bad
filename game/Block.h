#pragma once
// One piece of wall or of a room's obstacle: nothing passes through it.
#include "world/Object.h"

class Block : public tq::Object {
public:
  // Sets the sprite "block", the type "Block" and the solidness HARD; the creator places it.
  Block();
};
