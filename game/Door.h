#pragma once
// One piece of a closed doorway in a wall; it removes itself when the room is unlocked, leaving the
// gap through which the hero walks to the neighbouring room.
#include "world/Object.h"

class Door : public tq::Object {
public:
  // Sets the sprite "door", the type "Door", the solidness HARD and asks for "unlock".
  Door();
  // On "unlock": removes this piece and marks the current room cleared. Always 0.
  int eventHandler(const tq::Event *p_event) override;
};
