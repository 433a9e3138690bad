/*
 * Holds the event's type string; every event starts as UNDEFINED_EVENT until its constructor or
 * sender sets another.
 */
#include "core/Event.h"

namespace tq {

const std::string UNDEFINED_EVENT = "tq-undefined";

Event::Event() : event_type(UNDEFINED_EVENT) {}

Event::~Event() = default;

void Event::setType(std::string new_type) {
  event_type = std::move(new_type);
}

std::string Event::getType() const {
  return event_type;
}

} // namespace tq
