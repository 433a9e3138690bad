#pragma once
// One A* search over the world's cells on behalf of an object, run one node expansion per
// cycleOnce so that the path manager can spread it over many steps. Borrows the searching
// object; owns its node graph and its lists. The object that asked for it owns it.
#include "path/OpenHeap.h"
#include "world/Box.h"
#include "world/Path.h"
#include "world/Vector.h"

#include <vector>

namespace tq {

class Object;

// A world cell: the world position (x, y) in whole cells.
struct Cell {
  int x;
  int y;
};

bool operator==(Cell a, Cell b);
bool operator!=(Cell a, Cell b);

class PathFind {
public:
  // Searches from p_obj's position to goal, both truncated to whole cells, over a node graph as
  // large as the current world boundary (none when the boundary is empty). With p_target, the
  // search also ends on the first cell from which p_obj touches the target standing on the goal.
  PathFind(Object *p_obj, Vector goal, Object *p_target = nullptr);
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
  const std::vector<Cell> &getClosedList() const { return closed_list; }

private:
  enum class Blocked : char { UNKNOWN, FREE, BLOCKED };

  // The best known route to one cell, and what the search knows of the cell.
  struct Node {
    float g = 0;
    float f = 0;
    Cell parent = {0, 0};
    bool closed = false;
    Blocked blocked = Blocked::UNKNOWN;
  };

  bool allocateNodeGraph();
  bool isInGraph(Cell cell) const;
  int indexOf(Cell cell) const { return cell.y * columns + cell.x; }
  Node &nodeAt(Cell cell) { return node_graph[indexOf(cell)]; }
  const Node &nodeAt(Cell cell) const { return node_graph[indexOf(cell)]; }
  Cell cellAt(int index) const { return Cell{index % columns, index / columns}; }

  Cell chooseCurrent();
  void close(Cell cell);
  bool touchesTarget(Cell cell) const;
  void openNeighbours(Cell current);
  void openNeighbour(Cell current, Cell next, Cell end);
  bool isBlocked(Cell cell);
  bool queryBlocked(Cell cell) const;

  Object *p_obj;
  bool has_target;
  // The target's box, taken when the search starts so that the search never reads a target
  // that has since been destroyed.
  Box target_box;
  Cell start;
  Cell goal;
  int rows;
  int columns;
  // rows x columns nodes, row by row: cell (x, y) is node y * columns + x.
  std::vector<Node> node_graph;
  OpenHeap open_list;
  std::vector<Cell> closed_list;
  bool found;
};

} // namespace tq
