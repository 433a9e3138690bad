/*
 * Object pointers are kept in a malloc'd array that doubles when full. A copy duplicates the array
 * at the source's capacity. Allocation failures either return -1 or leave an empty list of
 * capacity 0, which grow can still recover from.
 */
#include "core/ObjectList.h"

#include "core/ObjectListIterator.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace tq {

ObjectList::ObjectList() : count(0), capacity(0), items(nullptr) {
  // A failed first allocation leaves capacity 0 and a null array, and grow starts from there.
  items = static_cast<Object **>(std::malloc(sizeof(Object *)));
  if (items) {
    capacity = 1;
  }
}

ObjectList::ObjectList(const ObjectList &other) : count(0), capacity(0), items(nullptr) {
  copyFrom(other);
}

ObjectList &ObjectList::operator=(const ObjectList &other) {
  // Without this check, the free below would destroy the source being copied.
  if (this != &other) {
    std::free(items);
    items = nullptr;
    copyFrom(other);
  }
  return *this;
}

ObjectList::~ObjectList() {
  std::free(items);
}

void ObjectList::copyFrom(const ObjectList &other) {
  count = 0;
  capacity = 0;
  if (other.capacity == 0) {
    return;
  }
  // The copy takes the source's capacity as well as its count, so it need not grow any sooner than
  // the original.
  items = static_cast<Object **>(std::malloc(sizeof(Object *) * other.capacity));
  if (!items) {
    return;
  }
  capacity = other.capacity;
  count = other.count;
  if (count > 0) {
    std::memcpy(items, other.items, sizeof(Object *) * count);
  }
}

int ObjectList::grow() {
  // A list whose first allocation failed has no slot to double: it starts again from one.
  if (capacity > INT_MAX / 2) {
    return -1;
  }
  // Example: capacity 4 becomes 8; the guard above keeps capacity * 2 from overflowing int.
  const int new_capacity = capacity == 0 ? 1 : capacity * 2;
  void *new_items = std::realloc(items, sizeof(Object *) * new_capacity);
  // realloc leaves the old array in place on failure, so items is assigned only on success.
  if (!new_items) {
    return -1;
  }
  items = static_cast<Object **>(new_items);
  capacity = new_capacity;
  return 0;
}

int ObjectList::insert(Object *p_o) {
  if (!p_o) {
    return -1;
  }
  if (count == capacity && grow() != 0) {
    return -1;
  }
  items[count] = p_o;
  count++;
  return 0;
}

int ObjectList::remove(Object *p_o) {
  for (int i = 0; i < count; i++) {
    if (items[i] == p_o) {
      // Shifting keeps the remaining pointers in order; only the first match is removed.
      for (int j = i; j < count - 1; j++) {
        items[j] = items[j + 1];
      }
      count--;
      return 0;
    }
  }
  return -1;
}

void ObjectList::clear() {
  count = 0;
}

bool ObjectList::isEmpty() const {
  return count == 0;
}

int ObjectList::getCount() const {
  return count;
}

int ObjectList::getCapacity() const {
  return capacity;
}

ObjectList ObjectList::operator+(ObjectList other) const {
  ObjectList sum(*this);
  for (ObjectListIterator li(&other); !li.isDone(); li.next()) {
    // insert's result is not checked, so a pointer that cannot be added is dropped.
    sum.insert(li.currentObject());
  }
  return sum;
}

} // namespace tq
