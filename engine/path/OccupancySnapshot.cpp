#include "path/OccupancySnapshot.h"

#include <algorithm>
#include <cmath>

#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "path/OccupancyCache.h"
#include "path/PathManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"
#include "world/geometry.h"

namespace tq {

namespace {

Vector positionOf(Cell cell) {
  return Vector(static_cast<float>(cell.x), static_cast<float>(cell.y));
}

bool hasFiniteEdges(Box box) {
  const float left = box.getCorner().getX();
  const float top = box.getCorner().getY();
  return std::isfinite(left) && std::isfinite(top) && std::isfinite(left + box.getHorizontal()) &&
         std::isfinite(top + box.getVertical());
}

} // namespace

OccupancySnapshot::OccupancySnapshot(int new_columns, int new_rows)
    : columns(new_columns), rows(new_rows),
      block_columns((new_columns + BLOCK_SIDE - 1) >> BLOCK_SHIFT),
      block_rows((new_rows + BLOCK_SIDE - 1) >> BLOCK_SHIFT) {
  const int block_count = block_columns * block_rows;
  blocks.resize(block_count);
  read.resize(block_count);
  blocks_read.reserve(block_count);
}

void OccupancySnapshot::startFor(const Object *p_new_searcher, Cell new_goal) {
  clear();
  p_searcher = p_new_searcher;
  goal = new_goal;
  p_cache = &PathManager::getInstance().getOccupancyCache();
  own_blocks_found = false;
}

void OccupancySnapshot::clear() {
  for (int block : blocks_read)
    read[block] = 0;
  blocks_read.clear();
}

void OccupancySnapshot::readBlock(int block) {
  const Box searcher_box = p_searcher->getBox();
  if (!own_blocks_found || !(searcher_box == own_blocks_box) ||
      p_cache->getChangeCount() != own_blocks_changes)
    findOwnBlocks(searcher_box);
  if (isOwnBlock(block)) {
    const Cell first{(block % block_columns) << BLOCK_SHIFT, (block / block_columns)
                                                                 << BLOCK_SHIFT};
    const Cell last{std::min(first.x + BLOCK_SIDE, columns) - 1,
                    std::min(first.y + BLOCK_SIDE, rows) - 1};
    const Vector goal_position = positionOf(goal);
    blocks[block] = readOccupancyBlock(searcher_box, p_searcher, &goal_position, first, last);
  } else {
    blocks[block] = p_cache->occupancyFor(searcher_box, columns, rows).getBlock(block);
  }
  read[block] = 1;
  blocks_read.push_back(block);
}

// Where the searcher's own answers may differ from those shared by its box: near the searcher
// when it is HARD, near every HARD object that holds the goal, and everywhere for a box that the
// shared answers cannot be kept for.
void OccupancySnapshot::findOwnBlocks(Box searcher_box) {
  own_blocks.clear();
  if (!hasFiniteEdges(searcher_box)) {
    own_blocks.push_back(BlockRange{0, 0, block_columns - 1, block_rows - 1});
  } else {
    if (p_searcher->getSolidness() == HARD)
      own_blocks.push_back(
          blocksNear(searcher_box, getWorldBox(p_searcher), block_columns, block_rows));
    const Vector goal_position = positionOf(goal);
    const ObjectList on_goal =
        WorldManager::getInstance().getSceneGraph().hardObjectsIn(Box(goal_position, 0, 0));
    for (ObjectListIterator it(&on_goal); !it.isDone(); it.next()) {
      const Box holder = getWorldBox(it.currentObject());
      if (boxContainsPosition(holder, goal_position))
        own_blocks.push_back(blocksNear(searcher_box, holder, block_columns, block_rows));
    }
  }
  own_blocks_found = true;
  own_blocks_box = searcher_box;
  own_blocks_changes = p_cache->getChangeCount();
}

bool OccupancySnapshot::isOwnBlock(int block) const {
  const int x = block % block_columns;
  const int y = block / block_columns;
  return std::any_of(own_blocks.begin(), own_blocks.end(),
                     [x, y](const BlockRange &range) { return range.contains(x, y); });
}

} // namespace tq
