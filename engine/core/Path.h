#pragma once

#include "core/Vector.h"

#include <string>
#include <vector>

namespace tq {

// A route through the world: waypoints in travel order and the index of the one being headed
// for. A plain value; copies carry both the waypoints and the index.
class Path {
public:
  Path();

  // Replaces the waypoints by a copy; the index stays as it is.
  void setNodes(const std::vector<Vector> &new_nodes);
  int getIndex() const;
  // 0 if new_index names a waypoint; otherwise -1 and nothing changes.
  int setIndex(int new_index);
  // The waypoint being headed for, or (0, 0) once the path is finished.
  Vector getCurrentNode() const;
  // Heads for the next waypoint; never moves past the end.
  void next();
  // True once every waypoint has been reached (always, for an empty path).
  bool isDone() const;

private:
  int nodeCount() const;

  std::vector<Vector> nodes;
  int index;
};

// The waypoints as text, each "x y|", from the first whatever the path's index.
std::string toString(Path path);

} // namespace tq
