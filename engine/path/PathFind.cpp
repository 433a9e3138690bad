#include "path/PathFind.h"

#include "core/LogManager.h"
#include "world/Object.h"
#include "world/ObjectList.h"
#include "world/ObjectListIterator.h"
#include "world/WorldManager.h"
#include "world/geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace tq {

namespace {

// Truncates towards zero. Values beyond int's range, and NaN, give a cell outside every world
// instead of an undefined conversion.
int truncateToCell(float value) {
  if (value > -2.0e9f && value < 2.0e9f)
    return static_cast<int>(value);
  return INT_MIN;
}

Cell cellOf(Vector position) {
  return Cell{truncateToCell(position.getX()), truncateToCell(position.getY())};
}

Vector positionOf(Cell cell) {
  return Vector(static_cast<float>(cell.x), static_cast<float>(cell.y));
}

// Square roots in double precision, narrowed to float, so that every search adds up the same
// costs whatever the compiler does with intermediate precision.
float stepCost(int dx, int dy) {
  return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

float estimate(Cell from, Cell to) {
  const double dx = static_cast<double>(from.x) - to.x;
  const double dy = static_cast<double>(from.y) - to.y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

} // namespace

bool operator==(Cell a, Cell b) {
  return a.x == b.x && a.y == b.y;
}

bool operator!=(Cell a, Cell b) {
  return !(a == b);
}

PathFind::PathFind(Object *p_new_obj, Vector new_goal, Object *p_target)
    : p_obj(p_new_obj), has_target(p_target != nullptr), target_box(), start{0, 0},
      goal(cellOf(new_goal)), rows(0), columns(0), found(false) {
  if (p_target)
    target_box = p_target->getBox();
  if (p_obj)
    start = cellOf(p_obj->getPosition());
  // Without a searcher there is nothing to ask the world about.
  if (!p_obj || !allocateNodeGraph()) {
    rows = 0;
    columns = 0;
  }
}

// One node per cell of the world boundary; an empty boundary, or one too large to hold, leaves
// the search without a graph, which cycleOnce reports.
bool PathFind::allocateNodeGraph() {
  const Box boundary = WorldManager::getInstance().getBoundary();
  rows = truncateToCell(boundary.getVertical());
  columns = truncateToCell(boundary.getHorizontal());
  if (rows <= 0 || columns <= 0 || static_cast<long long>(rows) * columns > INT_MAX)
    return false;
  try {
    node_graph.assign(static_cast<std::size_t>(rows) * columns, Node());
    open_list = OpenHeap(rows * columns);
    closed_list.reserve(node_graph.size());
  } catch (const std::bad_alloc &) {
    node_graph.clear();
    return false;
  }
  return true;
}

bool PathFind::isInGraph(Cell cell) const {
  return cell.x >= 0 && cell.x < columns && cell.y >= 0 && cell.y < rows;
}

int PathFind::cycleOnce() {
  LogManager &log_manager = LogManager::getInstance();
  if (node_graph.empty()) {
    log_manager.writeLog("PathFind::cycleOnce(): node graph not allocated.  Cannot find path.");
    return 0;
  }
  if (!isInGraph(start) || !isInGraph(goal)) {
    log_manager.writeLog("PathFind::cycleOnce(): start (%d,%d) or goal (%d,%d) outside the "
                         "world.  Cannot find path.",
                         start.x, start.y, goal.x, goal.y);
    return 0;
  }
  const Cell current = chooseCurrent();
  close(current);
  if (current == goal)
    found = true;
  if (touchesTarget(current)) {
    found = true;
    goal = current;
  }
  if (found)
    return 2;
  openNeighbours(current);
  return open_list.isEmpty() ? 0 : 1;
}

// The start cell before anything is open; afterwards the open cell with the smallest f, the
// one opened last among equals.
Cell PathFind::chooseCurrent() {
  if (open_list.isEmpty())
    return start;
  return cellAt(open_list.pop());
}

void PathFind::close(Cell cell) {
  nodeAt(cell).closed = true;
  closed_list.push_back(cell);
}

bool PathFind::touchesTarget(Cell cell) const {
  if (!has_target)
    return false;
  Box target_at_goal = target_box;
  target_at_goal.setCorner(target_box.getCorner() + positionOf(goal));
  return boxIntersectsBox(getWorldBox(p_obj, positionOf(cell)), target_at_goal);
}

// Row by row from the row above, left to right, so that ties are settled the same way every time.
void PathFind::openNeighbours(Cell current) {
  // The world may have shrunk since the graph was made; the graph bounds it if it grew.
  const Box boundary = WorldManager::getInstance().getBoundary();
  const Cell end{std::min(columns, truncateToCell(boundary.getHorizontal())),
                 std::min(rows, truncateToCell(boundary.getVertical()))};
  for (int dy = -1; dy <= 1; dy++)
    for (int dx = -1; dx <= 1; dx++)
      if (dx != 0 || dy != 0)
        openNeighbour(current, Cell{current.x + dx, current.y + dy}, end);
}

// Opens next, or gives it a cheaper (or equally cheap) route through current.
void PathFind::openNeighbour(Cell current, Cell next, Cell end) {
  if (next.x < 0 || next.x >= end.x || next.y < 0 || next.y >= end.y)
    return;
  Node &node = nodeAt(next);
  if (node.closed || isBlocked(next))
    return;
  // A diagonal step may cut a corner, but not squeeze between two blocked cells.
  if (next.x != current.x && next.y != current.y && isBlocked(Cell{next.x, current.y}) &&
      isBlocked(Cell{current.x, next.y}))
    return;
  const float cost = nodeAt(current).g + stepCost(next.x - current.x, next.y - current.y);
  const int index = indexOf(next);
  const bool is_open = open_list.contains(index);
  if (is_open && cost > node.g)
    return;
  node.parent = current;
  node.g = cost;
  node.f = cost + estimate(next, goal);
  if (is_open)
    open_list.lower(index, node.f);
  else
    open_list.push(index, node.f);
}

// The world is asked once per cell: a search takes the world as it stood when it looked.
bool PathFind::isBlocked(Cell cell) {
  Node &node = nodeAt(cell);
  if (node.blocked == Blocked::UNKNOWN)
    node.blocked = queryBlocked(cell) ? Blocked::BLOCKED : Blocked::FREE;
  return node.blocked == Blocked::BLOCKED;
}

// The first hard object the searcher would touch there decides; soft ones are passed over, and
// whatever stands on the goal never blocks the way to it.
bool PathFind::queryBlocked(Cell cell) const {
  const ObjectList collisions = WorldManager::getInstance().getCollisions(p_obj, positionOf(cell));
  for (ObjectListIterator it(&collisions); !it.isDone(); it.next()) {
    const Object *p_other = it.currentObject();
    if (p_other->getSolidness() == HARD)
      return !boxContainsPosition(getWorldBox(p_other), positionOf(goal));
  }
  return false;
}

Path PathFind::makePath() const {
  Path path;
  if (!found)
    return path;
  std::vector<Vector> nodes;
  for (Cell cell = goal; cell != start; cell = nodeAt(cell).parent)
    nodes.push_back(positionOf(cell));
  nodes.push_back(positionOf(start));
  std::reverse(nodes.begin(), nodes.end());
  path.setNodes(nodes);
  return path;
}

} // namespace tq
