// One world update per game step moves every object and asks the scene graph which solid objects
// each mover would touch: the simple scene graph walks every solid object, the grid only those in
// nearby buckets. Both kinds run here on the same worlds.
#include "world/WorldManager.h"
#include "core/Config.h"
#include "core/Event.h"
#include "world/Object.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Turns back whenever it hits something or leaves the world, so the scene stays busy.
class Bouncer : public tq::Object {
public:
  int eventHandler(const tq::Event *p_event) override {
    if (p_event->getType() == "tq-collision" || p_event->getType() == "tq-out") {
      tq::Vector back = getVelocity();
      back.scale(-1);
      setVelocity(back);
      return 1;
    }
    return 0;
  }
};

float randomIn(float low, float high) {
  return low + (high - low) * static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
}

// A room of the game is 96 by 40 cells; the world grows with the count so that every size is
// about as crowded as a room full of monsters and walls.
const float ROOM_WIDTH = 96;
const float ROOM_HEIGHT = 40;
const float OBJECTS_PER_ROOM = 250;

tq::Box worldFor(int count) {
  float rooms = std::sqrt(static_cast<float>(count) / OBJECTS_PER_ROOM);
  return tq::Box(tq::Vector(0, 0), ROOM_WIDTH * rooms, ROOM_HEIGHT * rooms);
}

// Half hard, half soft: every object takes part in collisions.
void populate(int count, const tq::Box &world) {
  std::srand(1);
  for (int i = 0; i < count; i++) {
    Bouncer *p_o = new Bouncer;
    p_o->setPosition(
        tq::Vector(randomIn(0, world.getHorizontal()), randomIn(0, world.getVertical())));
    p_o->setVelocity(tq::Vector(randomIn(-0.5f, 0.5f), randomIn(-0.5f, 0.5f)));
    p_o->setSolidness(i % 2 == 0 ? tq::HARD : tq::SOFT);
  }
}

void worldUpdate(benchmark::State &state, const char *scene_graph) {
  tq::Config::getInstance().loadConfig(std::string("scene_graph:") + scene_graph + ",");
  tq::WorldManager &world = tq::WorldManager::getInstance();
  world.startUp();
  int count = static_cast<int>(state.range(0));
  tq::Box boundary = worldFor(count);
  world.setBoundary(boundary);
  populate(count, boundary);
  for (auto _ : state)
    world.update();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  world.shutDown();
}

void simpleWorldUpdate(benchmark::State &state) {
  worldUpdate(state, tq::SCENE_GRAPH_SIMPLE);
}
void gridWorldUpdate(benchmark::State &state) {
  worldUpdate(state, tq::SCENE_GRAPH_GRID);
}

BENCHMARK(simpleWorldUpdate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(gridWorldUpdate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
