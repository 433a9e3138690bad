/*
 * Fills a search's blocked-cell bits one block at a time. readBlock copies the block from the
 * answers shared by the searcher's box, then rereads the cells where this search's answers may
 * differ. findOwnCells finds those cells again whenever the searcher's box or the cache's change
 * count has moved since its last run. startFor must come before any isBlocked, since readBlock
 * relies on the searcher, goal and cache it sets.
 */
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

// The right and bottom edges are checked as sums, since a finite corner plus a finite side can
// still overflow to infinity.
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
  // A block is listed at most once between clears, so this reserve keeps readBlock's push_back
  // from allocating.
  blocks_read.reserve(block_count);
}

void OccupancySnapshot::startFor(const Object *p_new_searcher, Cell new_goal) {
  clear();
  p_searcher = p_new_searcher;
  goal = new_goal;
  p_cache = &PathManager::getInstance().getOccupancyCache();
  // Forces findOwnCells on the first block read, since the own cells depend on the new searcher
  // and goal.
  own_cells_found = false;
}

void OccupancySnapshot::clear() {
  for (int block : blocks_read)
    read[block] = 0;
  blocks_read.clear();
}

void OccupancySnapshot::readBlock(int block) {
  const Box searcher_box = p_searcher->getBox();
  if (!own_cells_found || !(searcher_box == own_cells_box) ||
      p_cache->getChangeCount() != own_cells_changes)
    findOwnCells(searcher_box);
  const CellRange cells = cellsOfBlock(block, columns, rows);
  OccupancyBlock &answers = blocks[block];
  const Vector goal_position = positionOf(goal);
  // A block wholly the search's own is read without the shared answers, which a box without
  // finite edges never has.
  if (std::any_of(own_cells.begin(), own_cells.end(),
                  [&cells](const CellRange &own) { return own.covers(cells); })) {
    rereadOccupancyCells(answers, cells.first, cells, searcher_box, p_searcher, &goal_position);
  } else {
    // Copies the shared block whole; the loop below then overwrites only the cells this search
    // answers for itself.
    answers = p_cache->occupancyFor(searcher_box, columns, rows).getBlock(block);
    for (const CellRange &own : own_cells) {
      const CellRange here = own.meet(cells);
      if (!here.isEmpty())
        rereadOccupancyCells(answers, cells.first, here, searcher_box, p_searcher, &goal_position);
    }
  }
  // Marked only after the answers are in, so a bad_alloc thrown above leaves the block unread, to
  // be read again when next asked.
  read[block] = 1;
  blocks_read.push_back(block);
}

// Where the searcher's own answers may differ from those shared by its box: around the searcher
// when it is HARD, around every HARD object that holds the goal, and everywhere for a box that
// the shared answers cannot be kept for.
void OccupancySnapshot::findOwnCells(Box searcher_box) {
  own_cells.clear();
  const CellRange everywhere{Cell{0, 0}, Cell{columns - 1, rows - 1}};
  if (!hasFiniteEdges(searcher_box)) {
    own_cells.push_back(everywhere);
  } else {
    if (p_searcher->getSolidness() == HARD)
      own_cells.push_back(cellsNear(searcher_box, getWorldBox(p_searcher), columns, rows));
    const Vector goal_position = positionOf(goal);
    // A zero-size box at the goal asks only for hard objects there, and each one is then checked
    // to hold the goal in its world box.
    const ObjectList on_goal =
        WorldManager::getInstance().getSceneGraph().hardObjectsIn(Box(goal_position, 0, 0));
    for (ObjectListIterator it(&on_goal); !it.isDone(); it.next()) {
      const Box holder = getWorldBox(it.currentObject());
      if (boxContainsPosition(holder, goal_position))
        own_cells.push_back(cellsNear(searcher_box, holder, columns, rows));
    }
  }
  own_cells_found = true;
  own_cells_box = searcher_box;
  own_cells_changes = p_cache->getChangeCount();
}

} // namespace tq
