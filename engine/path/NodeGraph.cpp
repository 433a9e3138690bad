/*
 * Allocates every per-cell array at full size once; reset then zeroes only the entries the last
 * search set, so later searches reuse the memory.
 */
#include "path/NodeGraph.h"

#include <cstddef>

namespace tq {

NodeGraph::NodeGraph(int new_columns, int new_rows)
    : columns(new_columns), rows(new_rows),
      nodes(static_cast<std::size_t>(new_columns) * new_rows, 0),
      closed((static_cast<std::size_t>(new_columns) * new_rows + 63) / 64, 0),
      occupancy(new_columns, new_rows) {}

void NodeGraph::reset() {
  for (int cell : closed_cells) {
    nodes[cell] = 0;
    // Zeroing the whole word is enough, because every bit set in it belongs to some closed cell,
    // and each such cell is visited.
    closed[cell >> 6] = 0;
  }
  for (int place = 0; place < open_cells.getCount(); place++)
    nodes[open_cells.cellAt(place)] = 0;
  closed_cells.clear();
  open_cells.clear();
  occupancy.clear();
}

} // namespace tq
