#pragma once
// One A* search over the world's cells on behalf of an object, run one node expansion per
// cycleOnce so that the path manager can spread it over many steps. Borrows the searching
// object; borrows its node graph from the path manager for its life. The object that asked for
// it owns it.
//
// What the search costs: a byte and a bit per world cell in its node graph, reused from searches
// that have ended, plus the cells it opens and expands; each block of 16 x 16 cells the search
// comes near is taken from what earlier searches read of an unchanged world, or else read from
// the world once (see OccupancySnapshot), and each expansion then reads bits.
#include <memory>
#include <vector>

#include "core/Box.h"
#include "core/Path.h"
#include "core/Vector.h"
#include "path/Cell.h"

namespace tq {

class NodeGraph;
class Object;

class PathFind {
public:
  // Searches from p_obj's position to goal, both truncated to whole cells, over a node graph as
  // large as the current world boundary (none when the boundary is empty). With p_target, the
  // search also ends on the first cell from which p_obj touches the target standing on the goal.
  // The estimate of the distance left is the configuration's path_estimate.
  PathFind(Object *p_obj, Vector goal, Object *p_target = nullptr);
  // Gives the node graph back to the path manager.
  ~PathFind();
  PathFind(const PathFind &) = delete;
  PathFind &operator=(const PathFind &) = delete;

  // One node expansion: 0 when the search ended without a path (or cannot run), 1 when it is
  // not finished, 2 when the goal was reached.
  int cycleOnce();
  // The route from the start cell to the goal cell, both included, at index 0; empty unless
  // the goal was reached.
  Path makePath() const;

  bool isFound() const { return found; }
  Object *getObject() const { return p_obj; }
  Cell getStart() const { return start; }
  // Once the target has been touched, the cell from which it was.
  Cell getGoal() const { return goal; }
  // The cells expanded so far, in the order they were expanded.
  std::vector<Cell> getClosedList() const;

private:
  bool borrowNodeGraph();
  bool isInGraph(Cell cell) const;
  int indexOf(Cell cell) const { return cell.y * columns + cell.x; }
  Cell cellAt(int index) const { return Cell{index % columns, index / columns}; }

  bool touchesTarget(Cell cell) const;
  void openNeighbours(Cell current, double current_g);
  class Around;
  double add(double cost, double more) const;

  Object *p_obj;
  bool has_target;
  // The target's box, taken when the search starts so that the search never reads a target
  // that has since been destroyed.
  Box target_box;
  Cell start;
  Cell goal;
  int rows;
  int columns;
  // The straight-line estimate unless the configuration asks for the octile one. With the
  // straight line, costs add up in single precision, as they always have; with the octile
  // estimate, in double precision, where sums of the two step costs are exact, so that routes of
  // the same length tie exactly and the search runs straight at its goal in open rooms.
  bool octile;
  std::unique_ptr<NodeGraph> graph;
  bool found;
};

} // namespace tq
