#pragma once
// The working memory of one path search over a world of columns x rows cells: a byte per cell
// (the step that reached it, and whether it is open) and a bit (whether it is closed), the open
// cells with their costs, the cells expanded in order, and the occupancy snapshot. The path
// manager lends node graphs to searches and takes them back when the searches end, so a search
// allocates nothing once the world has settled, and a graph forgets its last search in time
// proportional to the cells that search touched, not to the world.
#include <cstdint>
#include <vector>

#include "path/OccupancySnapshot.h"
#include "path/OpenHeap.h"

namespace tq {

class NodeGraph {
public:
  // Room for columns x rows cells (both positive). Throws std::bad_alloc when memory runs out.
  NodeGraph(int columns, int rows);

  int getColumns() const { return columns; }
  int getRows() const { return rows; }

  // Cells are numbered row by row: cell (x, y) is y * columns + x.
  bool isOpen(int cell) const { return (nodes[cell] & OPEN) != 0; }
  bool isClosed(int cell) const { return (closed[cell >> 6] >> (cell & 63)) & 1u; }
  // The cost of the best known route to an open cell.
  double costOf(int cell) const { return open_cells.costOf(cell); }
  // The step (0 to 7) by which the best known route reached a cell that was opened.
  int stepInto(int cell) const { return nodes[cell] & STEP; }

  // Opens a cell that is not closed, or gives an open one a route no dearer than its last, with
  // the estimate f, the cost g and the step that reached it. Throws std::bad_alloc when memory
  // runs out.
  void open(int cell, int step, double f, double g);
  bool hasOpen() const { return !open_cells.isEmpty(); }
  // Takes the best open cell out of the open cells; it is not yet closed.
  OpenHeap::Open takeBest();
  // Marks a cell expanded and lists it. Throws std::bad_alloc when memory runs out.
  void close(int cell);
  // The cells closed so far, in order, a cell closed twice listed twice.
  const std::vector<int> &getClosedCells() const { return closed_cells; }

  OccupancySnapshot &getOccupancy() { return occupancy; }

  // Forgets the last search: every cell it opened or closed and every block it read.
  void reset();

private:
  static constexpr unsigned char STEP = 7;
  static constexpr unsigned char OPEN = 8;

  int columns;
  int rows;
  std::vector<unsigned char> nodes;
  // A bit per cell, apart from the nodes: asked of every neighbour, it is read from far less
  // memory.
  std::vector<std::uint64_t> closed;
  OpenHeap open_cells;
  std::vector<int> closed_cells;
  OccupancySnapshot occupancy;
};

// A search's steps on its graph are defined here so that its inner loop runs them without calls.

inline void NodeGraph::open(int cell, int step, double f, double g) {
  if (isOpen(cell))
    open_cells.lower(cell, f, g);
  else
    open_cells.push(cell, f, g);
  nodes[cell] = static_cast<unsigned char>((nodes[cell] & ~STEP) | OPEN | step);
}

inline OpenHeap::Open NodeGraph::takeBest() {
  const OpenHeap::Open best = open_cells.pop();
  nodes[best.cell] &= static_cast<unsigned char>(~OPEN);
  return best;
}

inline void NodeGraph::close(int cell) {
  closed_cells.push_back(cell);
  closed[cell >> 6] |= std::uint64_t{1} << (cell & 63);
}

} // namespace tq
