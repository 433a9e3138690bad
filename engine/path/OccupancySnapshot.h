#pragma once
// Which cells of a search's world are blocked for its searcher: a bit per cell, taken a block of
// 16 x 16 cells at a time, the first time the search asks about any cell of the block, and kept
// for the rest of the search.
//
// Blocks come from the answers shared by every searcher of the same box (see SharedOccupancy),
// which the world is asked for once until a hard object changes near them. Only the cells where
// the search's own answers may differ from those are read for this search alone, with one small
// scene-graph query for each block they lie in: around the searcher itself when it is HARD (it
// never blocks its own way) and around a HARD object whose world box contains the goal (it never
// blocks, so that a search may end on it). Each cell takes its answer from the first hard object
// that the searcher standing there would touch, exactly as a collision query at the cell would
// give it.
//
// A search has always kept each cell's answer for the rest of its life, taken the first time it
// looked at the cell, a moment no caller chooses or sees. Taking the answer when the search first
// comes near the cell's block changes nothing a caller can see: in a world that stands still the
// cells expanded, the paths and the results are exactly those of asking cell by cell, and in a
// world that moves the search sees it as it stood at some moment of its run either way.
//
// Borrows the searcher; reused from search to search, so that clearing costs only the blocks the
// last search read.
#include <cstdint>
#include <vector>

#include "core/Box.h"
#include "path/Cell.h"
#include "path/occupancyBlocks.h"

namespace tq {

class Object;
class OccupancyCache;

class OccupancySnapshot {
public:
  // Room for columns x rows cells (both positive), nothing read yet. Throws std::bad_alloc when
  // memory runs out.
  OccupancySnapshot(int columns, int rows);

  // Answers from now on for p_searcher on its way to goal, sharing answers through the path
  // manager's cache.
  void startFor(const Object *p_searcher, Cell goal);
  // Whether the searcher standing at the cell, which must lie within the columns and rows, would
  // touch a hard object other than one on the goal before any other hard object. Throws
  // std::bad_alloc when memory runs out.
  bool isBlocked(Cell cell) {
    const int block = (cell.y >> BLOCK_SHIFT) * block_columns + (cell.x >> BLOCK_SHIFT);
    if (!read[block])
      readBlock(block);
    return (blocks[block].rows[cell.y & (BLOCK_SIDE - 1)] >> (cell.x & (BLOCK_SIDE - 1))) & 1u;
  }
  // Bits 0 to 8, row by row from (x - 1, y - 1) to (x + 1, y + 1): which of the 3 x 3 cells
  // around cell are blocked, when all of them lie in one block already read; false, reading
  // nothing, otherwise.
  bool blockedAround(Cell cell, unsigned int &blocked) const {
    const int x = cell.x & (BLOCK_SIDE - 1);
    const int y = cell.y & (BLOCK_SIDE - 1);
    const int block = (cell.y >> BLOCK_SHIFT) * block_columns + (cell.x >> BLOCK_SHIFT);
    if (x == 0 || x == BLOCK_SIDE - 1 || y == 0 || y == BLOCK_SIDE - 1 || !read[block])
      return false;
    const std::uint16_t *p_rows = blocks[block].rows;
    blocked = ((p_rows[y - 1] >> (x - 1)) & 7u) | ((p_rows[y] >> (x - 1)) & 7u) << 3 |
              ((p_rows[y + 1] >> (x - 1)) & 7u) << 6;
    return true;
  }
  // Forgets every block read, in time proportional to their number.
  void clear();

private:
  void readBlock(int block);
  void findOwnCells(Box searcher_box);

  int columns;
  int rows;
  int block_columns;
  int block_rows;
  std::vector<OccupancyBlock> blocks;
  // Bytes rather than bits: asked on every look at a cell.
  std::vector<unsigned char> read;
  std::vector<int> blocks_read;
  const Object *p_searcher = nullptr;
  Cell goal = {0, 0};
  OccupancyCache *p_cache = nullptr;
  // The cells read for this search alone, found for the searcher's box as it was and the hard
  // objects as they stood after the cache's change count reached own_cells_changes.
  std::vector<CellRange> own_cells;
  bool own_cells_found = false;
  Box own_cells_box;
  unsigned long long own_cells_changes = 0;
};

} // namespace tq
