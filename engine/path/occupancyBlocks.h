#pragma once
// Which cells of a block of 16 x 16 are blocked for a searcher, read from the world's hard
// objects with one scene-graph query, and which blocks a hard object can make a difference to.
// Shared by the answers one search keeps for itself and those kept for every searcher of a box.
#include <algorithm>
#include <cstdint>

#include "core/Box.h"
#include "core/Vector.h"
#include "path/Cell.h"

namespace tq {

class Object;

const int BLOCK_SHIFT = 4;
const int BLOCK_SIDE = 1 << BLOCK_SHIFT;

// Bit x of rows[y] is the cell (x, y) of the block, counted from its top-left cell.
struct OccupancyBlock {
  std::uint16_t rows[BLOCK_SIDE];
};

// The blocks from (first_x, first_y) to (last_x, last_y), both included; empty when a first
// lies beyond its last.
struct BlockRange {
  int first_x;
  int first_y;
  int last_x;
  int last_y;

  bool contains(int block_x, int block_y) const {
    return block_x >= first_x && block_x <= last_x && block_y >= first_y && block_y <= last_y;
  }
};

// The cells from first to last, both included; empty when first lies beyond last on an axis.
struct CellRange {
  Cell first;
  Cell last;

  bool isEmpty() const { return first.x > last.x || first.y > last.y; }
  CellRange meet(const CellRange &other) const {
    return CellRange{Cell{std::max(first.x, other.first.x), std::max(first.y, other.first.y)},
                     Cell{std::min(last.x, other.last.x), std::min(last.y, other.last.y)}};
  }
  bool covers(const CellRange &other) const {
    return first.x <= other.first.x && first.y <= other.first.y && last.x >= other.last.x &&
           last.y >= other.last.y;
  }
};

// The cells from first to last (at most a block's side apart on each axis) at which a searcher
// of searcher_box, its box placed at the cell, touches a HARD object: the first such object met
// in the order of a collision query decides. p_skipped (or null) is passed over; with p_goal,
// an object whose world box contains the goal leaves the cells it decides free, and without it
// every HARD object blocks. Throws std::bad_alloc when memory runs out.
OccupancyBlock readOccupancyBlock(Box searcher_box, const Object *p_skipped, const Vector *p_goal,
                                  Cell first, Cell last);

// Every block of a grid of block_columns x block_rows blocks holding a cell at which a searcher
// of searcher_box would touch world_box, with a cell to spare on each side; the whole grid when
// either box lacks finite edges.
BlockRange blocksNear(Box searcher_box, Box world_box, int block_columns, int block_rows);

// Every cell of a world of columns x rows at which a searcher of searcher_box would touch
// world_box, with a cell to spare on each side; the whole world when either box lacks finite
// edges.
CellRange cellsNear(Box searcher_box, Box world_box, int columns, int rows);

} // namespace tq
