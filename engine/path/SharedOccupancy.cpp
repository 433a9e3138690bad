#include "path/SharedOccupancy.h"

#include <algorithm>
#include <cstddef>

namespace tq {

SharedOccupancy::SharedOccupancy(Box new_searcher_box, int new_columns, int new_rows)
    : searcher_box(new_searcher_box), columns(new_columns), rows(new_rows),
      block_columns((new_columns + BLOCK_SIDE - 1) >> BLOCK_SHIFT),
      block_rows((new_rows + BLOCK_SIDE - 1) >> BLOCK_SHIFT),
      blocks(static_cast<std::size_t>(block_columns) * block_rows),
      valid(static_cast<std::size_t>(block_columns) * block_rows, false) {}

bool SharedOccupancy::serves(Box other_box, int other_columns, int other_rows) const {
  return other_box == searcher_box && other_columns == columns && other_rows == rows;
}

const OccupancyBlock &SharedOccupancy::getBlock(int block) {
  if (!valid[block]) {
    const Cell first{(block % block_columns) << BLOCK_SHIFT, (block / block_columns)
                                                                 << BLOCK_SHIFT};
    const Cell last{std::min(first.x + BLOCK_SIDE, columns) - 1,
                    std::min(first.y + BLOCK_SIDE, rows) - 1};
    blocks[block] = readOccupancyBlock(searcher_box, nullptr, nullptr, first, last);
    valid[block] = true;
  }
  return blocks[block];
}

void SharedOccupancy::hardChanged(Box world_box) {
  const BlockRange near = blocksNear(searcher_box, world_box, block_columns, block_rows);
  for (int y = near.first_y; y <= near.last_y; y++)
    for (int x = near.first_x; x <= near.last_x; x++)
      valid[y * block_columns + x] = false;
}

} // namespace tq
