/*
 * Runs an A* search over whole world cells, one expansion per cycleOnce call. Costs and parents
 * sit in a grid sized to the world boundary at construction, and the open and closed cells sit in
 * plain vectors. A test calls cycleOnce until it returns something other than 1, then reads
 * makePath or getClosedList. Blockage comes from a collision query through isBlocked, either on
 * every look or cached per block in known_blocks and known.
 */
#pragma once
// The path search in its plain form: the open and closed cells in lists scanned from end to
// end, and the world asked about a cell every time the search looks at it. Slow, and kept that
// way as the reference that the engine's PathFind must match expansion for expansion.
//
// In a world that changes while it runs, the engine's search keeps what it learnt of a block of
// 16 x 16 cells the first time it asked about any of them; asked to, the plain search does the
// same, asking the world about every cell of the block, one collision query each, at that moment.
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "core/Path.h"
#include "path/PathFind.h"
#include "world/Object.h"
#include "world/WorldManager.h"
#include "world/geometry.h"

namespace path_test {

class LiteralPathFind {
public:
  // ONCE_PER_BLOCK fills known for a whole block the first time any of its cells is looked at.
  enum Asking { EVERY_TIME, ONCE_PER_BLOCK };

  LiteralPathFind(tq::Object *p_new_obj, tq::Vector new_goal, tq::Object *p_new_target = nullptr,
                  Asking new_asking = EVERY_TIME)
      : p_obj(p_new_obj), asking(new_asking),
        p_target(p_new_target), start{static_cast<int>(p_new_obj->getPosition().getX()),
                                      static_cast<int>(p_new_obj->getPosition().getY())},
        goal{static_cast<int>(new_goal.getX()), static_cast<int>(new_goal.getY())} {
    const tq::Box boundary = world().getBoundary();
    const int rows = static_cast<int>(boundary.getVertical());
    const int columns = static_cast<int>(boundary.getHorizontal());
    // The grid is indexed [y][x] and sized once, so a later change of boundary is not reflected;
    // blocked_rows and blocked_columns keep that size to clip block queries.
    node_graph.assign(rows, std::vector<Node>(columns));
    blocked_rows = rows;
    blocked_columns = columns;
    node_graph[start.y][start.x].g = 0;
  }

  // Returns 2 once the goal, or a cell touching the target, is closed; 1 while cells stay open; 0
  // when the open list empties first. The first call expands the start, since nothing is open yet.
  int cycleOnce() {
    tq::Cell current = start;
    if (!open_list.empty()) {
      float best_f = std::numeric_limits<float>::infinity();
      // Scanning from the end with a strict comparison breaks ties of f in favour of the cell
      // appended last.
      for (int i = static_cast<int>(open_list.size()) - 1; i >= 0; i--) {
        const tq::Cell cell = open_list[i];
        if (node(cell).f < best_f) {
          best_f = node(cell).f;
          current = cell;
        }
      }
    }
    for (std::size_t i = 0; i < open_list.size(); i++)
      if (open_list[i] == current) {
        open_list.erase(open_list.begin() + static_cast<long>(i));
        break;
      }
    closed_list.push_back(current);

    if (current == goal)
      found = true;
    // With a target, the search ends at the first closed cell where the searcher's box overlaps
    // the target's box placed at the goal, and goal moves there so makePath ends at that cell.
    if (p_target && tq::boxIntersectsBox(tq::getWorldBox(p_obj, position(current)),
                                         tq::getWorldBox(p_target, position(goal)))) {
      found = true;
      goal = current;
    }
    if (found)
      return 2;

    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++) {
        if (dx == 0 && dy == 0)
          continue;
        const tq::Cell next{current.x + dx, current.y + dy};
        const tq::Box boundary = world().getBoundary();
        if (next.x < 0 || next.x >= static_cast<int>(boundary.getHorizontal()) || next.y < 0 ||
            next.y >= static_cast<int>(boundary.getVertical()))
          continue;
        if (holds(closed_list, next))
          continue;
        if (isBlocked(next))
          continue;
        // A diagonal step is refused only when both cells it cuts past are blocked.
        if (dx != 0 && dy != 0 && isBlocked(tq::Cell{current.x + dx, current.y}) &&
            isBlocked(tq::Cell{current.x, current.y + dy}))
          continue;
        const float cost =
            node(current).g + static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        const bool is_open = holds(open_list, next);
        // An open cell is rewritten when the new cost is equal or lower, so an equal-cost route
        // takes over its parent.
        if (is_open && cost > node(next).g)
          continue;
        if (!is_open)
          open_list.push_back(next);
        node(next).parent = current;
        node(next).g = cost;
        // The heuristic is straight-line distance: at (1,1) with g 1.414 and goal (3,4), h is
        // sqrt(4 + 9) ≈ 3.606, so f ≈ 5.02.
        const double ex = next.x - goal.x;
        const double ey = next.y - goal.y;
        node(next).f = cost + static_cast<float>(std::sqrt(ex * ex + ey * ey));
      }
    return open_list.empty() ? 0 : 1;
  }

  // Follows parents back from goal to start and reverses them, so the path runs start to goal
  // inclusive; an unfound search gives an empty path.
  tq::Path makePath() const {
    tq::Path path;
    if (!found)
      return path;
    std::vector<tq::Vector> reversed;
    tq::Cell cell = goal;
    while (!(cell == start)) {
      reversed.push_back(position(cell));
      cell = node_graph[cell.y][cell.x].parent;
    }
    reversed.push_back(position(start));
    path.setNodes(std::vector<tq::Vector>(reversed.rbegin(), reversed.rend()));
    return path;
  }

  bool isFound() const { return found; }
  const std::vector<tq::Cell> &getClosedList() const { return closed_list; }

private:
  struct Node {
    float g = 0;
    float f = 0;
    tq::Cell parent = {0, 0};
  };

  static tq::WorldManager &world() { return tq::WorldManager::getInstance(); }
  static tq::Vector position(tq::Cell cell) {
    return tq::Vector(static_cast<float>(cell.x), static_cast<float>(cell.y));
  }
  static bool holds(const std::vector<tq::Cell> &list, tq::Cell cell) {
    for (const tq::Cell &listed : list)
      if (listed == cell)
        return true;
    return false;
  }

  Node &node(tq::Cell cell) { return node_graph[cell.y][cell.x]; }

  bool isBlocked(tq::Cell cell) {
    if (asking == EVERY_TIME)
      return askWorld(cell);
    // Cell (37, 5) lies in block (2, 0), whose cells x 32..47, y 0..15 are then all queried.
    const std::pair<int, int> block{cell.x / BLOCK_SIDE, cell.y / BLOCK_SIDE};
    if (!known_blocks.count(block)) {
      known_blocks[block] = true;
      for (int y = block.second * BLOCK_SIDE; y < (block.second + 1) * BLOCK_SIDE; y++)
        for (int x = block.first * BLOCK_SIDE; x < (block.first + 1) * BLOCK_SIDE; x++)
          if (x < blocked_columns && y < blocked_rows)
            known[{x, y}] = askWorld(tq::Cell{x, y});
    }
    return known[{cell.x, cell.y}];
  }

  // The first HARD object found colliding with the searcher at this cell decides: it blocks unless
  // its box contains the goal.
  bool askWorld(tq::Cell cell) const {
    const tq::ObjectList collisions = world().getCollisions(p_obj, position(cell));
    for (tq::ObjectListIterator it(&collisions); !it.isDone(); it.next())
      if (it.currentObject()->getSolidness() == tq::HARD)
        return !tq::boxContainsPosition(tq::getWorldBox(it.currentObject()), position(goal));
    return false;
  }

  static constexpr int BLOCK_SIDE = 16;

  tq::Object *p_obj;
  Asking asking;
  int blocked_rows = 0;
  int blocked_columns = 0;
  std::map<std::pair<int, int>, bool> known_blocks;
  std::map<std::pair<int, int>, bool> known;
  tq::Object *p_target;
  tq::Cell start;
  tq::Cell goal;
  std::vector<std::vector<Node>> node_graph;
  std::vector<tq::Cell> open_list;
  std::vector<tq::Cell> closed_list;
  bool found = false;
};

} // namespace path_test
