#pragma once
// The scene graph's spatial index of its solid objects: a grid of equal buckets, each object filed
// in every bucket its world box touches, so that a collision query looks at a few buckets instead
// of every solid object. Borrows the objects.
#include <vector>

#include "core/Box.h"

namespace tq {

class Object;

class SpatialGrid {
public:
  // Forgets every object and takes buckets of bucket_width by bucket_height cells (positive).
  void reset(float bucket_width, float bucket_height);

  // The grid finds a filed object by the world box it was filed at, so every change of that box
  // must reach it before the object changes.

  // Files p_o at its current world box, after every object filed so far.
  void insert(Object *p_o);
  // Forgets p_o; nothing happens if it was not filed.
  void remove(const Object *p_o);
  // Refiles p_o, if it is filed, for the world box it is about to take.
  void move(const Object *p_o, Box new_world_box);

  // Fills touching with every filed object whose world box touches world_box, in filing order.
  // False, with touching untouched, when the box covers so many buckets that walking every
  // object is cheaper.
  bool findTouching(Box world_box, std::vector<Object *> &touching) const;

private:
  // The buckets a box touches, from (x0, y0) to (x1, y1) inclusive. An object without such a
  // range (a box of infinite or undefined extent) or with a very large one is filed apart from
  // the buckets, and every query looks at it.
  struct Span {
    int x0, y0, x1, y1;
    bool apart;
  };
  // An object's place in one bucket. It carries the object's world box, so that a query reads
  // the bucket alone and not the objects themselves.
  struct Slot {
    Object *p_o;
    unsigned long long order;
    Box world_box;
    int first_x, first_y;
  };

  Span spanOf(Box world_box, long long most_buckets) const;
  std::vector<Slot> &slotsAt(int x, int y);
  const std::vector<Slot> &slotsAt(int x, int y) const;
  // The slot list that holds an object's first slot.
  std::vector<Slot> &firstSlots(const Span &span);
  void file(const Slot &slot, const Span &span);
  void unfile(const Object *p_o, const Span &span);
  static Slot *findSlot(std::vector<Slot> &slots, const Object *p_o);
  static void removeSlot(std::vector<Slot> &slots, const Object *p_o);

  double buckets_per_cell_x = 1;
  double buckets_per_cell_y = 1;
  // Filing order: a larger number was filed later.
  unsigned long long next_order = 0;
  // Bucket (x, y) of the unbounded plane is kept in row x modulo the rows and column y modulo the
  // columns: places far apart share a list, and the exact box test tells them apart.
  std::vector<std::vector<Slot>> buckets;
  std::vector<Slot> apart;
  // Reused by every query, so a query allocates nothing once the world has settled.
  mutable std::vector<const Slot *> found;
};

} // namespace tq
