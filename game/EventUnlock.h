#pragma once
// The game's own event: the last monster of the room is gone, so the doors open. Door pieces
// register for it with the world manager, and it is sent through the world manager's onEvent.
#include <string>

#include "core/Event.h"

extern const std::string UNLOCK_EVENT;

class EventUnlock : public tq::Event {
public:
  EventUnlock();
};
