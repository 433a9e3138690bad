/*
 * Holds, for one searcher box and world size, the blocked-cell answers of each 16 x 16 block, read
 * only when asked for. Construction marks every block wholly stale, getBlock rereads just a
 * block's stale range and marks it clean, and hardChanged widens the stale ranges of the blocks
 * near a changed hard object.
 */
#include "path/SharedOccupancy.h"

namespace tq {

SharedOccupancy::SharedOccupancy(Box new_searcher_box, int new_columns, int new_rows)
    : searcher_box(new_searcher_box), columns(new_columns), rows(new_rows) {
  // Rounds up on each axis: 40 columns by 20 rows give 3 x 2 = 6 blocks.
  const int block_count = ((new_columns + BLOCK_SIDE - 1) >> BLOCK_SHIFT) *
                          ((new_rows + BLOCK_SIDE - 1) >> BLOCK_SHIFT);
  blocks.resize(block_count);
  stale.reserve(block_count);
  for (int block = 0; block < block_count; block++)
    stale.push_back(cellsOfBlock(block, columns, rows));
}

bool SharedOccupancy::serves(Box other_box, int other_columns, int other_rows) const {
  return other_box == searcher_box && other_columns == columns && other_rows == rows;
}

const OccupancyBlock &SharedOccupancy::getBlock(int block) {
  if (!stale[block].isEmpty()) {
    rereadOccupancyCells(blocks[block], cellsOfBlock(block, columns, rows).first, stale[block],
                         searcher_box, nullptr, nullptr);
    // Cleared only after the reread returns, so a throw leaves the range to be read on the next
    // call.
    stale[block] = NO_CELLS;
  }
  return blocks[block];
}

void SharedOccupancy::hardChanged(Box world_box) {
  const CellRange near = cellsNear(searcher_box, world_box, columns, rows);
  if (near.isEmpty())
    return;
  const int block_columns = (columns + BLOCK_SIDE - 1) >> BLOCK_SHIFT;
  for (int y = near.first.y >> BLOCK_SHIFT; y <= near.last.y >> BLOCK_SHIFT; y++)
    for (int x = near.first.x >> BLOCK_SHIFT; x <= near.last.x >> BLOCK_SHIFT; x++) {
      const int block = y * block_columns + x;
      // The join keeps cells already stale, and the meet clips the near range to this block.
      stale[block] = stale[block].join(near.meet(cellsOfBlock(block, columns, rows)));
    }
}

} // namespace tq
