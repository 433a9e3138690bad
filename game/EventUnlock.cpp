/*
 * Defines the unlock event's type name and gives it to each new unlock event.
 */
#include "EventUnlock.h"

const std::string UNLOCK_EVENT = "unlock";

EventUnlock::EventUnlock() {
  setType(UNLOCK_EVENT);
}
