// What recording adds to a step: the step's input line, and every 30 steps the world's digest.
// The same world update (a world as full as a room of the game: its walls of blocks and a few
// monsters on the move) is timed with and without it; the figure that matters is their ratio.
#include "input/Recorder.h"
#include "input/worldState.h"
#include "world/Object.h"
#include "world/WorldManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const int ROOM_WIDTH = 96;
const int ROOM_HEIGHT = 40;
const int MOVERS = 8;
const int DIGEST_INTERVAL = 30;

class Mover : public tq::Object {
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

void buildRoom() {
  tq::WorldManager &world = tq::WorldManager::getInstance();
  world.startUp();
  world.setBoundary(tq::Box(tq::Vector(0, 0), ROOM_WIDTH, ROOM_HEIGHT));
  for (int x = 0; x < ROOM_WIDTH; x++)
    for (int y : {0, ROOM_HEIGHT - 1})
      (new tq::Object)->setPosition(tq::Vector(static_cast<float>(x), static_cast<float>(y)));
  for (int y = 1; y < ROOM_HEIGHT - 1; y++)
    for (int x : {0, ROOM_WIDTH - 1})
      (new tq::Object)->setPosition(tq::Vector(static_cast<float>(x), static_cast<float>(y)));
  std::srand(1);
  for (int i = 0; i < MOVERS; i++) {
    Mover *p_o = new Mover;
    p_o->setPosition(tq::Vector(static_cast<float>(10 + 9 * i), static_cast<float>(5 + 3 * i)));
    p_o->setVelocity(tq::Vector(0.5f - static_cast<float>(std::rand() % 100) / 100.0f, 0.25f));
  }
}

tq::RecordingHeader benchHeader() {
  tq::RecordingHeader header;
  header.version = "4.15";
  header.frame_time = 33;
  header.window_horizontal = 80;
  header.window_vertical = 24;
  header.config_digest = "0000000000000000";
  header.digest_interval = DIGEST_INTERVAL;
  header.path_expansions = 1000;
  return header;
}

// The input of a step of play: one movement key held down.
const std::vector<tq::InputEvent> STEP_EVENTS = {
    tq::InputEvent::keyboard(tq::Keyboard::RIGHT_ARROW, tq::KEY_DOWN)};

void stepWork(benchmark::State &state) {
  buildRoom();
  tq::WorldManager &world = tq::WorldManager::getInstance();
  for (auto _ : state)
    world.update();
  world.shutDown();
}

void stepWorkRecorded(benchmark::State &state) {
  buildRoom();
  tq::WorldManager &world = tq::WorldManager::getInstance();
  const std::string path = "/tmp/tq-bench-" + std::to_string(getpid()) + ".rec";
  tq::Recorder recorder;
  recorder.open(path, benchHeader());
  int step = 0;
  for (auto _ : state) {
    world.update();
    recorder.recordStep(step, STEP_EVENTS);
    if (step % DIGEST_INTERVAL == 0)
      recorder.recordDigest(step, tq::takeWorldDigest());
    step++;
  }
  state.counters["bytes_per_step"] =
      static_cast<double>(recorder.getBytes()) / static_cast<double>(step > 0 ? step : 1);
  recorder.close();
  std::remove(path.c_str());
  world.shutDown();
}

BENCHMARK(stepWork)->Unit(benchmark::kMicrosecond)->Iterations(30000);
BENCHMARK(stepWorkRecorded)->Unit(benchmark::kMicrosecond)->Iterations(30000);

} // namespace
