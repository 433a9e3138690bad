#pragma once

#include "core/Event.h"
#include "core/Path.h"

#include <string>

namespace tq {

extern const std::string PATH_EVENT;

// The outcome of a path search, sent to the object that asked for it: the search's final
// status (2 found, 0 none) and the path found.
class EventPath : public Event {
public:
  EventPath();

  void setResult(int new_result);
  int getResult() const;
  // Copies the waypoints and the current index.
  void setPath(Path new_path);
  Path getPath() const;

private:
  int result;
  Path path;
};

} // namespace tq
