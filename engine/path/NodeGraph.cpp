#include "path/NodeGraph.h"

#include <cstddef>

namespace tq {

NodeGraph::NodeGraph(int new_columns, int new_rows)
    : columns(new_columns), rows(new_rows),
      nodes(static_cast<std::size_t>(new_columns) * new_rows, 0),
      closed((static_cast<std::size_t>(new_columns) * new_rows + 63) / 64, 0),
      occupancy(new_columns, new_rows) {}

void NodeGraph::open(int cell, int step, double f, double g) {
  if (isOpen(cell))
    open_cells.lower(cell, f, g);
  else
    open_cells.push(cell, f, g);
  nodes[cell] = static_cast<unsigned char>((nodes[cell] & ~STEP) | OPEN | step);
}

OpenHeap::Open NodeGraph::takeBest() {
  const OpenHeap::Open best = open_cells.pop();
  nodes[best.cell] &= static_cast<unsigned char>(~OPEN);
  return best;
}

void NodeGraph::close(int cell) {
  closed_cells.push_back(cell);
  closed[cell >> 6] |= std::uint64_t{1} << (cell & 63);
}

void NodeGraph::reset() {
  for (int cell : closed_cells) {
    nodes[cell] = 0;
    closed[cell >> 6] = 0;
  }
  for (int place = 0; place < open_cells.getCount(); place++)
    nodes[open_cells.cellAt(place)] = 0;
  closed_cells.clear();
  open_cells.clear();
  occupancy.clear();
}

} // namespace tq
