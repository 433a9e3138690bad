#pragma once
// Which cells of a search's world are blocked for its searcher: a bit per cell, read from the
// world a block of 16 x 16 cells at a time, the first time the search asks about any cell of the
// block. Reading a block is one scene-graph query for the hard objects near it; each cell then
// takes its answer from the first of them that the searcher standing there would touch, exactly
// as a collision query at the cell would give it.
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

namespace tq {

class Object;

class OccupancySnapshot {
public:
  // Room for columns x rows cells (both positive), nothing read yet. Throws std::bad_alloc when
  // memory runs out.
  OccupancySnapshot(int columns, int rows);

  // Answers from now on for p_searcher on its way to goal. A hard object whose world box contains
  // the goal never blocks, so that a search may end on it.
  void startFor(const Object *p_searcher, Cell goal);
  // Whether the searcher standing at the cell, which must lie within the columns and rows, would
  // touch a hard object other than one on the goal before any other hard object.
  bool isBlocked(Cell cell);
  // Forgets every block read, in time proportional to their number.
  void clear();

private:
  // Bit x of rows[y] is the cell (x, y) of the block, counted from its top-left cell.
  struct Block {
    std::uint16_t rows[16];
  };

  void readBlock(int block);
  Box areaAround(Box searcher_box, Cell first, Cell last) const;

  int columns;
  int rows;
  int block_columns;
  std::vector<Block> blocks;
  std::vector<bool> read;
  std::vector<int> blocks_read;
  const Object *p_searcher = nullptr;
  Cell goal = {0, 0};
};

} // namespace tq
