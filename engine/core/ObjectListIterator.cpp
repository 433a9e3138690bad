/*
 * Walks an ObjectList by index and rereads the list's count at every call, so the position stays
 * inside whatever the list holds now.
 */
#include "core/ObjectListIterator.h"

#include "core/ObjectList.h"

#include <algorithm>

namespace tq {

ObjectListIterator::ObjectListIterator(const ObjectList *p_list) : index(0), list(p_list) {}

void ObjectListIterator::setList(const ObjectList *p_list) {
  list = p_list;
  index = 0;
}

void ObjectListIterator::first() {
  index = 0;
}

void ObjectListIterator::next() {
  // Example: at index 2 of a list that has shrunk to 2 elements, isDone is true and currentObject
  // is null.
  index = std::min(index + 1, listCount());
}

bool ObjectListIterator::isDone() const {
  return index >= listCount();
}

Object *ObjectListIterator::currentObject() const {
  if (index < listCount()) {
    return list->items[index];
  }
  return nullptr;
}

int ObjectListIterator::listCount() const {
  return list ? list->count : 0;
}

} // namespace tq
