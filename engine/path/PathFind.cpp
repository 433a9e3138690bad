#include "path/PathFind.h"

#include "core/Config.h"
#include "core/LogManager.h"
#include "path/NodeGraph.h"
#include "path/PathManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"
#include "world/geometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace tq {

namespace {

// The eight steps to a neighbour, row by row from the row above and left to right within a row,
// so that ties are settled the same way every time. A node keeps the number of the step that
// reached it.
const Cell STEPS[8] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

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
const float STRAIGHT_COST = 1;
const float DIAGONAL_COST = static_cast<float>(std::sqrt(2.0));

double stepCost(Cell step) {
  return step.x != 0 && step.y != 0 ? DIAGONAL_COST : STRAIGHT_COST;
}

// Below 2 to the 24th the sum of squares is exact in single precision, and then the single-
// precision root, rounded once, equals the double-precision one narrowed (double carries more
// than twice float's digits plus two, so rounding twice cannot differ), and it is quicker.
inline float euclideanEstimate(Cell from, Cell to) {
  const long long dx = static_cast<long long>(from.x) - to.x;
  const long long dy = static_cast<long long>(from.y) - to.y;
  const long long squares = dx * dx + dy * dy;
  if (squares < 16777216)
    return std::sqrt(static_cast<float>(squares));
  const double x = static_cast<double>(dx);
  const double y = static_cast<double>(dy);
  return static_cast<float>(std::sqrt(x * x + y * y));
}

// Diagonal steps as far as the shorter side goes, straight steps for the rest, at the search's own
// step costs: the cost of the cheapest route in a world without obstacles, so never more than
// any route's, and exact in double precision.
double octileEstimate(Cell from, Cell to) {
  const double dx = std::fabs(static_cast<double>(from.x) - to.x);
  const double dy = std::fabs(static_cast<double>(from.y) - to.y);
  const double diagonal = std::min(dx, dy);
  return std::max(dx, dy) - diagonal + static_cast<double>(DIAGONAL_COST) * diagonal;
}

} // namespace

// Which cells around a cell are blocked: all from one word when the snapshot holds them in one
// block it has read, otherwise cell by cell as the search asks, so that every block is read at
// the moment the search first asks about it.
class PathFind::Around {
public:
  Around(OccupancySnapshot &new_occupancy, Cell new_centre)
      : occupancy(new_occupancy), centre(new_centre),
        known(new_occupancy.blockedAround(new_centre, blocked)) {}

  bool isBlocked(int dx, int dy) {
    if (known)
      return (blocked >> (4 + dx + 3 * dy)) & 1u;
    return occupancy.isBlocked(Cell{centre.x + dx, centre.y + dy});
  }

private:
  OccupancySnapshot &occupancy;
  Cell centre;
  unsigned int blocked = 0;
  bool known;
};

PathFind::PathFind(Object *p_new_obj, Vector new_goal, Object *p_target)
    : p_obj(p_new_obj), has_target(p_target != nullptr), target_box(), start{0, 0},
      goal(cellOf(new_goal)), rows(0), columns(0),
      octile(Config::getInstance().getPathEstimate() == PATH_ESTIMATE_OCTILE), found(false) {
  if (p_target)
    target_box = p_target->getBox();
  if (p_obj)
    start = cellOf(p_obj->getPosition());
  // Without a searcher there is nothing to ask the world about.
  if (!p_obj || !borrowNodeGraph()) {
    rows = 0;
    columns = 0;
  }
}

PathFind::~PathFind() {
  if (graph)
    PathManager::getInstance().takeBackNodeGraph(std::move(graph));
}

// One node per cell of the world boundary; an empty boundary, or one too large to hold, leaves
// the search without a graph, which cycleOnce reports.
bool PathFind::borrowNodeGraph() {
  const Box boundary = WorldManager::getInstance().getBoundary();
  rows = truncateToCell(boundary.getVertical());
  columns = truncateToCell(boundary.getHorizontal());
  if (rows <= 0 || columns <= 0 || static_cast<long long>(rows) * columns > INT_MAX)
    return false;
  graph = PathManager::getInstance().lendNodeGraph(columns, rows);
  if (!graph)
    return false;
  graph->getOccupancy().startFor(p_obj, goal);
  return true;
}

bool PathFind::isInGraph(Cell cell) const {
  return cell.x >= 0 && cell.x < columns && cell.y >= 0 && cell.y < rows;
}

int PathFind::cycleOnce() {
  if (!graph) {
    LogManager::getInstance().writeLog(
        "PathFind::cycleOnce(): node graph not allocated.  Cannot find path.");
    return 0;
  }
  if (!isInGraph(start) || !isInGraph(goal)) {
    LogManager::getInstance().writeLog(
        "PathFind::cycleOnce(): start (%d,%d) or goal (%d,%d) outside the "
        "world.  Cannot find path.",
        start.x, start.y, goal.x, goal.y);
    return 0;
  }
  try {
    // The start cell before anything is open; afterwards the open cell with the smallest f, the
    // one opened last among equals.
    Cell current = start;
    double current_g = 0;
    if (graph->hasOpen()) {
      const OpenHeap::Open best = graph->takeBest();
      current = cellAt(best.cell);
      current_g = best.g;
    }
    graph->close(indexOf(current));
    if (current == goal)
      found = true;
    if (touchesTarget(current)) {
      found = true;
      goal = current;
    }
    if (found)
      return 2;
    openNeighbours(current, current_g);
  } catch (const std::bad_alloc &) {
    LogManager::getInstance().writeLog("PathFind::cycleOnce(): out of memory.  Cannot find path.");
    PathManager::getInstance().takeBackNodeGraph(std::move(graph));
    return 0;
  }
  return graph->hasOpen() ? 1 : 0;
}

std::vector<Cell> PathFind::getClosedList() const {
  std::vector<Cell> cells;
  if (graph)
    for (int index : graph->getClosedCells())
      cells.push_back(cellAt(index));
  return cells;
}

bool PathFind::touchesTarget(Cell cell) const {
  if (!has_target)
    return false;
  Box target_at_goal = target_box;
  target_at_goal.setCorner(target_box.getCorner() + positionOf(goal));
  return boxIntersectsBox(getWorldBox(p_obj, positionOf(cell)), target_at_goal);
}

// Opens each neighbour, or gives it a cheaper (or equally cheap) route through current. One
// loop, as the search spends most of its time here.
void PathFind::openNeighbours(Cell current, double current_g) {
  // The world may have shrunk since the graph was made; the graph bounds it if it grew.
  const Box boundary = WorldManager::getInstance().getBoundary();
  const Cell end{std::min(columns, truncateToCell(boundary.getHorizontal())),
                 std::min(rows, truncateToCell(boundary.getVertical()))};
  NodeGraph &nodes = *graph;
  Around around(nodes.getOccupancy(), current);
  for (int step = 0; step < 8; step++) {
    const Cell move = STEPS[step];
    const Cell next{current.x + move.x, current.y + move.y};
    if (next.x < 0 || next.x >= end.x || next.y < 0 || next.y >= end.y)
      continue;
    const int index = indexOf(next);
    if (nodes.isClosed(index) || around.isBlocked(move.x, move.y))
      continue;
    // A diagonal step may cut a corner, but not squeeze between two blocked cells.
    if (move.x != 0 && move.y != 0 && around.isBlocked(move.x, 0) && around.isBlocked(0, move.y))
      continue;
    const double cost = add(current_g, stepCost(move));
    if (nodes.isOpen(index) && cost > nodes.costOf(index))
      continue;
    const double estimate = octile ? octileEstimate(next, goal) : euclideanEstimate(next, goal);
    nodes.open(index, step, add(cost, estimate), cost);
  }
}

// Two single-precision values add up exactly in double precision, so narrowing the sum rounds it
// once, just as adding them in single precision does.
double PathFind::add(double cost, double more) const {
  return octile ? cost + more : static_cast<float>(cost + more);
}

Path PathFind::makePath() const {
  Path path;
  if (!found)
    return path;
  std::vector<Vector> nodes;
  for (Cell cell = goal; cell != start;) {
    nodes.push_back(positionOf(cell));
    const Cell step = STEPS[graph->stepInto(indexOf(cell))];
    cell = Cell{cell.x - step.x, cell.y - step.y};
  }
  nodes.push_back(positionOf(start));
  std::reverse(nodes.begin(), nodes.end());
  path.setNodes(nodes);
  return path;
}

} // namespace tq
