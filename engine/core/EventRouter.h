#pragma once
// Which manager delivers each kind of event, so that an object registers its interest without
// knowing the managers of the layers above it. The loop, which knows them all, enters the routes.
#include <string>

namespace tq {

class Manager;

struct EventRoute {
  // Whether the route's manager delivers events of event_type.
  bool (*delivers)(const std::string &event_type);
  // The manager itself, made on first use like every manager.
  Manager &(*manager)();
};

// Enters a route; routes entered earlier are asked first. Safe before main() runs.
void addEventRoute(EventRoute route);
// The manager of the first route that delivers event_type, or nullptr when none does.
Manager *routedManager(const std::string &event_type);

} // namespace tq
