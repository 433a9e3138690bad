#pragma once
// The text form of a recorded run: a header naming what the run depends on, one line per step
// that had input, a digest of the world every few steps, and an end line. Also the shorter input
// script, which holds only input lines. Readers report problems as data (file, line, message).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "input/InputEvent.h"

namespace tq {

// The first line of a recording and of an input script.
extern const char *const RECORDING_MAGIC;
extern const char *const INPUT_SCRIPT_MAGIC;
// Longest line a reader accepts, and most events and digest entries in one file: a reader's
// memory stays bounded whatever it is given.
const std::size_t RECORDING_MAX_LINE = 65536;
const std::size_t RECORDING_MAX_ITEMS = 4000000;
// Highest step number a file may name.
const int RECORDING_MAX_STEP = 1000000000;

// What a run depends on besides its input.
struct RecordingHeader {
  std::string version;
  int seed = 0;
  int frame_time = 0;
  int window_horizontal = 0;
  int window_vertical = 0;
  std::string config_digest;
  int digest_interval = 0;
  int path_expansions = 0;
  // The line each value came from, for error messages.
  int version_line = 0;
  int config_line = 0;
  int frame_time_line = 0;
  int window_line = 0;
};

// The events of one step, or of each step from `step` to `last_step` (an input script's range).
struct RecordedStep {
  int step = 0;
  int last_step = 0;
  std::vector<InputEvent> events;
};

// An object's digest, or its removal, since the previous digest line.
struct DigestEntry {
  int id = 0;
  bool removed = false;
  std::uint32_t digest = 0;
};

struct RecordedDigest {
  int step = 0;
  std::string world;
  std::vector<DigestEntry> changes;
};

struct Recording {
  // False for an input script: input lines only, no header checks and no digests.
  bool is_recording = true;
  bool has_seed = false;
  RecordingHeader header;
  std::vector<RecordedStep> steps;
  std::vector<RecordedDigest> digests;
  // Steps the run completed and the world's digest after the last; -1 when the file has no end.
  int end_steps = -1;
  std::string end_world;
};

struct RecordingProblem {
  std::string file;
  int line = 0;
  std::string message;
};

// "file:line: message".
std::string describeProblem(const RecordingProblem &problem);

// Reads a recording or an input script from file, named `name` in problems. 0, or -1 with the
// first problem found.
int readRecording(std::FILE *file, const std::string &name, Recording &recording,
                  RecordingProblem &problem);
int readRecordingFile(const std::string &path, Recording &recording, RecordingProblem &problem);

// One event as a token of a step line: +KEY pressed, -KEY released, ~KEY held, ?KEY without an
// action; click:BUTTON@X,Y, hold:BUTTON@X,Y, move@X,Y for the mouse; close.
std::string formatEvent(const InputEvent &event);
// 0 and the event, or -1 when the token is not an event.
int parseEvent(const std::string &token, InputEvent &event);

// The header lines, each ending in a newline.
std::string formatHeader(const RecordingHeader &header);
std::string formatStep(int step, const std::vector<InputEvent> &events);
std::string formatDigest(const RecordedDigest &digest);
std::string formatEnd(int steps, const std::string &world);

// Eight hexadecimal digits.
std::string hexDigest(std::uint32_t digest);

} // namespace tq
