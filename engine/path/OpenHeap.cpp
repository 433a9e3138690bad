#include "path/OpenHeap.h"

namespace tq {

namespace {

const int FIRST_SLOT_BITS = 4;

} // namespace

bool OpenHeap::contains(int cell) const {
  return findSlot(cell) >= 0;
}

double OpenHeap::costOf(int cell) const {
  return slots[findSlot(cell)].g;
}

void OpenHeap::push(int cell, double f, double g) {
  if ((entries.size() + 1) * 2 > slots.size())
    growSlots();
  const int index = static_cast<int>(entries.size());
  entries.emplace_back();
  const int slot = addSlot(cell, index, g);
  siftUp(index, Entry{f, next_order++, slot});
}

void OpenHeap::lower(int cell, double f, double g) {
  Slot &slot = slots[findSlot(cell)];
  slot.g = g;
  Entry moving = entries[slot.place];
  moving.f = f;
  siftUp(slot.place, moving);
}

OpenHeap::Open OpenHeap::pop() {
  const Slot best = slots[entries.front().slot];
  removeSlot(entries.front().slot);
  const Entry last = entries.back();
  entries.pop_back();
  if (!entries.empty())
    siftDown(0, last);
  return Open{best.cell, best.g};
}

// Every slot in use belongs to an entry, so emptying the entries' slots empties the table.
void OpenHeap::clear() {
  for (const Entry &entry : entries)
    slots[entry.slot].cell = -1;
  entries.clear();
  next_order = 0;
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
  slots[entry.slot].place = index;
}

// The moving entry comes in by value, never read back from where it was just written, which
// would stall the processor on every sift.
void OpenHeap::siftUp(int index, Entry moving) {
  while (index > 0) {
    const int parent = (index - 1) / 2;
    if (!ranksBefore(moving, entries[parent]))
      break;
    place(index, entries[parent]);
    index = parent;
  }
  place(index, moving);
}

void OpenHeap::siftDown(int index, Entry moving) {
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

// Fibonacci hashing: the high bits of the product spread cells that lie a row apart.
int OpenHeap::home(int cell) const {
  return static_cast<int>((static_cast<unsigned int>(cell) * 2654435769u) >> (32 - slot_bits));
}

int OpenHeap::findSlot(int cell) const {
  if (slots.empty())
    return -1;
  const int mask = static_cast<int>(slots.size()) - 1;
  for (int slot = home(cell);; slot = (slot + 1) & mask) {
    if (slots[slot].cell == cell)
      return slot;
    if (slots[slot].cell < 0)
      return -1;
  }
}

int OpenHeap::addSlot(int cell, int index, double g) {
  const int mask = static_cast<int>(slots.size()) - 1;
  int slot = home(cell);
  while (slots[slot].cell >= 0)
    slot = (slot + 1) & mask;
  slots[slot] = Slot{cell, index, g};
  return slot;
}

// Empties a slot and moves later slots of the same probe run back into the hole, so that every
// cell stays reachable from its home without markers for removed cells.
void OpenHeap::removeSlot(int hole) {
  const int mask = static_cast<int>(slots.size()) - 1;
  slots[hole].cell = -1;
  for (int next = (hole + 1) & mask; slots[next].cell >= 0; next = (next + 1) & mask) {
    const int wanted = home(slots[next].cell);
    // A cell whose home lies at or before the hole on the run may fill it.
    if (((next - wanted) & mask) >= ((next - hole) & mask)) {
      slots[hole] = slots[next];
      entries[slots[hole].place].slot = hole;
      slots[next].cell = -1;
      hole = next;
    }
  }
}

void OpenHeap::growSlots() {
  std::vector<Slot> smaller(slots.empty() ? std::size_t{1} << FIRST_SLOT_BITS : slots.size() * 2,
                            Slot{-1, 0, 0});
  slots.swap(smaller);
  slot_bits = slot_bits == 0 ? FIRST_SLOT_BITS : slot_bits + 1;
  for (int index = 0; index < static_cast<int>(entries.size()); index++) {
    const Slot &old = smaller[entries[index].slot];
    entries[index].slot = addSlot(old.cell, index, old.g);
  }
}

} // namespace tq
