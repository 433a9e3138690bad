#include <gtest/gtest.h>

#include <vector>

#include "path/OpenHeap.h"

using tq::OpenHeap;

namespace {

std::vector<int> popAll(OpenHeap &heap) {
  std::vector<int> cells;
  while (!heap.isEmpty())
    cells.push_back(heap.pop());
  return cells;
}

// Cells opened in the order listed, each with its f; then some lowered; then taken out.
TEST(OpenHeap, TakesTheSmallestFAndAmongEqualsTheLastOpened) {
  struct Lowering {
    int cell;
    float f;
  };
  struct Case {
    const char *name;
    std::vector<float> f_by_cell;
    std::vector<Lowering> lowerings;
    std::vector<int> order;
  };
  const std::vector<Case> cases = {
      {"distinct", {5, 3, 4, 1, 2}, {}, {3, 4, 1, 2, 0}},
      {"all equal", {2, 2, 2, 2}, {}, {3, 2, 1, 0}},
      {"ties among others", {3, 1, 3, 1, 2}, {}, {3, 1, 4, 2, 0}},
      {"lowered below all", {3, 2, 4}, {{2, 1}}, {2, 1, 0}},
      {"lowered to a tie keeps its opening order", {3, 2, 4}, {{0, 2}}, {1, 0, 2}},
      {"lowered to a tie with a later cell", {3, 2, 2}, {{0, 2}}, {2, 1, 0}},
      {"lowered without change", {3, 2}, {{0, 3}}, {1, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    OpenHeap heap(static_cast<int>(c.f_by_cell.size()));
    for (int cell = 0; cell < static_cast<int>(c.f_by_cell.size()); cell++)
      heap.push(cell, c.f_by_cell[cell]);
    for (const Lowering &lowering : c.lowerings)
      heap.lower(lowering.cell, lowering.f);
    EXPECT_EQ(popAll(heap), c.order);
  }
}

TEST(OpenHeap, KnowsWhichCellsAreOpen) {
  OpenHeap heap(6);
  EXPECT_TRUE(heap.isEmpty());
  heap.push(4, 1);
  heap.push(2, 0.5f);
  EXPECT_FALSE(heap.isEmpty());
  for (int cell = 0; cell < 6; cell++)
    EXPECT_EQ(heap.contains(cell), cell == 2 || cell == 4) << cell;
  EXPECT_EQ(heap.pop(), 2);
  EXPECT_FALSE(heap.contains(2));
  EXPECT_TRUE(heap.contains(4));
  // A cell taken out can be opened again; it then ranks as newly opened.
  heap.push(2, 1);
  EXPECT_EQ(popAll(heap), (std::vector<int>{2, 4}));
}

} // namespace
