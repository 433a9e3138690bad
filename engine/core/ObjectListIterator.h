#pragma once

namespace tq {

class Object;
class ObjectList;

// Walks an ObjectList front to back. Borrows the list, which must outlive the walk, and reads
// its current contents at every call, so it sees changes made while it walks.
class ObjectListIterator {
public:
  explicit ObjectListIterator(const ObjectList *p_list);

  // Walks another list, from its first element.
  void setList(const ObjectList *p_list);
  void first();
  // Advances, but never past the end.
  void next();
  bool isDone() const;
  // The pointer at the current position, or null at the end.
  Object *currentObject() const;

private:
  // A missing list walks as an empty one.
  int listCount() const;

  int index;
  const ObjectList *list;
};

} // namespace tq
