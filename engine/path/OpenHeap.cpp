#include "path/OpenHeap.h"

namespace tq {

OpenHeap::OpenHeap() : next_order(0) {}

OpenHeap::OpenHeap(int cell_count) : position(cell_count, -1), next_order(0) {}

bool OpenHeap::isEmpty() const {
  return entries.empty();
}

bool OpenHeap::contains(int cell) const {
  return position[cell] >= 0;
}

void OpenHeap::push(int cell, float f) {
  entries.push_back(Entry{f, next_order++, cell});
  const int index = static_cast<int>(entries.size()) - 1;
  position[cell] = index;
  siftUp(index);
}

void OpenHeap::lower(int cell, float f) {
  const int index = position[cell];
  entries[index].f = f;
  siftUp(index);
}

int OpenHeap::pop() {
  const int best = entries.front().cell;
  position[best] = -1;
  const Entry last = entries.back();
  entries.pop_back();
  if (!entries.empty()) {
    place(0, last);
    siftDown(0);
  }
  return best;
}

// Equal f goes to the later opening, as a scan from the newest open cell that replaces its best
// only on a strictly smaller f would choose.
bool OpenHeap::ranksBefore(const Entry &a, const Entry &b) {
  if (a.f != b.f)
    return a.f < b.f;
  return a.order > b.order;
}

void OpenHeap::place(int index, const Entry &entry) {
  entries[index] = entry;
  position[entry.cell] = index;
}

void OpenHeap::siftUp(int index) {
  const Entry moving = entries[index];
  while (index > 0) {
    const int parent = (index - 1) / 2;
    if (!ranksBefore(moving, entries[parent]))
      break;
    place(index, entries[parent]);
    index = parent;
  }
  place(index, moving);
}

void OpenHeap::siftDown(int index) {
  const Entry moving = entries[index];
  const int count = static_cast<int>(entries.size());
  while (true) {
    int child = 2 * index + 1;
    if (child >= count)
      break;
    if (child + 1 < count && ranksBefore(entries[child + 1], entries[child]))
      child++;
    if (!ranksBefore(entries[child], moving))
      break;
    place(index, entries[child]);
    index = child;
  }
  place(index, moving);
}

} // namespace tq
