#pragma once
// The open cells of one path search, in the order the search expands them: smallest f first
// and, among equal f, the cell opened last. A binary heap that also knows each cell's place in
// it, so opening, lowering and taking the best cell cost O(log n) and asking whether a cell is
// open costs O(1). Cells are numbered 0 to the count given at construction.
#include <vector>

namespace tq {

class OpenHeap {
public:
  OpenHeap();
  // Room for cell_count cells, none open. Throws std::bad_alloc when memory runs out.
  explicit OpenHeap(int cell_count);

  bool isEmpty() const;
  bool contains(int cell) const;
  // Opens a cell that is not open; on equal f it ranks before every cell opened earlier.
  void push(int cell, float f);
  // Gives an open cell a smaller or equal f; its opening order stays.
  void lower(int cell, float f);
  // Closes and returns the best open cell; the heap must not be empty.
  int pop();

private:
  struct Entry {
    float f;
    long long order;
    int cell;
  };

  static bool ranksBefore(const Entry &a, const Entry &b);
  void place(int index, const Entry &entry);
  void siftUp(int index);
  void siftDown(int index);

  std::vector<Entry> entries;
  // Each cell's index in entries, or -1 when it is not open.
  std::vector<int> position;
  long long next_order;
};

} // namespace tq
