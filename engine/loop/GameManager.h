#pragma once
// Runs the engine's life: loads the configuration, starts and stops every other manager in
// order, and runs the fixed-rate game loop until game over. Delivers the step event.
#include "core/Clock.h"
#include "core/Manager.h"

#include <memory>
#include <string>

namespace tq {

class RecordReplay;

// The engine's version, as the start-up banner shows it.
const float TARQUEL_VERSION = 4.15f;

// Environment variables that override the keys record_file, replay_file and replay_speed.
extern const char *const RECORD_ENVIRONMENT_VARIABLE;
extern const char *const REPLAY_ENVIRONMENT_VARIABLE;
extern const char *const REPLAY_SPEED_ENVIRONMENT_VARIABLE;

class GameManager : public Manager {
public:
  static GameManager &getInstance();
  ~GameManager() override;

  // Only the step event is delivered by the game manager.
  bool isValid(std::string event_type) const override;
  // Loads the configuration and starts the managers. 0 (also when already started), or -1 as
  // soon as one of them fails; shutDown then stops those already running.
  int startUp() override;
  // Stops every manager in reverse start order, the log manager last.
  void shutDown() override;

  // Runs steps until one of them sets game over.
  void run();

  void setGameOver(bool new_game_over = true);
  bool getGameOver() const;
  // Target duration of one step, in milliseconds.
  int getFrameTime() const;
  // Steps completed since run() began; during a step, that step's number.
  int getStepCount() const;
  // Whether the run being replayed stopped following its recording.
  bool getReplayDiverged() const;

  // Where the loop reads the time, its path phase included, and how it sleeps: the platform's
  // clock and sleep unless replaced (tests run the loop on a simulated clock this way).
  void setLoopTiming(TimeSource time_source, Sleeper sleep);

private:
  GameManager();

  // Seeds the generator as random_seed asks; the seed used, -1 when the generator was left alone.
  int seedRandom(int random_seed);
  void stopForDisplay(bool connection_lost);

  bool game_over;
  int frame_time;
  int step_count;
  TimeSource time_source;
  Sleeper sleep;
  std::unique_ptr<RecordReplay> record_replay;
};

} // namespace tq
