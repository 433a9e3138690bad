/*
 * Buffers a recording's text in memory and writes it to the file in flushes, every few seconds of
 * play or once the buffer grows large. open writes and flushes the header at once, recordStep
 * counts steps towards the next flush, and recordDigest keeps the last digest's object digests so
 * that each line lists only what changed. finish and close flush whatever is left and close the
 * file.
 */
#include "loop/Recorder.h"

#include <cerrno>
#include <cstring>

#include "core/LogManager.h"

namespace tq {

namespace {
// How often the buffer reaches the file, in milliseconds of play, and the most it holds between.
const int FLUSH_MILLISECONDS = 3000;
const std::size_t FLUSH_BYTES = 65536;
} // namespace

Recorder::~Recorder() {
  close();
}

int Recorder::open(const std::string &new_path, const RecordingHeader &header) {
  close();
  path = new_path;
  p_file = std::fopen(path.c_str(), "wb");
  if (!p_file) {
    LogManager::getInstance().writeLog("Recorder::open(): Error! cannot create recording '%s': %s",
                                       path.c_str(), std::strerror(errno));
    return -1;
  }
  // Steps per flush from the frame time: at 33 ms, 3000 / 33 gives 90 steps. A frame time of 0, or
  // one above 3000, gives 1.
  flush_steps = header.frame_time > 0 ? FLUSH_MILLISECONDS / header.frame_time : 1;
  if (flush_steps < 1)
    flush_steps = 1;
  steps_since_flush = 0;
  last_objects.clear();
  bytes = 0;
  failed = false;
  write(formatHeader(header));
  flush();
  return 0;
}

void Recorder::recordStep(int step, const std::vector<InputEvent> &events) {
  if (!p_file)
    return;
  if (!events.empty())
    write(formatStep(step, events));
  // The counter advances on every step, whether or not it had events.
  if (++steps_since_flush >= flush_steps || buffer.size() >= FLUSH_BYTES)
    flush();
}

void Recorder::recordDigest(int step, const WorldDigest &digest) {
  if (!p_file)
    return;
  RecordedDigest line;
  line.step = step;
  line.world = worldHex(digest.world);
  line.changes = digestChanges(last_objects, digest.objects);
  last_objects = digest.objects;
  write(formatDigest(line));
}

void Recorder::finish(int steps, const WorldDigest &digest) {
  if (!p_file)
    return;
  write(formatEnd(steps, worldHex(digest.world)));
  close();
}

void Recorder::close() {
  if (!p_file)
    return;
  flush();
  // After a write error has been logged, a failing fclose logs nothing more.
  if (std::fclose(p_file) != 0 && !failed)
    LogManager::getInstance().writeLog("Recorder::close(): Error! recording '%s' not complete: %s",
                                       path.c_str(), std::strerror(errno));
  p_file = nullptr;
}

void Recorder::write(const std::string &text) {
  buffer += text;
  bytes += text.size();
}

void Recorder::flush() {
  steps_since_flush = 0;
  if (buffer.empty())
    return;
  const bool written = std::fwrite(buffer.data(), 1, buffer.size(), p_file) == buffer.size() &&
                       std::fflush(p_file) == 0;
  // Only the first write error is logged. The buffer is cleared either way, so it does not keep
  // growing once the file fails.
  if (!written && !failed) {
    failed = true;
    LogManager::getInstance().writeLog("Recorder::flush(): Error! cannot write recording '%s': %s",
                                       path.c_str(), std::strerror(errno));
  }
  buffer.clear();
}

} // namespace tq
