#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "path/OpenHeap.h"

using tq::OpenHeap;

namespace {

std::vector<int> popAll(OpenHeap &heap) {
  std::vector<int> cells;
  while (!heap.isEmpty())
    cells.push_back(heap.pop().cell);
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
    OpenHeap heap;
    for (int cell = 0; cell < static_cast<int>(c.f_by_cell.size()); cell++)
      heap.push(cell, c.f_by_cell[cell], 0);
    for (const Lowering &lowering : c.lowerings)
      heap.lower(lowering.cell, lowering.f, 0);
    EXPECT_EQ(popAll(heap), c.order);
  }
}

TEST(OpenHeap, KnowsWhichCellsAreOpen) {
  OpenHeap heap;
  EXPECT_TRUE(heap.isEmpty());
  EXPECT_FALSE(heap.contains(4));
  heap.push(4, 1, 0);
  heap.push(2, 0.5f, 0);
  EXPECT_FALSE(heap.isEmpty());
  for (int cell = 0; cell < 6; cell++)
    EXPECT_EQ(heap.contains(cell), cell == 2 || cell == 4) << cell;
  EXPECT_EQ(heap.pop().cell, 2);
  EXPECT_FALSE(heap.contains(2));
  EXPECT_TRUE(heap.contains(4));
  // A cell taken out can be opened again; it then ranks as newly opened.
  heap.push(2, 1, 0);
  EXPECT_EQ(popAll(heap), (std::vector<int>{2, 4}));
}

// Thousands of cells, many of them a power of two apart so that they crowd the same places of
// the table, opened, lowered and taken out at random: at every point the heap holds exactly the
// cells a plain map holds, with their costs, and gives out the best one. After clear it holds
// nothing and starts counting openings afresh.
TEST(OpenHeap, AgreesWithAPlainMapThroughRandomOpeningsLoweringsAndTakings) {
  struct Open {
    float f;
    float g;
    int order;
  };
  OpenHeap heap;
  std::map<int, Open> model;
  std::mt19937 random(11);
  int order = 0;
  auto best = [&model] {
    auto chosen = model.begin();
    for (auto it = model.begin(); it != model.end(); ++it)
      if (it->second.f < chosen->second.f ||
          (it->second.f == chosen->second.f && it->second.order > chosen->second.order))
        chosen = it;
    return chosen;
  };
  for (int round = 0; round < 3; round++) {
    for (int operation = 0; operation < 4000; operation++) {
      const int cell = static_cast<int>(random() % 512) * (random() % 2 ? 1024 : 1);
      const float f = static_cast<float>(random() % 50);
      const auto open = model.find(cell);
      const int choice = static_cast<int>(random() % 3);
      if (choice == 0 && open == model.end()) {
        heap.push(cell, f, f / 2);
        model[cell] = Open{f, f / 2, order++};
      } else if (choice == 1 && open != model.end() && f <= open->second.f) {
        heap.lower(cell, f, f / 4);
        open->second.f = f;
        open->second.g = f / 4;
      } else if (choice == 2 && !model.empty()) {
        const auto expected = best();
        const OpenHeap::Open taken = heap.pop();
        ASSERT_EQ(taken.cell, expected->first) << "operation " << operation;
        ASSERT_EQ(taken.g, expected->second.g);
        model.erase(expected);
      }
      ASSERT_EQ(heap.getCount(), static_cast<int>(model.size()));
      ASSERT_EQ(heap.contains(cell), model.count(cell) == 1) << "operation " << operation;
      if (model.count(cell)) {
        ASSERT_EQ(heap.costOf(cell), model[cell].g);
      }
    }
    heap.clear();
    model.clear();
    order = 0;
    EXPECT_TRUE(heap.isEmpty());
    for (int cell = 0; cell < 512 * 1024; cell += 1024)
      ASSERT_FALSE(heap.contains(cell));
  }
}

} // namespace
