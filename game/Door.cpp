/*
 * A hard doorway piece that deletes itself when the room unlocks.
 */
#include "Door.h"

#include "EventUnlock.h"
#include "Room.h"
#include "world/WorldManager.h"
#include "globals.h"

Door::Door() {
  setSprite("door");
  setType("Door");
  setSolidness(tq::HARD);
  registerInterest(UNLOCK_EVENT);
}

int Door::eventHandler(const tq::Event *p_event) {
  if (p_event->getType() == UNLOCK_EVENT) {
    tq::WorldManager::getInstance().markForDelete(this);
    // Every door piece gets the event and sets the same flag; with no current room the flag is
    // skipped.
    if (current_room) {
      current_room->cleared = true;
    }
  }
  return 0;
}
