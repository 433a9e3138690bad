// The game loop's step rate at frame times from 1 to 100 ms: the real loop, headless, with an
// empty world, counting its steps over about two seconds against the asked 1000 / frame_time.
// Each frame time runs with the platform's sleep to the microsecond (the loop's own) and with
// that sleep cut to whole milliseconds (how the loop slept before), for the two ratios side by side.
#include "core/EventStep.h"
#include "core/platform.h"
#include "loop/GameManager.h"
#include "world/Object.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Ends the loop after a number of steps.
class StepCounter : public tq::Object {
public:
  explicit StepCounter(int new_steps) : steps(new_steps) { registerInterest(tq::STEP_EVENT); }

  int eventHandler(const tq::Event *p_event) override {
    if (p_event->getType() == tq::STEP_EVENT &&
        tq::GameManager::getInstance().getStepCount() == steps - 1)
      tq::GameManager::getInstance().setGameOver(true);
    return 1;
  }

private:
  int steps;
};

// Starts the engine headless with the frame time, logging nowhere.
bool startWithFrameTime(int frame_time) {
  const std::string config_path = "/tmp/tq-loop-bench-" + std::to_string(getpid()) + ".txt";
  std::FILE *p_file = std::fopen(config_path.c_str(), "w");
  if (!p_file)
    return false;
  std::fprintf(p_file, "headless:true,\nframe_time:%d,\n", frame_time);
  std::fclose(p_file);
  setenv("TARQUEL_CONFIG", config_path.c_str(), 1);
  setenv("TARQUEL_LOG", "/dev/null", 1);
  const bool started = tq::GameManager::getInstance().startUp() == 0;
  std::remove(config_path.c_str());
  return started;
}

void wholeMillisecondSleep(std::chrono::microseconds duration) {
  tq::sleepMicroseconds(std::chrono::duration_cast<std::chrono::milliseconds>(duration));
}

void loopStepRate(benchmark::State &state) {
  const int frame_time = static_cast<int>(state.range(0));
  const bool whole_milliseconds = state.range(1) != 0;
  tq::GameManager &game_manager = tq::GameManager::getInstance();
  if (!startWithFrameTime(frame_time)) {
    state.SkipWithError("cannot start the engine");
    return;
  }
  game_manager.setLoopTiming(tq::clockMicroseconds, whole_milliseconds
                                                        ? tq::Sleeper(wholeMillisecondSleep)
                                                        : tq::Sleeper(tq::sleepMicroseconds));
  const int steps = std::max(20, 2000 / frame_time);
  double seconds = 0;
  for (auto _ : state) {
    new StepCounter(steps);
    const long long start = tq::clockMicroseconds();
    game_manager.run();
    seconds = static_cast<double>(tq::clockMicroseconds() - start) / 1e6;
    state.SetIterationTime(seconds);
  }
  game_manager.shutDown();
  const double rate = steps / seconds;
  state.counters["steps_per_s"] = rate;
  state.counters["asked_per_s"] = 1000.0 / frame_time;
  state.counters["ratio"] = rate / (1000.0 / frame_time);
}

void frameTimes(benchmark::internal::Benchmark *p_benchmark) {
  for (int frame_time : {1, 2, 5, 16, 33, 100})
    for (int whole_milliseconds : {1, 0})
      p_benchmark->Args({frame_time, whole_milliseconds});
  p_benchmark->ArgNames({"frame_ms", "whole_ms_sleep"});
}
BENCHMARK(loopStepRate)->Apply(frameTimes)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

} // namespace
