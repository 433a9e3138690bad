#pragma once
// Writes a run's recording: the header, the input of every step that had some, the world's
// digests and the end line. Owns the file and a buffer, flushed every few seconds of play so that
// a crash loses only the last moments.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "input/recording.h"
#include "loop/worldState.h"

namespace tq {

class Recorder {
public:
  Recorder() = default;
  ~Recorder();
  Recorder(const Recorder &) = delete;
  Recorder &operator=(const Recorder &) = delete;

  // Creates the file and writes the header. 0, or -1 with a log line.
  int open(const std::string &path, const RecordingHeader &header);
  bool isOpen() const { return p_file != nullptr; }

  // Called every step; writes a line only for a step that had events.
  void recordStep(int step, const std::vector<InputEvent> &events);
  // Writes the world's digest and the objects changed since the last one.
  void recordDigest(int step, const WorldDigest &digest);
  // Writes the end line, flushes and closes.
  void finish(int steps, const WorldDigest &digest);
  // Flushes and closes without an end line.
  void close();

  // Bytes written so far, buffer included.
  std::size_t getBytes() const { return bytes; }

private:
  void write(const std::string &text);
  void flush();

  std::FILE *p_file = nullptr;
  std::string path;
  std::string buffer;
  std::map<int, std::uint32_t> last_objects;
  int flush_steps = 1;
  int steps_since_flush = 0;
  std::size_t bytes = 0;
  bool failed = false;
};

} // namespace tq
