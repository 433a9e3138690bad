#pragma once
// Which cells of a world of columns x rows are blocked for every searcher of one box: for each
// block of 16 x 16 cells, the cells at which that box touches any HARD object, read from the
// world the first time a search asks and kept, but for the cells around a hard object that changes
// near it, which are read again when a search next asks for the block. Searches take their
// answers from here, but for the cells around the searcher when it is HARD and around a HARD
// object on its goal, so that searches in a world that stands still read it once between them.
#include <vector>

#include "core/Box.h"
#include "path/occupancyBlocks.h"

namespace tq {

class SharedOccupancy {
public:
  // Nothing read yet, for searcher_box (with finite edges) over columns x rows cells (both
  // positive). Throws std::bad_alloc when memory runs out.
  SharedOccupancy(Box searcher_box, int columns, int rows);

  bool serves(Box searcher_box, int columns, int rows) const;
  // The block's answers as the world stands now. Throws std::bad_alloc when memory runs out.
  const OccupancyBlock &getBlock(int block);
  // Forgets the answers of the cells at which a HARD object of world_box can make a difference.
  void hardChanged(Box world_box);

private:
  Box searcher_box;
  int columns;
  int rows;
  std::vector<OccupancyBlock> blocks;
  // The cells of each block to read again before it is handed out: all of them until it is first
  // read, none while its answers hold.
  std::vector<CellRange> stale;
};

} // namespace tq
