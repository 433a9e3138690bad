#include "path/OccupancySnapshot.h"

#include <algorithm>
#include <cmath>

#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "world/Object.h"
#include "world/WorldManager.h"
#include "world/geometry.h"

namespace tq {

namespace {

const int BLOCK_SHIFT = 4;
const int BLOCK_SIDE = 1 << BLOCK_SHIFT;

Vector positionOf(Cell cell) {
  return Vector(static_cast<float>(cell.x), static_cast<float>(cell.y));
}

// One axis of boxIntersectsBox: the searcher's range from a and the obstacle's from b.
bool rangesTouch(float a, float a_extent, float b, float b_extent) {
  return valueInRange(a, b, b + b_extent) || valueInRange(b, a, a + a_extent);
}

// The places p from first to last (bit p - first) at which the searcher's range, starting at
// offset + p, touches the obstacle's. The candidates are worked out roughly, with a cell to spare
// on each side (and all of them when a value is not a number); each is then tested exactly as a
// collision query tests it.
std::uint16_t touchedPlaces(float offset, float extent, float b, float b_extent, int first,
                            int last) {
  const double near = std::min<double>(offset, static_cast<double>(offset) + extent);
  const double far = std::max<double>(offset, static_cast<double>(offset) + extent);
  const double lowest = std::floor(std::min<double>(b, static_cast<double>(b) + b_extent) - far);
  const double highest = std::ceil(std::max<double>(b, static_cast<double>(b) + b_extent) - near);
  int from = first;
  int to = last;
  if (lowest - 1 > first)
    from = lowest - 1 > last ? last + 1 : static_cast<int>(lowest - 1);
  if (highest + 1 < last)
    to = highest + 1 < first ? first - 1 : static_cast<int>(highest + 1);
  std::uint16_t places = 0;
  for (int p = from; p <= to; p++)
    if (rangesTouch(offset + static_cast<float>(p), extent, b, b_extent))
      places = static_cast<std::uint16_t>(places | 1u << (p - first));
  return places;
}

} // namespace

OccupancySnapshot::OccupancySnapshot(int new_columns, int new_rows)
    : columns(new_columns), rows(new_rows), block_columns((new_columns + BLOCK_SIDE - 1) >> BLOCK_SHIFT) {
  const int block_count = block_columns * ((new_rows + BLOCK_SIDE - 1) >> BLOCK_SHIFT);
  blocks.resize(block_count);
  read.resize(block_count);
  blocks_read.reserve(block_count);
}

void OccupancySnapshot::startFor(const Object *p_new_searcher, Cell new_goal) {
  clear();
  p_searcher = p_new_searcher;
  goal = new_goal;
}

bool OccupancySnapshot::isBlocked(Cell cell) {
  const int block = (cell.y >> BLOCK_SHIFT) * block_columns + (cell.x >> BLOCK_SHIFT);
  if (!read[block])
    readBlock(block);
  return (blocks[block].rows[cell.y & (BLOCK_SIDE - 1)] >> (cell.x & (BLOCK_SIDE - 1))) & 1u;
}

void OccupancySnapshot::clear() {
  for (int block : blocks_read)
    read[block] = false;
  blocks_read.clear();
}

// The hard objects come in the order a collision query meets them, so the first one that touches
// the searcher at a cell decides the cell, and the later ones leave it alone.
void OccupancySnapshot::readBlock(int block) {
  const Cell first{(block % block_columns) << BLOCK_SHIFT, (block / block_columns) << BLOCK_SHIFT};
  const Cell last{std::min(first.x + BLOCK_SIDE, columns) - 1,
                  std::min(first.y + BLOCK_SIDE, rows) - 1};
  const Box searcher_box = p_searcher->getBox();
  const Vector goal_position = positionOf(goal);
  Block decided{};
  Block blocked{};
  const ObjectList hard =
      WorldManager::getInstance().getSceneGraph().hardObjectsIn(areaAround(searcher_box, first, last));
  for (ObjectListIterator it(&hard); !it.isDone(); it.next()) {
    const Object *p_other = it.currentObject();
    if (p_other == p_searcher)
      continue;
    const Box obstacle = getWorldBox(p_other);
    const std::uint16_t touched_columns =
        touchedPlaces(searcher_box.getCorner().getX(), searcher_box.getHorizontal(),
                      obstacle.getCorner().getX(), obstacle.getHorizontal(), first.x, last.x);
    if (touched_columns == 0)
      continue;
    const std::uint16_t touched_rows =
        touchedPlaces(searcher_box.getCorner().getY(), searcher_box.getVertical(),
                      obstacle.getCorner().getY(), obstacle.getVertical(), first.y, last.y);
    const bool blocks = !boxContainsPosition(obstacle, goal_position);
    for (int y = 0; y <= last.y - first.y; y++) {
      if (!((touched_rows >> y) & 1u))
        continue;
      const std::uint16_t fresh = touched_columns & static_cast<std::uint16_t>(~decided.rows[y]);
      decided.rows[y] |= fresh;
      if (blocks)
        blocked.rows[y] |= fresh;
    }
  }
  blocks[block] = blocked;
  read[block] = true;
  blocks_read.push_back(block);
}

// Every box the searcher takes on the block's cells lies in this area; a cell to spare on each
// side makes up for rounding.
Box OccupancySnapshot::areaAround(Box searcher_box, Cell first, Cell last) const {
  const Vector corner = searcher_box.getCorner();
  const float width = searcher_box.getHorizontal();
  const float height = searcher_box.getVertical();
  const float left_at_first = corner.getX() + static_cast<float>(first.x);
  const float left_at_last = corner.getX() + static_cast<float>(last.x);
  const float top_at_first = corner.getY() + static_cast<float>(first.y);
  const float top_at_last = corner.getY() + static_cast<float>(last.y);
  const float left = std::min(left_at_first, left_at_first + width) - 1;
  const float right = std::max(left_at_last, left_at_last + width) + 1;
  const float top = std::min(top_at_first, top_at_first + height) - 1;
  const float bottom = std::max(top_at_last, top_at_last + height) + 1;
  return Box(Vector(left, top), right - left, bottom - top);
}

} // namespace tq
