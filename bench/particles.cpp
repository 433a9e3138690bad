// How the world update copes with large particle bursts: moving them, and their whole life from
// burst to deletion with the step events that age them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/Box.h"
#include "core/EventStep.h"
#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "loop/GameManager.h"
#include "world/WorldManager.h"
#include "world/particles.h"

namespace {

// Starts the engine headless with a throw-away configuration and log for the whole program.
class HeadlessEngine {
public:
  HeadlessEngine() {
    char dir_pattern[] = "/tmp/tarquel-bench-XXXXXX";
    dir = mkdtemp(dir_pattern) ? dir_pattern : "/tmp";
    const std::string config = dir + "/tq-config.txt";
    if (FILE *p_file = fopen(config.c_str(), "w")) {
      fputs("headless:true,\nrandom_seed:-1,\n", p_file);
      fclose(p_file);
    }
    setenv("TARQUEL_CONFIG", config.c_str(), 1);
    setenv("TARQUEL_LOG", (dir + "/tarquel.log").c_str(), 1);
    started = tq::GameManager::getInstance().startUp() == 0;
  }
  ~HeadlessEngine() {
    tq::GameManager::getInstance().shutDown();
    remove((dir + "/tq-config.txt").c_str());
    remove((dir + "/tarquel.log").c_str());
    rmdir(dir.c_str());
  }
  bool isStarted() const { return started; }

private:
  std::string dir;
  bool started = false;
};

HeadlessEngine &engine() {
  static HeadlessEngine instance;
  return instance;
}

// Deletes every object so that each run starts from an empty world.
void clearWorld() {
  tq::WorldManager &world = tq::WorldManager::getInstance();
  const tq::ObjectList all = world.getAllObjects(true);
  for (tq::ObjectListIterator it(&all); !it.isDone(); it.next())
    world.markForDelete(it.currentObject());
  world.update();
}

// One world update with `count` particles in flight (no step events, so none of them expires).
void BM_UpdateWithParticles(benchmark::State &state) {
  if (!engine().isStarted()) {
    state.SkipWithError("engine did not start");
    return;
  }
  srand(1);
  // A world so large that no particle drifts out of it (and is deleted) however long this runs.
  tq::WorldManager &world = tq::WorldManager::getInstance();
  const tq::Box old_boundary = world.getBoundary();
  world.setBoundary(tq::Box(tq::Vector(-1e7f, -1e7f), 2e7f, 2e7f));
  const int count = static_cast<int>(state.range(0));
  tq::addParticles(count, 0, tq::Vector(48, 20), 10, tq::Vector(), 0, 4.5f, 0, 0.01f, 0, 1000, 0,
                   255, 75, 255, 69, 0, 0, tq::PLAIN_PARTICLE);
  for (auto _ : state)
    world.update();
  state.SetItemsProcessed(state.iterations() * count);
  clearWorld();
  world.setBoundary(old_boundary);
}
BENCHMARK(BM_UpdateWithParticles)->Arg(150)->Arg(1500)->Arg(15000)->Unit(benchmark::kMicrosecond);

// A monster-sized burst scaled up: steps with their step event and world update until every
// particle has expired and been deleted.
void BM_BurstLifetime(benchmark::State &state) {
  if (!engine().isStarted()) {
    state.SkipWithError("engine did not start");
    return;
  }
  srand(2);
  const float scale = static_cast<float>(state.range(0));
  long steps = 0;
  for (auto _ : state) {
    tq::addParticles(tq::BURST, tq::Vector(48, 20), scale, tq::RED);
    tq::WorldManager &world = tq::WorldManager::getInstance();
    while (!world.getAllObjects(true).isEmpty()) {
      tq::EventStep step(static_cast<int>(steps++));
      tq::GameManager::getInstance().onEvent(&step);
      world.update();
    }
  }
  state.counters["steps_per_burst"] =
      benchmark::Counter(static_cast<double>(steps) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BurstLifetime)->Arg(3)->Arg(30)->Unit(benchmark::kMillisecond);

} // namespace
