#include "path/occupancyBlocks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "world/Object.h"
#include "world/WorldManager.h"
#include "world/geometry.h"

namespace tq {

namespace {

// One axis of boxIntersectsBox: the searcher's range from a and the obstacle's from b.
bool rangesTouch(float a, float a_extent, float b, float b_extent) {
  return valueInRange(a, b, b + b_extent) || valueInRange(b, a, a + a_extent);
}

// The places p at which a searcher's range, starting at offset + p, may touch the range of b:
// from lowest to highest, worked out roughly with a cell to spare on each side. Not finite when
// a value is not.
struct Places {
  double lowest;
  double highest;
};

Places placesNear(float offset, float extent, float b, float b_extent) {
  const double near = std::min<double>(offset, static_cast<double>(offset) + extent);
  const double far = std::max<double>(offset, static_cast<double>(offset) + extent);
  const double low = std::min<double>(b, static_cast<double>(b) + b_extent);
  const double high = std::max<double>(b, static_cast<double>(b) + b_extent);
  return Places{std::floor(low - far) - 1, std::ceil(high - near) + 1};
}

// The places p from first to last (bit p - first) at which the searcher's range, starting at
// offset + p, touches the obstacle's. Only the rough candidates are tested (all of them when a
// value is not a number), each exactly as a collision query tests it.
std::uint16_t touchedPlaces(float offset, float extent, float b, float b_extent, int first,
                            int last) {
  const Places near = placesNear(offset, extent, b, b_extent);
  int from = first;
  int to = last;
  if (near.lowest > first)
    from = near.lowest > last ? last + 1 : static_cast<int>(near.lowest);
  if (near.highest < last)
    to = near.highest < first ? first - 1 : static_cast<int>(near.highest);
  std::uint16_t places = 0;
  for (int p = from; p <= to; p++)
    if (rangesTouch(offset + static_cast<float>(p), extent, b, b_extent))
      places = static_cast<std::uint16_t>(places | 1u << (p - first));
  return places;
}

// touchedPlaces along one axis for one searcher range, with the answers for the obstacle ranges
// asked about kept in a small table: the walls near a block stand on a few rows and columns, so
// most ranges come again. An answer depends on the range's bits alone, so it is the same answer.
class AxisPlaces {
public:
  AxisPlaces(float new_offset, float new_extent, int new_first, int new_last)
      : offset(new_offset), extent(new_extent), first(new_first), last(new_last) {}

  std::uint16_t touched(float b, float b_extent) {
    const std::uint32_t b_bits = bitsOf(b);
    const std::uint32_t extent_bits = bitsOf(b_extent);
    Kept &kept = kept_answers[((b_bits ^ extent_bits * 0x9E3779B9u) * 0x9E3779B9u) >> 27];
    if (!kept.used || kept.b_bits != b_bits || kept.extent_bits != extent_bits) {
      const std::uint16_t places = touchedPlaces(offset, extent, b, b_extent, first, last);
      kept = Kept{b_bits, extent_bits, places, true};
    }
    return kept.places;
  }

private:
  struct Kept {
    std::uint32_t b_bits;
    std::uint32_t extent_bits;
    std::uint16_t places;
    bool used;
  };

  static std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }

  float offset;
  float extent;
  int first;
  int last;
  Kept kept_answers[32] = {};
};

// Every box the searcher takes on the cells from first to last lies in this area; a cell to
// spare on each side makes up for rounding.
Box areaAround(Box searcher_box, Cell first, Cell last) {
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

// The cells, of count along the axis, at the places; false when they are not finite.
bool cellsAlong(Places places, int count, int &first, int &last) {
  if (!std::isfinite(places.lowest) || !std::isfinite(places.highest))
    return false;
  first = static_cast<int>(std::clamp(places.lowest, 0.0, static_cast<double>(count)));
  last = static_cast<int>(std::clamp(places.highest, -1.0, static_cast<double>(count - 1)));
  return true;
}

} // namespace

// The hard objects come in the order a collision query meets them, so the first one that touches
// the searcher at a cell decides the cell, and the later ones leave it alone.
OccupancyBlock readOccupancyBlock(Box searcher_box, const Object *p_skipped, const Vector *p_goal,
                                  Cell first, Cell last) {
  OccupancyBlock decided{};
  OccupancyBlock blocked{};
  const ObjectList hard = WorldManager::getInstance().getSceneGraph().hardObjectsIn(
      areaAround(searcher_box, first, last));
  AxisPlaces columns(searcher_box.getCorner().getX(), searcher_box.getHorizontal(), first.x,
                     last.x);
  AxisPlaces rows(searcher_box.getCorner().getY(), searcher_box.getVertical(), first.y, last.y);
  for (ObjectListIterator it(&hard); !it.isDone(); it.next()) {
    const Object *p_other = it.currentObject();
    if (p_other == p_skipped)
      continue;
    const Box obstacle = getWorldBox(p_other);
    const std::uint16_t touched_columns =
        columns.touched(obstacle.getCorner().getX(), obstacle.getHorizontal());
    if (touched_columns == 0)
      continue;
    const std::uint16_t touched_rows =
        rows.touched(obstacle.getCorner().getY(), obstacle.getVertical());
    const bool blocks = !p_goal || !boxContainsPosition(obstacle, *p_goal);
    for (int y = 0; y <= last.y - first.y; y++) {
      if (!((touched_rows >> y) & 1u))
        continue;
      const std::uint16_t fresh = touched_columns & static_cast<std::uint16_t>(~decided.rows[y]);
      decided.rows[y] |= fresh;
      if (blocks)
        blocked.rows[y] |= fresh;
    }
  }
  return blocked;
}

void rereadOccupancyCells(OccupancyBlock &block, Cell block_first, CellRange cells,
                          Box searcher_box, const Object *p_skipped, const Vector *p_goal) {
  const OccupancyBlock read =
      readOccupancyBlock(searcher_box, p_skipped, p_goal, cells.first, cells.last);
  const int shift = cells.first.x - block_first.x;
  const unsigned int width = static_cast<unsigned int>(cells.last.x - cells.first.x + 1);
  const unsigned int mask = ((1u << width) - 1) << shift;
  for (int y = cells.first.y; y <= cells.last.y; y++) {
    std::uint16_t &row = block.rows[y - block_first.y];
    row = static_cast<std::uint16_t>(
        (row & ~mask) | (static_cast<unsigned int>(read.rows[y - cells.first.y]) << shift));
  }
}

CellRange cellsOfBlock(int block, int columns, int rows) {
  const int block_columns = (columns + BLOCK_SIDE - 1) >> BLOCK_SHIFT;
  const Cell first{(block % block_columns) << BLOCK_SHIFT, (block / block_columns)
                                                               << BLOCK_SHIFT};
  return CellRange{first, Cell{std::min(first.x + BLOCK_SIDE, columns) - 1,
                               std::min(first.y + BLOCK_SIDE, rows) - 1}};
}

CellRange cellsNear(Box searcher_box, Box world_box, int columns, int rows) {
  const Vector corner = searcher_box.getCorner();
  CellRange range{Cell{0, 0}, Cell{columns - 1, rows - 1}};
  CellRange near = range;
  if (cellsAlong(placesNear(corner.getX(), searcher_box.getHorizontal(),
                            world_box.getCorner().getX(), world_box.getHorizontal()),
                 columns, near.first.x, near.last.x) &&
      cellsAlong(placesNear(corner.getY(), searcher_box.getVertical(),
                            world_box.getCorner().getY(), world_box.getVertical()),
                 rows, near.first.y, near.last.y))
    range = near;
  return range;
}

} // namespace tq
