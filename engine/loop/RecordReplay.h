#pragma once
// Records a run to a file and replays one, for any game: the input of every step, the seed and
// what else the run depends on, and digests of the world to check a replay against. The game
// manager calls it at start-up, after each step's input, at the end of each step and after the
// loop. Owns the recorder, the recording being replayed and its input source.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "input/recording.h"
#include "loop/FramePacer.h"
#include "loop/Recorder.h"
#include "loop/ReplayInput.h"

namespace tq {

// Path-search expansions per step while recording (a replay uses the recorded number).
const int DEFAULT_PATH_EXPANSIONS = 1000;

class RecordReplay {
public:
  // Reads the settings and loads the recording to replay, checking that it was made by this
  // engine under this configuration. 0, or -1 with a log line naming the file and line.
  int load();
  // The seed the run must use: the recorded one when replaying, the clock's (0) when recording
  // with a seed of -1, whose generator state could not be written down, else the configured one.
  int chooseSeed(int configured_seed) const;
  // Opens the recording with the seed actually used and puts the replay's input in place.
  // 0, or -1 with a log line.
  int begin(int seed);
  // Ends what begin started: the window's input and time-sliced path finding come back.
  void end();

  // The loop's sleep, made shorter (or none at all) for a replay faster than real time.
  Sleeper pace(Sleeper sleep) const;
  // After the step's input has been delivered.
  void afterInput(int step);
  // After the step's world update, drawing and path finding.
  void endStep(int step);
  // After the loop, with the number of steps it ran.
  void finish(int steps);

  bool isRecording() const { return recorder.isOpen(); }
  bool isReplaying() const { return replay_input != nullptr; }
  bool getDiverged() const { return diverged; }

private:
  int checkRecording() const;
  void checkDigest(const RecordedDigest &recorded, const WorldDigest &digest);
  void reportDivergence(int step, const std::string &recorded_world, const WorldDigest &digest);

  std::string record_file;
  std::string replay_file;
  float replay_speed = 1.0f;
  int digest_interval = 0;
  Recording recording;
  std::unique_ptr<ReplayInput> replay_input;
  std::size_t next_digest = 0;
  std::map<int, std::uint32_t> recorded_objects;
  int digests_checked = 0;
  bool diverged = false;
  Recorder recorder;
};

} // namespace tq
