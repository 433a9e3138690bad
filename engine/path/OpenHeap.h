#pragma once
// The open cells of one path search, in the order the search expands them: smallest f first
// and, among equal f, the cell opened last. A binary heap that finds each open cell's place
// through a small hash table, so opening, lowering and taking the best cell cost O(log n) and
// asking about an open cell costs O(1), while the memory held grows with the open cells alone,
// not with the world. Each open cell carries its cost g, which the search needs only while the
// cell is open. Costs are doubles, which hold a search's single-precision costs exactly.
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

} // namespace tq
