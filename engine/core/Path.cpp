/*
 * A Path keeps its waypoints and the index of the current one. getCurrentNode, next and isDone
 * walk the waypoints in order. toString walks a copy of the path from its start.
 */
#include "core/Path.h"

#include "core/utility.h"

#include <cstddef>

namespace tq {

Path::Path() : nodes(), index(0) {}

void Path::setNodes(const std::vector<Vector> &new_nodes) {
  nodes = new_nodes;
}

int Path::getIndex() const {
  return index;
}

int Path::setIndex(int new_index) {
  // An empty path accepts no index, so setIndex always fails on it.
  if (new_index < 0 || new_index >= nodeCount()) {
    return -1;
  }
  index = new_index;
  return 0;
}

Vector Path::getCurrentNode() const {
  if (isDone()) {
    return Vector();
  }
  return nodes[static_cast<std::size_t>(index)];
}

void Path::next() {
  // Stopping at nodeCount leaves the index one past the last waypoint, where isDone holds.
  if (index < nodeCount()) {
    index++;
  }
}

bool Path::isDone() const {
  return index >= nodeCount();
}

int Path::nodeCount() const {
  return static_cast<int>(nodes.size());
}

std::string toString(Path path) {
  std::string text;
  // Only the copy's index is reset, not the caller's; on an empty path this fails and the loop
  // does not run.
  path.setIndex(0);
  while (!path.isDone()) {
    const Vector node = path.getCurrentNode();
    text += toString(node.getX()) + " " + toString(node.getY()) + "|";
    path.next();
  }
  return text;
}

} // namespace tq
