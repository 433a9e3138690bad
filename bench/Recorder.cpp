// What recording adds to a step: the step's input line, and every 30 steps the world's digest.
// The same step (a room of the game, its walls of blocks and a few monsters on the move, updated,
// drawn and shown in a real window under `make bench`'s X server) is timed with and without it;
// the figure that matters is their ratio. The world update alone is timed too, as the smallest
// step a game could have.
#include "loop/Recorder.h"
#include "core/Config.h"
#include "core/LogManager.h"
#include "graphics/DisplayManager.h"
#include "graphics/ResourceManager.h"
#include "loop/worldState.h"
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

// The display and the sprites, once for the whole run; false without an X server.
bool startWindow() {
  static const bool started = [] {
    setenv("TARQUEL_LOG", "/dev/null", 1);
    tq::Config::getInstance().loadConfig(std::string("font_file:") + TQ_SOURCE_DIR +
                                         "/tq-font.ttf,");
    tq::ResourceManager &resources = tq::ResourceManager::getInstance();
    return tq::LogManager::getInstance().startUp() == 0 &&
           tq::DisplayManager::getInstance().startUp() == 0 && resources.startUp() == 0 &&
           resources.loadSprite(std::string(TQ_SOURCE_DIR) + "/sprites/block-spr.txt", "block") ==
               0 &&
           resources.loadSprite(std::string(TQ_SOURCE_DIR) + "/sprites/cyclops-spr.txt",
                                "cyclops") == 0;
  }();
  return started;
}

void placeBlock(int x, int y) {
  tq::Object *p_block = new tq::Object;
  p_block->setSprite("block");
  p_block->setPosition(tq::Vector(static_cast<float>(x), static_cast<float>(y)));
}

void buildRoom() {
  tq::WorldManager &world = tq::WorldManager::getInstance();
  world.startUp();
  world.setBoundary(tq::Box(tq::Vector(0, 0), ROOM_WIDTH, ROOM_HEIGHT));
  world.setView(tq::Box(tq::Vector(0, 0), 80, 24));
  for (int x = 0; x < ROOM_WIDTH; x++)
    for (int y : {0, ROOM_HEIGHT - 1})
      placeBlock(x, y);
  for (int y = 1; y < ROOM_HEIGHT - 1; y++)
    for (int x : {0, ROOM_WIDTH - 1})
      placeBlock(x, y);
  std::srand(1);
  for (int i = 0; i < MOVERS; i++) {
    Mover *p_o = new Mover;
    p_o->setSprite("cyclops");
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

// One step: the world moves, is drawn and shown.
void step(bool draw) {
  tq::WorldManager &world = tq::WorldManager::getInstance();
  world.update();
  if (draw) {
    world.draw();
    tq::DisplayManager::getInstance().swapBuffers();
  }
}

void stepWork(benchmark::State &state, bool draw) {
  if (draw && !startWindow()) {
    state.SkipWithError("no window");
    return;
  }
  buildRoom();
  for (auto _ : state)
    step(draw);
  tq::WorldManager::getInstance().shutDown();
}

void stepWorkRecorded(benchmark::State &state, bool draw) {
  if (draw && !startWindow()) {
    state.SkipWithError("no window");
    return;
  }
  buildRoom();
  const std::string path = "/tmp/tq-bench-" + std::to_string(getpid()) + ".rec";
  tq::Recorder recorder;
  recorder.open(path, benchHeader());
  int step_count = 0;
  for (auto _ : state) {
    step(draw);
    recorder.recordStep(step_count, STEP_EVENTS);
    if (step_count % DIGEST_INTERVAL == 0)
      recorder.recordDigest(step_count, tq::takeWorldDigest());
    step_count++;
  }
  state.counters["bytes_per_step"] = static_cast<double>(recorder.getBytes()) /
                                     static_cast<double>(step_count > 0 ? step_count : 1);
  recorder.close();
  std::remove(path.c_str());
  tq::WorldManager::getInstance().shutDown();
}

// Each pair runs side by side, so that the machine's load falls on both alike.
BENCHMARK_CAPTURE(stepWork, drawn, true)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK_CAPTURE(stepWorkRecorded, drawn, true)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK_CAPTURE(stepWork, update_only, false)->Unit(benchmark::kMicrosecond)->Iterations(30000);
BENCHMARK_CAPTURE(stepWorkRecorded, update_only, false)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(30000);

} // namespace
