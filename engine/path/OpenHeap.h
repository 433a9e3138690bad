#pragma once
// The open cells of one path search, in the order the search expands them: smallest f first
// and, among equal f, the cell opened last. A binary heap that finds each open cell's place
// through a small hash table, so opening, lowering and taking the best cell cost O(log n) and
// asking about an open cell costs O(1), while the memory held grows with the open cells alone,
// not with the world. Each open cell carries its cost g, which the search needs only while the
// cell is open. Costs are doubles, which hold a search's single-precision costs exactly.
#include <algorithm>
#include <vector>

namespace tq {

class OpenHeap {
public:
  // The best open cell, as pop hands it out.
  struct Open {
    int cell;
    double g;
  };

  bool isEmpty() const { return entries.empty(); }
  int getCount() const { return static_cast<int>(entries.size()); }
  // The open cell at a place in the heap (0 to getCount() - 1), in no particular order.
  int cellAt(int place) const { return slots[entries[place].slot].cell; }
  bool contains(int cell) const;
  // The cost g of an open cell.
  double costOf(int cell) const;

  // Opens a cell (0 or more) that is not open; on equal f it ranks before every cell opened
  // earlier. Throws std::bad_alloc when memory runs out.
  void push(int cell, double f, double g);
  // Gives an open cell a smaller or equal f and its new g; its opening order stays.
  void lower(int cell, double f, double g);
  // Closes and returns the best open cell; the heap must not be empty.
  Open pop();
  // Closes every cell, in time proportional to the cells still open; keeps the memory.
  void clear();

private:
  // The heap moves entries alone, so they hold only what ordering needs; the rest of an open
  // cell stays in its slot.
  struct Entry {
    double f;
    // Opening order, counted from the last clear: a search opens each cell at most once.
    unsigned int order;
    // Where the cell is kept in slots.
    int slot;
  };
  // One open cell, its place in entries and its cost; an empty slot has cell -1.
  struct Slot {
    int cell;
    int place;
    double g;
  };

  // Children per entry: a shallower heap costs fewer moves per opening and taking.
  static constexpr int ARITY = 4;

  static bool ranksBefore(const Entry &a, const Entry &b);
  void place(int index, const Entry &entry);
  // Puts moving at index, or as far towards the top (or the bottom) as it ranks.
  void siftUp(int index, Entry moving);
  void siftDown(int index, Entry moving);

  int home(int cell) const;
  int findSlot(int cell) const;
  int addSlot(int cell, int index, double g);
  void removeSlot(int slot);
  void growSlots();

  std::vector<Entry> entries;
  // Open addressing with linear probing, at most half full; the size is a power of two.
  std::vector<Slot> slots;
  int slot_bits = 0;
  unsigned int next_order = 0;
};

// The heap's steps are defined here so that a search's inner loop runs them without calls.

inline bool OpenHeap::contains(int cell) const {
  return findSlot(cell) >= 0;
}

inline double OpenHeap::costOf(int cell) const {
  return slots[findSlot(cell)].g;
}

inline void OpenHeap::push(int cell, double f, double g) {
  if ((entries.size() + 1) * 2 > slots.size())
    growSlots();
  const int index = static_cast<int>(entries.size());
  entries.emplace_back();
  const int slot = addSlot(cell, index, g);
  siftUp(index, Entry{f, next_order++, slot});
}

inline void OpenHeap::lower(int cell, double f, double g) {
  Slot &slot = slots[findSlot(cell)];
  slot.g = g;
  Entry moving = entries[slot.place];
  moving.f = f;
  siftUp(slot.place, moving);
}

inline OpenHeap::Open OpenHeap::pop() {
  const Slot best = slots[entries.front().slot];
  removeSlot(entries.front().slot);
  const Entry last = entries.back();
  entries.pop_back();
  if (!entries.empty())
    siftDown(0, last);
  return Open{best.cell, best.g};
}

// Equal f goes to the later opening, as a scan from the newest open cell that replaces its best
// only on a strictly smaller f would choose.
inline bool OpenHeap::ranksBefore(const Entry &a, const Entry &b) {
  if (a.f != b.f)
    return a.f < b.f;
  return a.order > b.order;
}

inline void OpenHeap::place(int index, const Entry &entry) {
  entries[index] = entry;
  slots[entry.slot].place = index;
}

// The moving entry comes in by value, never read back from where it was just written, which
// would stall the processor on every sift.
inline void OpenHeap::siftUp(int index, Entry moving) {
  while (index > 0) {
    const int parent = (index - 1) / ARITY;
    if (!ranksBefore(moving, entries[parent]))
      break;
    place(index, entries[parent]);
    index = parent;
  }
  place(index, moving);
}

inline void OpenHeap::siftDown(int index, Entry moving) {
  const int count = static_cast<int>(entries.size());
  while (true) {
    const int first = ARITY * index + 1;
    if (first >= count)
      break;
    const int end = std::min(first + ARITY, count);
    int child = first;
    for (int other = first + 1; other < end; other++)
      if (ranksBefore(entries[other], entries[child]))
        child = other;
    if (!ranksBefore(entries[child], moving))
      break;
    place(index, entries[child]);
    index = child;
  }
  place(index, moving);
}

// Fibonacci hashing: the high bits of the product spread cells that lie a row apart.
inline int OpenHeap::home(int cell) const {
  return static_cast<int>((static_cast<unsigned int>(cell) * 2654435769u) >> (32 - slot_bits));
}

inline int OpenHeap::findSlot(int cell) const {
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

inline int OpenHeap::addSlot(int cell, int index, double g) {
  const int mask = static_cast<int>(slots.size()) - 1;
  int slot = home(cell);
  while (slots[slot].cell >= 0)
    slot = (slot + 1) & mask;
  slots[slot] = Slot{cell, index, g};
  return slot;
}

// Empties a slot and moves later slots of the same probe run back into the hole, so that every
// cell stays reachable from its home without markers for removed cells.
inline void OpenHeap::removeSlot(int hole) {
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

} // namespace tq
