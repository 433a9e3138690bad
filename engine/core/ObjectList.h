#pragma once

namespace tq {

class Object;

// A growable array of Object pointers with value semantics: copies get their own array.
// Owns only the array; never the objects it points to.
class ObjectList {
public:
  ObjectList();
  ObjectList(const ObjectList &other);
  ObjectList &operator=(const ObjectList &other);
  ~ObjectList();

  // Appends p_o. 0 on success; -1 for a null pointer or when the array cannot grow.
  int insert(Object *p_o);
  // Removes the first occurrence of p_o, keeping the order of the rest. -1 if absent.
  int remove(Object *p_o);
  // Empties the list but keeps its array.
  void clear();
  bool isEmpty() const;
  int getCount() const;
  int getCapacity() const;

  // This list's pointers followed by other's. A pointer for which the array cannot grow is
  // left out.
  ObjectList operator+(ObjectList other) const;

private:
  friend class ObjectListIterator;

  // Makes this list an independent copy of other; on allocation failure, empty with capacity 0.
  void copyFrom(const ObjectList &other);
  // Doubles the array (or creates its first slot). -1 if memory runs out; the list is unchanged.
  int grow();

  int count;
  int capacity;
  Object **items;
};

} // namespace tq
