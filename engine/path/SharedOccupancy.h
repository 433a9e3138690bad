#pragma once
// Which cells of a world of columns x rows are blocked for every searcher of one box: for each
// block of 16 x 16 cells, the cells at which that box touches any HARD object, read from the
// world the first time a search asks and kept until a hard object changes near it. Searches that
// neither are HARD themselves nor have a HARD object on their goal near a block take its answers
// from here, so that searches in a world that stands still read it once between them.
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
  // Forgets the blocks on which a HARD object of world_box can make a difference.
  void hardChanged(Box world_box);

private:
  Box searcher_box;
  int columns;
  int rows;
  int block_columns;
  int block_rows;
  std::vector<OccupancyBlock> blocks;
  std::vector<bool> valid;
};

} // namespace tq
