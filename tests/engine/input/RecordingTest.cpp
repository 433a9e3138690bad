// The recording's text form: every event survives writing and reading, a recorder's file reads
// back as written, and files that are not whole recordings are refused with their file and line,
// in bounded memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "input/recording.h"
#include "loop/Recorder.h"

using namespace tq;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

const char *const HEADER = "tarquel-recording 1\n"
                           "version 4.15\n"
                           "seed 7\n"
                           "frame_time 33\n"
                           "window 80 24\n"
                           "config 0123456789abcdef\n"
                           "digest_interval 30\n"
                           "path_expansions 1000\n";
// The end line the hostile cases append so that only the fault under test is wrong. Its step count
// of 100 is what step 150 overruns in the "end too early" case.
const char *const END = "end 100 00000000000000ff\n";

// Rewinding is needed because writing leaves the position at the end, where the reader would find
// nothing. Every problem from this helper names "run.rec", whatever the temporary file is called.
int readText(const std::string &text, Recording &recording, RecordingProblem &problem) {
  std::FILE *file = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  const int result = readRecording(file, "run.rec", recording, problem);
  std::fclose(file);
  return result;
}

// The list covers every event kind, a key code with no named constant (136), the undefined
// actions, and coordinates that need full float precision to come back equal.
TEST(RecordingEvents, EveryKindOfEventReadsBackAsWritten) {
  const std::vector<InputEvent> events = {
      InputEvent::keyboard(Keyboard::SPACE, KEY_PRESSED),
      InputEvent::keyboard(Keyboard::BACKSPACE, KEY_RELEASED),
      InputEvent::keyboard(Keyboard::NUM0, KEY_DOWN),
      InputEvent::keyboard(static_cast<Keyboard::Key>(136), KEY_PRESSED),
      InputEvent::keyboard(Keyboard::UNDEFINED_KEY, UNDEFINED_KEYBOARD_ACTION),
      InputEvent::mouse(CLICKED, Mouse::RIGHT, Vector(12.3333330f, 5.0f)),
      InputEvent::mouse(PRESSED, Mouse::MIDDLE, Vector(-0.1f, 1e-7f)),
      InputEvent::mouse(MOVED, Mouse::UNDEFINED_MOUSE_BUTTON, Vector(79.99999f, 23.5f)),
      InputEvent::mouse(UNDEFINED_MOUSE_ACTION, Mouse::LEFT, Vector(0, 0)),
      InputEvent::close(),
  };
  for (const InputEvent &event : events) {
    const std::string token = formatEvent(event);
    SCOPED_TRACE(token);
    // A token may hold no space, since the events on one line are separated by spaces (as in "5 +A
    // jump" below).
    EXPECT_EQ(token.find(' '), std::string::npos);
    InputEvent read;
    ASSERT_EQ(parseEvent(token, read), 0);
    // This is exact equality after the text round trip, so values such as 12.333333f, -0.1f and
    // 1e-7f must be printed with enough digits to parse back to the same float.
    EXPECT_TRUE(read == event);
  }
  EXPECT_EQ(formatEvent(events[0]), "+SPACE");
  // The expected text shows that a whole coordinate drops its decimals: 5.0f prints as "5".
  EXPECT_EQ(formatEvent(events[5]), "click:right@12.333333,5");
}

// The list holds empty and prefix-only tokens, an unknown key name or prefix, malformed '#' forms,
// a click missing or misnaming its button, a non-number, NaN, 1e40 (beyond float range), an
// unknown action and a near-miss of "close".
TEST(RecordingEvents, TokensThatAreNotEventsAreRefused) {
  for (const char *token : {"", "+", "+NOKEY", "*SPACE", "#12", "+#", "+#x", "click@1", "click:up@1,2",
                            "move@x,2", "move@1,nan", "move@1,1e40", "fly@1,2", "closed"}) {
    SCOPED_TRACE(token);
    InputEvent event;
    EXPECT_EQ(parseEvent(token, event), -1);
  }
}

// A file written by Recorder must read back with the same header, steps, digests and end line.
TEST(RecordingFile, WhatTheRecorderWritesReadsBack) {
  TempDir dir;
  RecordingHeader header;
  header.version = "4.15";
  header.seed = 1765432100;
  header.frame_time = 33;
  header.window_horizontal = 80;
  header.window_vertical = 24;
  header.config_digest = "00112233445566ff";
  header.digest_interval = 30;
  header.path_expansions = 1000;
  WorldDigest first;
  first.objects = {{0, 0x11u}, {1, 0x22u}, {2, 0x33u}};
  first.world = combineDigests(first.objects);
  WorldDigest second;
  second.objects = {{0, 0x11u}, {2, 0x44u}, {3, 0x55u}};
  second.world = combineDigests(second.objects);
  const std::vector<InputEvent> events = {InputEvent::keyboard(Keyboard::UP_ARROW, KEY_DOWN),
                                          InputEvent::mouse(MOVED, Mouse::UNDEFINED_MOUSE_BUTTON,
                                                            Vector(3.5f, 4.25f))};
  {
    // The recorder lives in its own block, so it is destroyed before the file is read back.
    Recorder recorder;
    ASSERT_EQ(recorder.open(dir.file("run.rec"), header), 0);
    // This step has no events and leaves no step line: the first step read back is step 1, and
    // only two steps are read.
    recorder.recordStep(0, {});
    recorder.recordStep(1, events);
    recorder.recordDigest(1, first);
    recorder.recordStep(2, {InputEvent::close()});
    recorder.recordDigest(2, second);
    recorder.finish(3, second);
  }
  Recording recording;
  RecordingProblem problem;
  ASSERT_EQ(readRecordingFile(dir.file("run.rec"), recording, problem), 0)
      << describeProblem(problem);
  EXPECT_TRUE(recording.is_recording);
  EXPECT_EQ(recording.header.seed, header.seed);
  EXPECT_EQ(recording.header.config_digest, header.config_digest);
  EXPECT_EQ(recording.header.window_vertical, 24);
  ASSERT_EQ(recording.steps.size(), 2u);
  EXPECT_EQ(recording.steps[0].step, 1);
  EXPECT_TRUE(recording.steps[0].events == events);
  EXPECT_TRUE(recording.steps[1].events == std::vector<InputEvent>{InputEvent::close()});
  ASSERT_EQ(recording.digests.size(), 2u);
  // The second digest lists only what changed: object 1 gone, 2 changed, 3 new.
  std::map<int, std::uint32_t> objects;
  applyChanges(objects, recording.digests[0].changes);
  EXPECT_EQ(objects, first.objects);
  // Object 0 keeps 0x11 in both digests, so it is not among the three changes.
  EXPECT_EQ(recording.digests[1].changes.size(), 3u);
  applyChanges(objects, recording.digests[1].changes);
  EXPECT_EQ(objects, second.objects);
  // Digests are kept in the recording as hex text, so the written value is compared through
  // worldHex.
  EXPECT_EQ(recording.digests[1].world, worldHex(second.world));
  EXPECT_EQ(recording.end_steps, 3);
  EXPECT_EQ(recording.end_world, worldHex(second.world));
}

// A script starts with "tarquel-input 1" and allows '#' comment lines. "11-13" makes one entry
// spanning steps 11 to 13, and '~' gives KEY_DOWN.
TEST(RecordingFile, InputScriptRepeatsARangeAndNeedsNoHeader) {
  Recording recording;
  RecordingProblem problem;
  ASSERT_EQ(readText("tarquel-input 1\n# walk\n10 +RIGHT\n11-13 ~RIGHT\n14 -RIGHT\n", recording,
                     problem),
            0)
      << describeProblem(problem);
  EXPECT_FALSE(recording.is_recording);
  EXPECT_FALSE(recording.has_seed);
  ASSERT_EQ(recording.steps.size(), 3u);
  EXPECT_EQ(recording.steps[1].step, 11);
  EXPECT_EQ(recording.steps[1].last_step, 13);
  EXPECT_TRUE(recording.steps[1].events[0] == InputEvent::keyboard(Keyboard::RIGHT_ARROW, KEY_DOWN));
  EXPECT_EQ(recording.steps[2].step, 14);
  // A step without a range ends where it starts.
  EXPECT_EQ(recording.steps[2].last_step, 14);
  // A value of -1 marks the missing end line, which a script may omit.
  EXPECT_EQ(recording.end_steps, -1);
}

// line is the line the problem must name, and 0 for an empty file. message only has to appear
// inside the reported message.
struct HostileCase {
  const char *name;
  std::string text;
  int line;
  const char *message;
};

TEST(RecordingFile, FilesThatAreNotWholeRecordingsAreRefusedWithFileAndLine) {
  const std::string header = HEADER;
  const HostileCase cases[] = {
      {"empty", "", 0, "empty file"},
      {"not a recording", "key:value,\n", 1, "not a recording"},
      {"binary", std::string("tarquel-recording 1\n") + "\x7f" "ELF\x01\x02\n", 2, "not text"},
      {"nul byte", header + std::string("5 +A\0\n", 6), 9, "not text"},
      {"truncated line", header + "5 +A\n6 +B", 10, "truncated: the last line is incomplete"},
      {"no end line", header + "5 +A\n", 9, "truncated: the recording has no end line"},
      {"header incomplete", "tarquel-recording 1\nversion 4.15\n5 +A\n", 3, "lacks 'seed'"},
      {"unknown header", header + "colour red\n", 9, "unknown header line 'colour'"},
      {"header twice", header + "seed 8\n", 9, "'seed' given twice"},
      {"absurd step", header + "99999999999999999999 +A\n" + END, 9, "not a whole number"},
      {"step beyond the limit", header + "1000000001 +A\n" + END, 9, "not a whole number"},
      {"negative step", header + "-5 +A\n" + END, 9, "not a whole number"},
      {"steps out of order", header + "5 +A\n5 +B\n" + END, 10, "does not come after step 5"},
      {"bad event", header + "5 +A jump\n" + END, 9, "'jump' is not an input event"},
      {"bad digest", header + "digest 30 xyz\n" + END, 9, "a digest line is"},
      {"bad object digest", header + "digest 30 00000000000000ff 3=zz\n" + END, 9,
       "is not an object digest"},
      {"end too early", header + "150 +A\n" + END, 10, "comes before the last step"},
      {"text after end", header + END + "5 +A\n", 10, "text after the end line"},
      {"long line", header + "5" + std::string(70000, ' ') + "\n", 9, "line longer than 65536"},
      {"script range backwards", "tarquel-input 1\n20-10 +A\n", 2, "does not come after"},
      {"script range beyond the limit", "tarquel-input 1\n0-1000000001 +A\n", 2,
       "not a whole number"},
  };
  // Each case uses a fresh Recording and problem, so no case sees what an earlier one read.
  for (const HostileCase &c : cases) {
    SCOPED_TRACE(c.name);
    Recording recording;
    RecordingProblem problem;
    EXPECT_EQ(readText(c.text, recording, problem), -1);
    EXPECT_EQ(problem.file, "run.rec");
    EXPECT_EQ(problem.line, c.line);
    EXPECT_NE(problem.message.find(c.message), std::string::npos) << problem.message;
  }
}

// An endless line of events ("10^9 events on one line") is refused after its first 64 KiB,
// holding no more than that line.
TEST(RecordingFile, EndlessLineOfEventsIsRefusedInBoundedMemory) {
  // The source is the header, then '5', then " +A" forever. For example, at header.size() it gives
  // '5', and then past_header 1, 2, 3, 4 give ' ', '+', 'A', ' '. Before the header ends,
  // past_header wraps around but is never used.
  struct Endless {
    std::string header = HEADER;
    std::size_t at = 0;
  } source;
  // fopencookie (a glibc extension) builds a FILE that reads through these callbacks. Only read is
  // set, and the rest stay null.
  cookie_io_functions_t functions{};
  functions.read = [](void *p_cookie, char *p_buffer, std::size_t size) -> ssize_t {
    auto *p_source = static_cast<Endless *>(p_cookie);
    for (std::size_t i = 0; i < size; i++, p_source->at++) {
      const std::size_t past_header = p_source->at - p_source->header.size();
      p_buffer[i] = p_source->at < p_source->header.size() ? p_source->header[p_source->at]
                    : past_header == 0                       ? '5'
                                                             : " +A"[(past_header - 1) % 3];
    }
    // Every read is filled completely, so the stream never reaches end of file and only the
    // reader's line limit can stop it.
    return static_cast<ssize_t>(size);
  };
  std::FILE *file = fopencookie(&source, "r", functions);
  ASSERT_NE(file, nullptr);
  const long long heap_before = static_cast<long long>(testing_support::heapInUse());
  Recording recording;
  RecordingProblem problem;
  EXPECT_EQ(readRecording(file, "endless.rec", recording, problem), -1);
  std::fclose(file);
  // The runaway line is the first after the eight header lines.
  EXPECT_EQ(problem.line, 9);
  EXPECT_NE(problem.message.find("line longer than"), std::string::npos);
  // Fewer than 1 MiB consumed shows that reading stopped soon after the 64 KiB limit.
  EXPECT_LT(source.at, 1u << 20) << "the reader went on reading the line";
  if (testing_support::heapIsCounted()) {
    // Heap growth is checked only where the test support can count allocations.
    EXPECT_LT(static_cast<long long>(testing_support::heapInUse()) - heap_before, 1 << 20);
  }
}

TEST(RecordingFile, MissingFileNamesItsPath) {
  Recording recording;
  RecordingProblem problem;
  EXPECT_EQ(readRecordingFile("/nonexistent/run.rec", recording, problem), -1);
  // describeProblem gives "path:line: message". The line is 0 because nothing was read.
  EXPECT_EQ(describeProblem(problem), "/nonexistent/run.rec:0: cannot open: No such file or directory");
}

} // namespace
