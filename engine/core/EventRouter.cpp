#include "core/EventRouter.h"

#include <vector>

namespace tq {

namespace {

// Made on first use, so that routes may be entered while static objects are being made.
std::vector<EventRoute> &routes() {
  static std::vector<EventRoute> entered;
  return entered;
}

} // namespace

void addEventRoute(EventRoute route) {
  routes().push_back(route);
}

Manager *routedManager(const std::string &event_type) {
  for (const EventRoute &route : routes()) {
    if (route.delivers(event_type))
      return &route.manager();
  }
  return nullptr;
}

} // namespace tq
