#include "world/SpatialGrid.h"

#include <algorithm>
#include <cmath>

#include "world/Object.h"
#include "world/geometry.h"

namespace tq {

namespace {

// Bucket indices are clamped here, so that a box far outside the world still gets a range of
// buckets. Clamping keeps the order of indices, so two boxes that touch still share a bucket.
const double MAX_BUCKET_INDEX = 1 << 30;
// An object larger than this many buckets would cost more to refile on every move than to look
// at in every query.
const long long MOST_FILED_BUCKETS = 16;
// A query larger than this many buckets walks every object instead.
const long long MOST_QUERIED_BUCKETS = 64;
// Powers of two, and no smaller than the widest query, so that neither a query nor an object
// meets the same list twice.
const int BUCKET_ROWS = 64;
const int BUCKET_COLUMNS = 64;

// Scaling by the same positive factor everywhere keeps the order of coordinates.
int bucketIndex(float coordinate, double buckets_per_cell) {
  double index = std::floor(coordinate * buckets_per_cell);
  return static_cast<int>(std::min(std::max(index, -MAX_BUCKET_INDEX), MAX_BUCKET_INDEX));
}

} // namespace

void SpatialGrid::reset(float new_bucket_width, float new_bucket_height) {
  buckets_per_cell_x = 1.0 / new_bucket_width;
  buckets_per_cell_y = 1.0 / new_bucket_height;
  next_order = 0;
  buckets.assign(BUCKET_ROWS * BUCKET_COLUMNS, std::vector<Slot>());
  apart.clear();
}

void SpatialGrid::insert(Object *p_o) {
  // An object filed again keeps only its latest place.
  remove(p_o);
  Box world_box = getWorldBox(p_o);
  Span span = spanOf(world_box, MOST_FILED_BUCKETS);
  file(Slot{p_o, next_order++, world_box, span.x0, span.y0}, span);
}

void SpatialGrid::remove(const Object *p_o) {
  Span span = spanOf(getWorldBox(p_o), MOST_FILED_BUCKETS);
  if (findSlot(firstSlots(span), p_o))
    unfile(p_o, span);
}

void SpatialGrid::move(const Object *p_o, Box new_world_box) {
  Span old_span = spanOf(getWorldBox(p_o), MOST_FILED_BUCKETS);
  Slot *p_slot = findSlot(firstSlots(old_span), p_o);
  if (!p_slot)
    return;
  Slot slot = *p_slot;
  slot.world_box = new_world_box;
  Span span = spanOf(new_world_box, MOST_FILED_BUCKETS);
  // Most moves stay within the same buckets.
  if (span.apart == old_span.apart && span.x0 == old_span.x0 && span.y0 == old_span.y0 &&
      span.x1 == old_span.x1 && span.y1 == old_span.y1) {
    if (span.apart) {
      *p_slot = slot;
      return;
    }
    for (int x = span.x0; x <= span.x1; x++)
      for (int y = span.y0; y <= span.y1; y++)
        if (Slot *p_place = findSlot(slotsAt(x, y), p_o))
          *p_place = slot;
    return;
  }
  unfile(p_o, old_span);
  slot.first_x = span.x0;
  slot.first_y = span.y0;
  file(slot, span);
}

bool SpatialGrid::findTouching(Box world_box, std::vector<Object *> &touching) const {
  Span query = spanOf(world_box, MOST_QUERIED_BUCKETS);
  if (query.apart)
    return false;
  found.clear();
  for (int x = query.x0; x <= query.x1; x++) {
    for (int y = query.y0; y <= query.y1; y++) {
      for (const Slot &slot : slotsAt(x, y)) {
        // An object in several of these buckets is taken from the first one only.
        bool first = x == std::max(slot.first_x, query.x0) && y == std::max(slot.first_y, query.y0);
        if (first && boxIntersectsBox(world_box, slot.world_box))
          found.push_back(&slot);
      }
    }
  }
  for (const Slot &slot : apart)
    if (boxIntersectsBox(world_box, slot.world_box))
      found.push_back(&slot);
  std::sort(found.begin(), found.end(),
            [](const Slot *p_a, const Slot *p_b) { return p_a->order < p_b->order; });
  touching.clear();
  for (const Slot *p_slot : found)
    touching.push_back(p_slot->p_o);
  return true;
}

// Touching counts as colliding, and a box of negative extent still collides at its corner, so
// the range runs from the lower to the higher of each pair of edges, both included.
SpatialGrid::Span SpatialGrid::spanOf(Box world_box, long long most_buckets) const {
  float left = world_box.getCorner().getX();
  float right = left + world_box.getHorizontal();
  float top = world_box.getCorner().getY();
  float bottom = top + world_box.getVertical();
  Span span{0, 0, 0, 0, true};
  if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) ||
      !std::isfinite(bottom))
    return span;
  span.x0 = bucketIndex(std::min(left, right), buckets_per_cell_x);
  span.x1 = bucketIndex(std::max(left, right), buckets_per_cell_x);
  span.y0 = bucketIndex(std::min(top, bottom), buckets_per_cell_y);
  span.y1 = bucketIndex(std::max(top, bottom), buckets_per_cell_y);
  long long count = (static_cast<long long>(span.x1) - span.x0 + 1) *
                    (static_cast<long long>(span.y1) - span.y0 + 1);
  span.apart = count > most_buckets;
  return span;
}

std::vector<SpatialGrid::Slot> &SpatialGrid::slotsAt(int x, int y) {
  return buckets[(x & (BUCKET_ROWS - 1)) * BUCKET_COLUMNS + (y & (BUCKET_COLUMNS - 1))];
}

const std::vector<SpatialGrid::Slot> &SpatialGrid::slotsAt(int x, int y) const {
  return buckets[(x & (BUCKET_ROWS - 1)) * BUCKET_COLUMNS + (y & (BUCKET_COLUMNS - 1))];
}

std::vector<SpatialGrid::Slot> &SpatialGrid::firstSlots(const Span &span) {
  return span.apart ? apart : slotsAt(span.x0, span.y0);
}

void SpatialGrid::file(const Slot &slot, const Span &span) {
  if (span.apart) {
    apart.push_back(slot);
    return;
  }
  for (int x = span.x0; x <= span.x1; x++)
    for (int y = span.y0; y <= span.y1; y++)
      slotsAt(x, y).push_back(slot);
}

void SpatialGrid::unfile(const Object *p_o, const Span &span) {
  if (span.apart) {
    removeSlot(apart, p_o);
    return;
  }
  for (int x = span.x0; x <= span.x1; x++)
    for (int y = span.y0; y <= span.y1; y++)
      removeSlot(slotsAt(x, y), p_o);
}

SpatialGrid::Slot *SpatialGrid::findSlot(std::vector<Slot> &slots, const Object *p_o) {
  for (Slot &slot : slots)
    if (slot.p_o == p_o)
      return &slot;
  return nullptr;
}

// Order inside a list does not matter: queries sort by filing order.
void SpatialGrid::removeSlot(std::vector<Slot> &slots, const Object *p_o) {
  Slot *p_slot = findSlot(slots, p_o);
  if (!p_slot)
    return;
  *p_slot = slots.back();
  slots.pop_back();
}

} // namespace tq
