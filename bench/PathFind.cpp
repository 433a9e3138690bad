// A corner-to-corner search across a room of the dungeon's size with 300 hard one-cell blocks, run
// to its end: the engine's search with its ordered open heap and blocked-cell cache against the
// plain search that scans its lists and asks the world about a cell every time. Every cell the
// world is asked about costs a collision query, so rooms with 0 and 30 blocks show how much of the
// time is the searches' own work.
#include <benchmark/benchmark.h>

#include <random>

#include "LiteralPathFind.h"
#include "path/PathFind.h"
#include "world/Box.h"
#include "world/Object.h"
#include "world/Path.h"
#include "world/Vector.h"
#include "world/WorldManager.h"

namespace {

const int WIDTH = 96;
const int HEIGHT = 40;

// A room with the given number of blocks, kept off the corners, and the searcher in its top-left
// corner.
class Room {
public:
  explicit Room(int blocks) {
    tq::WorldManager &world = tq::WorldManager::getInstance();
    world.startUp();
    world.setBoundary(tq::Box(tq::Vector(0, 0), WIDTH, HEIGHT));
    std::mt19937 random(7);
    std::uniform_int_distribution<int> column(0, WIDTH - 1);
    std::uniform_int_distribution<int> row(0, HEIGHT - 1);
    for (int placed = 0; placed < blocks;) {
      const int x = column(random);
      const int y = row(random);
      if (x + y < 4 || x + y > WIDTH + HEIGHT - 6)
        continue;
      (new tq::Object)->setPosition(tq::Vector(static_cast<float>(x), static_cast<float>(y)));
      placed++;
    }
    p_searcher = new tq::Object;
    p_searcher->setSolidness(tq::SPECTRAL);
    p_searcher->setPosition(tq::Vector(0, 0));
  }
  ~Room() { tq::WorldManager::getInstance().shutDown(); }

  tq::Object *p_searcher;
  const tq::Vector goal{WIDTH - 1, HEIGHT - 1};
};

template <typename Search> void searchAcross(benchmark::State &state) {
  Room room(static_cast<int>(state.range(0)));
  int expansions = 0;
  for (auto _ : state) {
    Search search(room.p_searcher, room.goal);
    int result = 1;
    while (result == 1)
      result = search.cycleOnce();
    if (result != 2) {
      state.SkipWithError("no path across the room");
      break;
    }
    benchmark::DoNotOptimize(search.makePath());
    expansions = static_cast<int>(search.getClosedList().size());
  }
  state.counters["expansions"] = expansions;
}

void fastSearch(benchmark::State &state) {
  searchAcross<tq::PathFind>(state);
}
BENCHMARK(fastSearch)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(30)->Arg(300);

void plainSearch(benchmark::State &state) {
  searchAcross<path_test::LiteralPathFind>(state);
}
BENCHMARK(plainSearch)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(30)->Arg(300);

} // namespace
