#pragma once
// Which cells of a block of 16 x 16 are blocked for a searcher, read from the world's hard
// objects with one scene-graph query, and which cells a hard object can make a difference to.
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

// The cells from first to last, both included; empty when first lies beyond last on an axis.
struct CellRange {
  Cell first;
  Cell last;

  bool isEmpty() const { return first.x > last.x || first.y > last.y; }
  CellRange meet(const CellRange &other) const {
    return CellRange{Cell{std::max(first.x, other.first.x), std::max(first.y, other.first.y)},
                     Cell{std::min(last.x, other.last.x), std::min(last.y, other.last.y)}};
  }
  // The smallest range holding both.
  CellRange join(const CellRange &other) const {
    if (isEmpty())
      return other;
    if (other.isEmpty())
      return *this;
    return CellRange{Cell{std::min(first.x, other.first.x), std::min(first.y, other.first.y)},
                     Cell{std::max(last.x, other.last.x), std::max(last.y, other.last.y)}};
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

const CellRange NO_CELLS{Cell{0, 0}, Cell{-1, -1}};

// The cells of a block of a world of columns x rows, numbered row by row.
CellRange cellsOfBlock(int block, int columns, int rows);

// Reads again, as readOccupancyBlock does, the answers of the cells (all in the block whose
// top-left cell is block_first), leaving the block's other answers as they are. Throws
// std::bad_alloc when memory runs out.
void rereadOccupancyCells(OccupancyBlock &block, Cell block_first, CellRange cells,
                          Box searcher_box, const Object *p_skipped, const Vector *p_goal);

// Every cell of a world of columns x rows at which a searcher of searcher_box would touch
// world_box, with a cell to spare on each side; the whole world when either box lacks finite
// edges.
CellRange cellsNear(Box searcher_box, Box world_box, int columns, int rows);

} // namespace tq
