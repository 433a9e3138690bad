/*
 * Drives recording and replay of a run from the game manager's calls. load reads the settings
 * (environment first, then configuration) and the recording to replay, and checks that recording
 * against this engine. begin opens the new recording and puts the replay's input in place.
 * afterInput and endStep write each step's input and periodic world digests, or compare a replayed
 * world with the recorded digests, and finish writes or checks the end line. During a replay,
 * recorded_objects is rebuilt from each digest line's changes so that a divergence can name the
 * objects that differ.
 */
#include "loop/RecordReplay.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/Config.h"
#include "core/LogManager.h"
#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "input/InputManager.h"
#include "loop/GameManager.h"
#include "loop/worldState.h"
#include "path/PathManager.h"
#include "world/WorldManager.h"

namespace tq {

// In load(), each of these replaces the configured value when it is set and not empty.
const char *const RECORD_ENVIRONMENT_VARIABLE = "TARQUEL_RECORD";
const char *const REPLAY_ENVIRONMENT_VARIABLE = "TARQUEL_REPLAY";
const char *const REPLAY_SPEED_ENVIRONMENT_VARIABLE = "TARQUEL_REPLAY_SPEED";

namespace {

// Objects listed one by one when a replay diverges; the rest are counted.
const int MOST_OBJECTS_REPORTED = 10;

// An unset variable and one set to the empty string both fall back to the configured value.
std::string setting(const char *variable, const std::string &configured) {
  const char *value = std::getenv(variable);
  return value && *value ? value : configured;
}

// Version text with two decimals, so a header's version compares as a plain string against this
// engine's: 4.15f formats as "4.15".
std::string engineVersion() {
  char text[16];
  std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(TARQUEL_VERSION));
  return text;
}

// The settings that change what happens in a run, as opposed to how it is shown or logged.
std::string configDigest() {
  const Config &config = Config::getInstance();
  const std::string text =
      "window_horizontal_chars:" + std::to_string(config.getWindowHorizontalChars()) +
      ",window_vertical_chars:" + std::to_string(config.getWindowVerticalChars()) +
      ",frame_time:" + std::to_string(config.getFrameTime()) +
      ",networking:" + (config.getNetworking() ? "true" : "false") +
      ",grid_width:" + std::to_string(config.getGridWidth()) +
      ",grid_height:" + std::to_string(config.getGridHeight()) +
      ",scene_graph:" + config.getSceneGraph() + ",path_estimate:" + config.getPathEstimate() +
      ",";
  // The text is hashed by feeding each character in as an object digest keyed by its position.
  // combineDigests walks ids in order, so it reads the characters in order, and the same 64-bit
  // hash serves both worlds and configurations.
  std::map<int, std::uint32_t> characters;
  for (std::size_t i = 0; i < text.size(); i++)
    characters[static_cast<int>(i)] = static_cast<unsigned char>(text[i]);
  return worldHex(combineDigests(characters));
}

// For divergence reports: an id that the live world does not hold prints as absent.
std::string describeObject(const std::map<int, Object *> &objects, int id) {
  const auto found = objects.find(id);
  return found == objects.end() ? "absent" : objectState(*found->second);
}

} // namespace

// Must run before chooseSeed and begin, which read the file names, speed and recording that it
// fills in. An empty replay_file means no replay, and 0 comes back without any file being read.
int RecordReplay::load() {
  const Config &config = Config::getInstance();
  record_file = setting(RECORD_ENVIRONMENT_VARIABLE, config.getRecordFile());
  replay_file = setting(REPLAY_ENVIRONMENT_VARIABLE, config.getReplayFile());
  // The speed is parsed with atof, so text that is not a number gives 0, which pace treats as no
  // sleeping at all.
  const char *speed = std::getenv(REPLAY_SPEED_ENVIRONMENT_VARIABLE);
  replay_speed = speed && *speed ? static_cast<float>(std::atof(speed)) : config.getReplaySpeed();
  digest_interval = config.getDigestInterval();
  if (replay_file.empty())
    return 0;
  RecordingProblem problem;
  // A file that cannot be read or parsed stops start-up; problem carries what describeProblem
  // needs for the log line.
  if (readRecordingFile(replay_file, recording, problem) != 0) {
    LogManager::getInstance().writeLog("Replay: Error! %s.  Replay not started.",
                                       describeProblem(problem).c_str());
    return -1;
  }
  return checkRecording();
}

// A recording without is_recording set skips every check and returns 0. Otherwise the checks run
// in order (version, frame time, window size, configuration digest) and only the first mismatch is
// reported.
int RecordReplay::checkRecording() const {
  if (!recording.is_recording)
    return 0;
  const RecordingHeader &header = recording.header;
  const Config &config = Config::getInstance();
  RecordingProblem problem;
  problem.file = replay_file;
  if (header.version != engineVersion()) {
    problem.line = header.version_line;
    problem.message = "recorded by Tarquel " + header.version + ", this is Tarquel " +
                      engineVersion();
  } else if (header.frame_time != config.getFrameTime()) {
    problem.line = header.frame_time_line;
    problem.message = "recorded with frame_time " + std::to_string(header.frame_time) +
                      ", configured " + std::to_string(config.getFrameTime());
  } else if (header.window_horizontal != config.getWindowHorizontalChars() ||
             header.window_vertical != config.getWindowVerticalChars()) {
    problem.line = header.window_line;
    problem.message = "recorded in a window of " + std::to_string(header.window_horizontal) +
                      " x " + std::to_string(header.window_vertical) +
                      " characters, configured " +
                      std::to_string(config.getWindowHorizontalChars()) + " x " +
                      std::to_string(config.getWindowVerticalChars());
  } else if (header.config_digest != configDigest()) {
    // Reached only when frame time and window size already match, so a different digest comes from
    // the other keys that the message lists.
    problem.line = header.config_line;
    problem.message = "recorded under another configuration (digest " + header.config_digest +
                      ", this one " + configDigest() +
                      "): networking, grid_width, grid_height, scene_graph and path_estimate must match";
  } else {
    return 0;
  }
  LogManager::getInstance().writeLog("Replay: Error! %s.  Replay not started.",
                                     describeProblem(problem).c_str());
  return -1;
}

// Replay wins over record. When both files are set and the recording has a seed, that seed is
// used, and begin writes it into the new recording. Example: recording with a configured -1 gives
// 0; replaying a recording with seed 42 gives 42, whatever is configured.
int RecordReplay::chooseSeed(int configured_seed) const {
  if (!replay_file.empty() && recording.has_seed)
    return recording.header.seed;
  if (!record_file.empty() && configured_seed == -1)
    return 0;
  return configured_seed;
}

int RecordReplay::begin(int seed) {
  LogManager &log_manager = LogManager::getInstance();
  const Config &config = Config::getInstance();
  int path_expansions = DEFAULT_PATH_EXPANSIONS;
  if (!replay_file.empty()) {
    // A recording without a header keeps the default budget. The budget is chosen before the
    // record branch, so a replay that is also recorded writes the replayed budget into its new
    // header.
    if (recording.is_recording)
      path_expansions = recording.header.path_expansions;
    // ReplayInput borrows recording.steps by reference, so recording must stay in place while
    // replay_input exists. end() resets the input and leaves recording untouched.
    replay_input.reset(new ReplayInput(recording.steps));
    // From here on, the input manager takes its events from the recording; end() removes the
    // override.
    InputManager::getInstance().setOverride(replay_input.get());
    log_manager.writeLog("Replay: replaying '%s': %zu lines of input, seed %d, %zu digests.",
                         replay_file.c_str(), recording.steps.size(), seed,
                         recording.digests.size());
    if (config.getNetworking())
      log_manager.writeLog("Replay: Warning! this game uses networking: what its peers send is "
                           "not recorded, so the replay cannot follow them.");
  }
  if (!record_file.empty()) {
    RecordingHeader header;
    header.version = engineVersion();
    header.seed = seed;
    header.frame_time = config.getFrameTime();
    header.window_horizontal = config.getWindowHorizontalChars();
    header.window_vertical = config.getWindowVerticalChars();
    header.config_digest = configDigest();
    // A zero or negative interval is written as 0, and endStep records no digests for it either.
    header.digest_interval = digest_interval > 0 ? digest_interval : 0;
    header.path_expansions = path_expansions;
    if (recorder.open(record_file, header) != 0)
      return -1;
    log_manager.writeLog("Recording to '%s', seed %d.", record_file.c_str(), seed);
  }
  // The budget is changed only when recording or replaying; a plain run leaves the path manager as
  // it was.
  if (isRecording() || isReplaying())
    PathManager::getInstance().setExpansionBudget(path_expansions);
  return 0;
}

// Undoes begin: input override, then path budget, then the file. After finish, recorder.close()
// does nothing because finish has already closed it.
void RecordReplay::end() {
  if (isReplaying())
    InputManager::getInstance().setOverride(nullptr);
  // Checked before recorder.close() and replay_input.reset(), since isRecording and isReplaying
  // read exactly those.
  if (isRecording() || isReplaying())
    PathManager::getInstance().setExpansionBudget(0);
  recorder.close();
  replay_input.reset();
}

// Sleep durations are divided by the speed: at 2.0 a 16000 microsecond sleep becomes 8000, and at
// 0.5 it becomes 32000. A speed of 0 or below removes sleeping; a plain run, or speed 1, gets the
// sleep unchanged.
Sleeper RecordReplay::pace(Sleeper sleep) const {
  if (!isReplaying() || replay_speed == 1.0f)
    return sleep;
  if (replay_speed <= 0.0f)
    return [](std::chrono::microseconds) {};
  const float speed = replay_speed;
  return [sleep, speed](std::chrono::microseconds duration) {
    sleep(std::chrono::microseconds(
        static_cast<long long>(static_cast<float>(duration.count()) / speed)));
  };
}

// Records what the input manager delivered for this step; during a replay that is the recorded
// input, so a replayed run can be re-recorded.
void RecordReplay::afterInput(int step) {
  if (isRecording())
    recorder.recordStep(step, InputManager::getInstance().getStepEvents());
}

void RecordReplay::endStep(int step) {
  // With digest_interval 30, steps 0, 30, 60 and so on are recorded. A replay instead checks the
  // steps its digest lines name, in file order, through next_digest.
  const bool record_digest = isRecording() && digest_interval > 0 && step % digest_interval == 0;
  // Once diverged is set, no more digests are checked; reportDivergence has already set game over.
  const bool check = isReplaying() && !diverged && next_digest < recording.digests.size() &&
                     recording.digests[next_digest].step == step;
  // A single digest is taken and shared when recording and checking fall on the same step.
  if (record_digest || check) {
    const WorldDigest digest = takeWorldDigest();
    if (record_digest)
      recorder.recordDigest(step, digest);
    if (check)
      checkDigest(recording.digests[next_digest++], digest);
  }
  // end_steps is a count, so the last step number is end_steps - 1: with end_steps 500, step 499
  // sets game over and the replay runs the same 500 steps. An end_steps of 0 never stops the run
  // here.
  if (isReplaying() && recording.end_steps > 0 && step + 1 >= recording.end_steps)
    GameManager::getInstance().setGameOver(true);
}

void RecordReplay::checkDigest(const RecordedDigest &recorded, const WorldDigest &digest) {
  // The changes are applied before comparing, so recorded_objects matches the recording at this
  // digest when reportDivergence reads it.
  applyChanges(recorded_objects, recorded.changes);
  digests_checked++;
  if (recorded.world != worldHex(digest.world))
    reportDivergence(recorded.step, recorded.world, digest);
}

// Only world digests are compared in checkDigest; the per-object comparison happens here, to name
// what differs.
void RecordReplay::reportDivergence(int step, const std::string &recorded_world,
                                    const WorldDigest &digest) {
  LogManager &log_manager = LogManager::getInstance();
  diverged = true;
  log_manager.writeLog("Replay diverged at step %d: recorded digest %s, replayed digest %s", step,
                       recorded_world.c_str(), worldHex(digest.world).c_str());
  // Live objects by id, so each differing id can be printed in its text form.
  std::map<int, Object *> objects;
  const ObjectList all = WorldManager::getInstance().getAllObjects(true);
  for (ObjectListIterator it(&all); !it.isDone(); it.next())
    objects[it.currentObject()->getId()] = it.currentObject();
  int reported = 0;
  // Differences from the recording to the replay: ids only in the recording come first (as
  // removed), then ids that are new or changed in the replay.
  const std::vector<DigestEntry> changes = digestChanges(recorded_objects, digest.objects);
  for (const DigestEntry &change : changes) {
    // Post-increment: the first MOST_OBJECTS_REPORTED changes are logged and the loop breaks on
    // the next one. With 14 changes, that gives 10 lines and then "and 4 more".
    if (reported++ == MOST_OBJECTS_REPORTED)
      break;
    const auto recorded = recorded_objects.find(change.id);
    log_manager.writeLog("Replay: object %d differs: recorded %s, replayed %s", change.id,
                         recorded == recorded_objects.end() ? "absent"
                                                            : hexDigest(recorded->second).c_str(),
                         describeObject(objects, change.id).c_str());
  }
  if (changes.size() > static_cast<std::size_t>(MOST_OBJECTS_REPORTED))
    log_manager.writeLog("Replay: and %zu more objects differ.",
                         changes.size() - MOST_OBJECTS_REPORTED);
  // Ends the run. With diverged set, endStep checks no more digests and finish skips its end
  // check.
  GameManager::getInstance().setGameOver(true);
}

// Runs after the loop with the number of completed steps. A closed window ends a replay early and
// skips the end check, as an earlier divergence does.
void RecordReplay::finish(int steps) {
  LogManager &log_manager = LogManager::getInstance();
  const bool closed = isReplaying() && replay_input->windowClosed();
  const bool check_end = isReplaying() && recording.is_recording && !diverged && !closed;
  WorldDigest digest;
  // A recording takes the end digest to write it; a replay takes one only when it will compare it.
  if (isRecording() || check_end)
    digest = takeWorldDigest();
  if (closed)
    log_manager.writeLog("Replay stopped at step %d: the window was closed.", steps);
  // The step count is compared before the digest, so a run that stopped at the wrong step is
  // reported as such and not as a digest mismatch. The step named is the last one run, steps - 1,
  // or 0 when none ran.
  if (check_end && steps != recording.end_steps) {
    diverged = true;
    log_manager.writeLog("Replay diverged at step %d: the run ended after %d steps, the "
                         "recording after %d.",
                         steps > 0 ? steps - 1 : 0, steps, recording.end_steps);
  } else if (check_end && recording.end_world != worldHex(digest.world)) {
    diverged = true;
    log_manager.writeLog("Replay diverged at step %d: recorded digest %s, replayed digest %s",
                         steps - 1, recording.end_world.c_str(), worldHex(digest.world).c_str());
  } else if (check_end) {
    log_manager.writeLog("Replay matched its recording: %d steps, %d digests checked.", steps,
                         digests_checked);
  }
  // When this is not a recording, digest stays default-constructed and is not used.
  if (isRecording()) {
    recorder.finish(steps, digest);
    log_manager.writeLog("Recording '%s' written: %d steps, %zu bytes.", record_file.c_str(),
                         steps, recorder.getBytes());
  }
}

} // namespace tq
