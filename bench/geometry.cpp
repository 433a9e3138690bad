// Collision detection tests the box of every moving object against every solid one each frame.
#include "world/geometry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

using tq::Box;
using tq::Vector;

namespace {

// A room's worth of one-cell boxes scattered over a 96 by 40 world.
std::vector<Box> scatteredBoxes(int count) {
  std::srand(1);
  std::vector<Box> boxes;
  for (int i = 0; i < count; i++) {
    const Vector corner(static_cast<float>(std::rand() % 96) - 0.5f,
                        static_cast<float>(std::rand() % 40) - 0.5f);
    boxes.emplace_back(corner, 0.99f, 0.99f);
  }
  return boxes;
}

void intersectEveryPair(benchmark::State &state) {
  const std::vector<Box> boxes = scatteredBoxes(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int hits = 0;
    for (const Box &a : boxes) {
      for (const Box &b : boxes) {
        hits += tq::boxIntersectsBox(a, b) ? 1 : 0;
      }
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(intersectEveryPair)->Arg(300);

} // namespace
