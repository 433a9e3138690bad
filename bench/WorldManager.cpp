// One world update per game step moves every object and tests each solid mover against every
// solid object, so its cost grows with the scene; a room holds a few hundred objects.
#include "world/WorldManager.h"
#include "core/Event.h"
#include "world/Object.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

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

// A quarter of the objects are hard, a quarter soft and half spectral, as walls, monsters and
// particles mix in a room.
void populate(int count) {
  std::srand(1);
  for (int i = 0; i < count; i++) {
    Bouncer *p_o = new Bouncer;
    p_o->setPosition(tq::Vector(randomIn(0, 96), randomIn(0, 40)));
    p_o->setVelocity(tq::Vector(randomIn(-0.5f, 0.5f), randomIn(-0.5f, 0.5f)));
    p_o->setSolidness(i % 4 == 0 ? tq::HARD : i % 4 == 1 ? tq::SOFT : tq::SPECTRAL);
  }
}

void worldUpdate(benchmark::State &state) {
  tq::WorldManager &world = tq::WorldManager::getInstance();
  world.startUp();
  world.setBoundary(tq::Box(tq::Vector(0, 0), 96, 40));
  populate(static_cast<int>(state.range(0)));
  for (auto _ : state)
    world.update();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  world.shutDown();
}
BENCHMARK(worldUpdate)->Arg(100)->Arg(300)->Arg(1000);

} // namespace
