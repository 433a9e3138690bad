// The world keeps its objects in these lists and hands out copies for every query, so
// insertion, removal and copying run many times per frame.
#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"

#include <benchmark/benchmark.h>

#include <vector>

using tq::Object;
using tq::ObjectList;
using tq::ObjectListIterator;

namespace {

std::vector<Object *> fakeObjects(int count) {
  static std::vector<long> storage(100000);
  std::vector<Object *> objects;
  for (int i = 0; i < count; i++) {
    objects.push_back(reinterpret_cast<Object *>(&storage[i]));
  }
  return objects;
}

void insertAll(benchmark::State &state) {
  const std::vector<Object *> objects = fakeObjects(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ObjectList list;
    for (Object *p_o : objects) {
      list.insert(p_o);
    }
    benchmark::DoNotOptimize(list);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(insertAll)->Arg(100)->Arg(1000);

// Removing in insertion order is the worst case: every removal shifts the rest down.
void removeAllFromTheFront(benchmark::State &state) {
  const std::vector<Object *> objects = fakeObjects(static_cast<int>(state.range(0)));
  ObjectList full;
  for (Object *p_o : objects) {
    full.insert(p_o);
  }
  for (auto _ : state) {
    ObjectList list = full;
    for (Object *p_o : objects) {
      list.remove(p_o);
    }
    benchmark::DoNotOptimize(list);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(removeAllFromTheFront)->Arg(100)->Arg(1000);

void copyAndWalk(benchmark::State &state) {
  ObjectList full;
  for (Object *p_o : fakeObjects(static_cast<int>(state.range(0)))) {
    full.insert(p_o);
  }
  for (auto _ : state) {
    const ObjectList copy = full;
    for (ObjectListIterator li(&copy); !li.isDone(); li.next()) {
      benchmark::DoNotOptimize(li.currentObject());
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(copyAndWalk)->Arg(100)->Arg(1000);

} // namespace
