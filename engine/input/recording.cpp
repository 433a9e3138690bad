/*
 * Reads and writes the line-based text files of recorded input. There are two kinds: full
 * recordings, with a header, per-step events, world digests and an end line; and hand-written
 * input scripts, which hold only step lines and may give one line to a range of steps. The first
 * line's magic picks the kind, and RecordingReader then takes header lines until the first body
 * line, checking order, ranges and limits. It stops at the first problem, filling RecordingProblem
 * with the file, line and message. The format functions write the same tokens that parseEvent,
 * parseKey and parseMouse read back, so a written recording can be read again.
 */
#include "input/recording.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tq {

// Each file's first line must equal one of these exactly; formatHeader writes the recording one.
const char *const RECORDING_MAGIC = "tarquel-recording 1";
const char *const INPUT_SCRIPT_MAGIC = "tarquel-input 1";

namespace {

// Names of the engine's keys, by key value; other values are written as #VALUE.
const char *const KEY_NAMES[] = {
    "SPACE",    "ENTER",    "ESCAPE",   "TAB",       "LEFT",     "RIGHT", "UP",        "DOWN",
    "PAUSE",    "MINUS",    "PLUS",     "TILDE",     "PERIOD",   "COMMA", "SLASH",     "EQUAL",
    "BACKSLASH", "MULTIPLY", "QUOTE",   "SEMICOLON", "LCONTROL", "RCONTROL", "LSHIFT", "RSHIFT",
    "F1",       "F2",       "F3",       "F4",        "F5",       "F6",    "F7",        "F8",
    "F9",       "F10",      "F11",      "F12",       "A",        "B",     "C",         "D",
    "E",        "F",        "G",        "H",         "I",        "J",     "K",         "L",
    "M",        "N",        "O",        "P",         "Q",        "R",     "S",         "T",
    "U",        "V",        "W",        "X",         "Y",        "Z",     "1",         "2",
    "3",        "4",        "5",        "6",         "7",        "8",     "9",         "0",
    "BACKSPACE"};
// Key values from 0 to KEY_NAME_COUNT - 1 have a name; keyName and parseKey both use this bound.
const int KEY_NAME_COUNT = sizeof(KEY_NAMES) / sizeof(KEY_NAMES[0]);

// Indexed by Mouse::Button value in both directions: formatEvent looks names up by button, and
// parseMouse casts the index back to a button.
const char *const BUTTON_NAMES[] = {"left", "right", "middle"};

struct MouseActionName {
  EventMouseAction action;
  const char *name;
};
// The same names serve writing and reading; an action not listed is written as none.
const MouseActionName MOUSE_ACTIONS[] = {
    {CLICKED, "click"}, {PRESSED, "hold"}, {MOVED, "move"}, {UNDEFINED_MOUSE_ACTION, "none"}};

struct KeyActionMark {
  EventKeyboardAction action;
  char mark;
};
// The mark is the first character of a keyboard token, so +A is A pressed and ~A is A held.
const KeyActionMark KEY_ACTIONS[] = {
    {KEY_PRESSED, '+'}, {KEY_RELEASED, '-'}, {KEY_DOWN, '~'}, {UNDEFINED_KEYBOARD_ACTION, '?'}};

// Splits at single spaces only and drops empty words: '3  +A' gives '3' and '+A'. Tabs stay inside
// words.
std::vector<std::string> splitWords(const std::string &line) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string::npos)
      end = line.size();
    if (end > start)
      words.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// Whole decimal integers only, within [low, high].
bool parseInt(const std::string &text, long long low, long long high, long long &value) {
  // Twenty characters fit the longest 64-bit value with its sign. Only a leading '-' is allowed,
  // so '+5', ' 5' and '5x' all fail before strtoll runs.
  if (text.empty() || text.size() > 20)
    return false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size())
    return false;
  for (std::size_t j = i; j < text.size(); j++)
    if (text[j] < '0' || text[j] > '9')
      return false;
  // Cleared first so that an overflow's ERANGE is seen, rather than an older errno.
  errno = 0;
  value = std::strtoll(text.c_str(), nullptr, 10);
  return errno == 0 && value >= low && value <= high;
}

bool parseInt(const std::string &text, long long low, long long high, int &value) {
  long long wide = 0;
  if (!parseInt(text, low, high, wide))
    return false;
  // The cast keeps the value whenever [low, high] lies within int's range.
  value = static_cast<int>(wide);
  return true;
}

bool parseFloat(const std::string &text, float &value) {
  if (text.empty() || text.size() > 40)
    return false;
  char *end = nullptr;
  value = std::strtof(text.c_str(), &end);
  // The whole text must be consumed, value == value rejects NaN, and the bounds reject infinities:
  // '1e40' reads as infinity and fails, while '2.5' passes.
  return end == text.c_str() + text.size() && value == value && value < 1e30f && value > -1e30f;
}

// Only lowercase digits, and exactly `digits` of them, which matches hexDigest's output.
bool isHex(const std::string &text, std::size_t digits) {
  if (text.size() != digits)
    return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
      return false;
  return true;
}

std::string formatFloat(float value) {
  char text[32];
  // Nine significant digits are enough to give back the same float when parseFloat reads it.
  std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
  return text;
}

std::string keyName(Keyboard::Key key) {
  // A value in range gives its name, for example key 36 gives A; any other value, such as 200, is
  // written as #200.
  if (key >= 0 && key < KEY_NAME_COUNT)
    return KEY_NAMES[key];
  return "#" + std::to_string(static_cast<int>(key));
}

// Names are tried before the #VALUE form, which accepts values from -1000000 to 1000000. Returns 0
// on success and -1 otherwise, leaving key unchanged on failure.
int parseKey(const std::string &name, Keyboard::Key &key) {
  for (int i = 0; i < KEY_NAME_COUNT; i++)
    if (name == KEY_NAMES[i]) {
      key = static_cast<Keyboard::Key>(i);
      return 0;
    }
  int value = 0;
  if (name.size() < 2 || name[0] != '#' || !parseInt(name.substr(1), -1000000, 1000000, value))
    return -1;
  key = static_cast<Keyboard::Key>(value);
  return 0;
}

int parseMouse(const std::string &token, InputEvent &event) {
  const std::size_t at = token.find('@');
  const std::size_t comma = token.find(',', at);
  if (at == std::string::npos || comma == std::string::npos)
    return -1;
  const std::string action = token.substr(0, at);
  const std::size_t colon = action.find(':');
  const std::string action_name = action.substr(0, colon);
  event = InputEvent::mouse(UNDEFINED_MOUSE_ACTION, Mouse::UNDEFINED_MOUSE_BUTTON, Vector());
  bool known = false;
  for (const MouseActionName &entry : MOUSE_ACTIONS)
    if (action_name == entry.name) {
      event.mouse_action = entry.action;
      known = true;
    }
  if (!known)
    return -1;
  if (colon != std::string::npos) {
    const std::string button = action.substr(colon + 1);
    known = false;
    for (int i = 0; i < 3; i++)
      if (button == BUTTON_NAMES[i]) {
        event.button = static_cast<Mouse::Button>(i);
        known = true;
      }
    if (!known)
      return -1;
  }
  float x = 0;
  float y = 0;
  if (!parseFloat(token.substr(at + 1, comma - at - 1), x) ||
      !parseFloat(token.substr(comma + 1), y))
    return -1;
  event.position = Vector(x, y);
  return 0;
}

// Reads one line without its newline, never more than RECORDING_MAX_LINE characters: 1 for a
// line, 0 at the end of the file, -1 for a line too long. `complete` tells whether a newline
// ended it.
int readLine(std::FILE *file, std::string &line, bool &complete) {
  line.clear();
  complete = false;
  int c = 0;
  while ((c = std::getc(file)) != EOF) {
    if (c == '\n') {
      complete = true;
      return 1;
    }
    // The check comes before appending, so a line of exactly RECORDING_MAX_LINE characters still
    // reads, and one more character makes it too long.
    if (line.size() == RECORDING_MAX_LINE)
      return -1;
    line.push_back(static_cast<char>(c));
  }
  // A last line without a newline still counts, with complete left false for the caller to judge.
  return line.empty() ? 0 : 1;
}

// Printable ASCII plus tab and carriage return; any byte above 0x7e, as in UTF-8 text, fails.
bool isText(const std::string &line) {
  for (unsigned char c : line)
    if ((c < 0x20 && c != '\t' && c != '\r') || c > 0x7e)
      return false;
  return true;
}

// Reads a file line by line into a recording; stops at the first problem.
class RecordingReader {
public:
  // The file name is set at once so that every later failure names it.
  RecordingReader(const std::string &name, Recording &recording, RecordingProblem &problem)
      : recording(recording), problem(problem) {
    problem.file = name;
  }

  int read(std::FILE *file);

private:
  // Returns -1 so that a caller can end with return fail(...); the line is the one being read.
  int fail(const std::string &message) {
    problem.line = line_number;
    problem.message = message;
    return -1;
  }
  int readMagic(const std::string &line);
  int readHeaderLine(const std::vector<std::string> &words);
  int checkHeaderComplete();
  int readBodyLine(const std::vector<std::string> &words);
  int readStep(const std::vector<std::string> &words);
  int readDigest(const std::vector<std::string> &words);
  int readEnd(const std::vector<std::string> &words);
  int countItems(std::size_t count);
  int finish();

  Recording &recording;
  RecordingProblem &problem;
  // Counts every physical line, comments and blanks included, so messages point at the file's own
  // lines.
  int line_number = 0;
  bool in_body = false;
  std::vector<std::string> header_keys;
  // Starts at -1 so that step 0 can be the first; holds the last step of a range.
  int last_step = -1;
  int last_digest = -1;
  // The events and digest entries so far, held against RECORDING_MAX_ITEMS.
  std::size_t items = 0;
};

int RecordingReader::read(std::FILE *file) {
  std::string line;
  bool complete = true;
  int result = 0;
  while ((result = readLine(file, line, complete)) != 0) {
    line_number++;
    if (result < 0)
      return fail("line longer than " + std::to_string(RECORDING_MAX_LINE) + " characters");
    if (!isText(line))
      return fail("not text: a recording holds only printable characters");
    // Removed after the text check, so files with CRLF line ends read like plain ones.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    // A recording always ends with a newline: a line without one was cut short.
    if (!complete && recording.is_recording && line_number > 1)
      return fail("truncated: the last line is incomplete");
    if (line_number == 1) {
      if (readMagic(line) != 0)
        return -1;
      continue;
    }
    // Blank and comment lines are skipped before the end check, so comments may follow the end
    // line.
    if (line.empty() || line[0] == '#')
      continue;
    if (recording.end_steps >= 0)
      return fail("text after the end line");
    const std::vector<std::string> words = splitWords(line);
    if (words.empty())
      continue;
    // Words are never empty, so the first character exists. A digit or '-' starts a step line,
    // digest and end are body keywords, and anything else is a header line.
    const char first = words[0][0];
    const bool body = (first >= '0' && first <= '9') || first == '-' || words[0] == "digest" ||
                      words[0] == "end";
    // The first body line closes the header, which must then be complete; header lines after it
    // are read as body lines and fail there.
    if (body && !in_body) {
      if (checkHeaderComplete() != 0)
        return -1;
      in_body = true;
    }
    if ((in_body ? readBodyLine(words) : readHeaderLine(words)) != 0)
      return -1;
  }
  // A file with no lines at all gets its own message rather than a magic error.
  if (line_number == 0)
    return fail("empty file: not a recording");
  return finish();
}

int RecordingReader::readMagic(const std::string &line) {
  if (line == RECORDING_MAGIC) {
    recording.is_recording = true;
    return 0;
  }
  if (line == INPUT_SCRIPT_MAGIC) {
    recording.is_recording = false;
    return 0;
  }
  return fail(std::string("not a recording: the first line is not '") + RECORDING_MAGIC +
              "' or '" + INPUT_SCRIPT_MAGIC + "'");
}

// Each key may appear once; window takes two numbers, and every other key takes one.
int RecordingReader::readHeaderLine(const std::vector<std::string> &words) {
  const std::string &key = words[0];
  for (const std::string &seen : header_keys)
    if (seen == key)
      return fail("'" + key + "' given twice");
  RecordingHeader &header = recording.header;
  const std::size_t values = key == "window" ? 2 : 1;
  if (words.size() != values + 1)
    return fail("'" + key + "' takes " + std::to_string(values) + " value(s)");
  bool valid = true;
  if (key == "version") {
    header.version = words[1];
    header.version_line = line_number;
  } else if (key == "seed") {
    valid = parseInt(words[1], -2147483647LL - 1, 2147483647LL, header.seed);
    // Set from the parse result, though a bad seed fails just below.
    recording.has_seed = valid;
  } else if (key == "frame_time") {
    valid = parseInt(words[1], 0, 1000000, header.frame_time);
    header.frame_time_line = line_number;
  } else if (key == "window") {
    valid = parseInt(words[1], 1, 100000, header.window_horizontal) &&
            parseInt(words[2], 1, 100000, header.window_vertical);
    header.window_line = line_number;
  } else if (key == "config") {
    // Sixteen lowercase hex digits; the text is stored as given.
    valid = isHex(words[1], 16);
    header.config_digest = words[1];
    header.config_line = line_number;
  } else if (key == "digest_interval") {
    valid = parseInt(words[1], 0, RECORDING_MAX_STEP, header.digest_interval);
  } else if (key == "path_expansions") {
    valid = parseInt(words[1], 1, 100000000, header.path_expansions);
  } else {
    return fail("unknown header line '" + key + "'");
  }
  if (!valid)
    return fail("'" + key + "' has a value out of range: '" + words.back() + "'");
  header_keys.push_back(key);
  return 0;
}

int RecordingReader::checkHeaderComplete() {
  // Input scripts need no header; recordings need all seven keys.
  if (!recording.is_recording)
    return 0;
  for (const char *key : {"version", "seed", "frame_time", "window", "config",
                          "digest_interval", "path_expansions"}) {
    bool seen = false;
    for (const std::string &given : header_keys)
      seen = seen || given == key;
    if (!seen)
      return fail(std::string("the header lacks '") + key + "'");
  }
  return 0;
}

int RecordingReader::readBodyLine(const std::vector<std::string> &words) {
  if (words[0] == "digest")
    return readDigest(words);
  if (words[0] == "end")
    return readEnd(words);
  return readStep(words);
}

int RecordingReader::countItems(std::size_t count) {
  // readStep counts every word of its line, the step number included; readDigest counts only the
  // entries after the first three words.
  items += count;
  if (items > RECORDING_MAX_ITEMS)
    return fail("more than " + std::to_string(RECORDING_MAX_ITEMS) +
                " events and digest entries in one file");
  return 0;
}

int RecordingReader::readStep(const std::vector<std::string> &words) {
  // An input script may give one line to a range of steps, FIRST-LAST, as a key held down.
  const std::size_t dash = recording.is_recording ? std::string::npos : words[0].find('-');
  int first = 0;
  int last = 0;
  const bool valid =
      dash == std::string::npos
          ? parseInt(words[0], 0, RECORDING_MAX_STEP, first)
          : parseInt(words[0].substr(0, dash), 0, RECORDING_MAX_STEP, first) &&
                parseInt(words[0].substr(dash + 1), 0, RECORDING_MAX_STEP, last);
  if (!valid)
    return fail("step number '" + words[0] + "' is not a whole number from 0 to " +
                std::to_string(RECORDING_MAX_STEP));
  if (dash == std::string::npos)
    last = first;
  // Steps must rise strictly: after '4-9', a line for step 9 fails and step 10 is accepted. A
  // range such as '7-5' fails too.
  if (first <= last_step || last < first)
    return fail("step " + words[0] + " does not come after step " + std::to_string(last_step));
  RecordedStep recorded;
  // One bad event fails the whole line, so a step is stored only with all its events.
  for (std::size_t i = 1; i < words.size(); i++) {
    InputEvent event;
    if (parseEvent(words[i], event) != 0)
      return fail("'" + words[i] + "' is not an input event");
    recorded.events.push_back(event);
  }
  if (countItems(words.size()) != 0)
    return -1;
  recorded.step = first;
  recorded.last_step = last;
  recording.steps.push_back(std::move(recorded));
  last_step = last;
  return 0;
}

int RecordingReader::readDigest(const std::vector<std::string> &words) {
  if (!recording.is_recording)
    return fail("an input script holds no digests");
  RecordedDigest digest;
  // A digest needs at least its step and a 16-digit world digest; it may have no entries.
  if (words.size() < 3 || !parseInt(words[1], 0, RECORDING_MAX_STEP, digest.step) ||
      !isHex(words[2], 16))
    return fail("a digest line is 'digest STEP WORLD [ID=DIGEST | -ID]...'");
  // Digest steps rise strictly among themselves, independent of step lines.
  if (digest.step <= last_digest)
    return fail("digest of step " + words[1] + " does not come after step " +
                std::to_string(last_digest));
  if (countItems(words.size() - 3) != 0)
    return -1;
  digest.world = words[2];
  for (std::size_t i = 3; i < words.size(); i++) {
    const std::string &word = words[i];
    DigestEntry entry;
    const std::size_t equals = word.find('=');
    bool valid = false;
    // '-7' records object 7 as removed; '7=0000ffff' records its digest, which must have exactly
    // eight lowercase hex digits.
    if (word[0] == '-') {
      entry.removed = true;
      valid = parseInt(word.substr(1), 0, 2147483647LL, entry.id);
    } else if (equals != std::string::npos && isHex(word.substr(equals + 1), 8)) {
      entry.digest = static_cast<std::uint32_t>(std::strtoul(word.c_str() + equals + 1, nullptr, 16));
      valid = parseInt(word.substr(0, equals), 0, 2147483647LL, entry.id);
    }
    if (!valid)
      return fail("'" + word + "' is not an object digest (ID=8 hex digits) or removal (-ID)");
    digest.changes.push_back(entry);
  }
  last_digest = digest.step;
  recording.digests.push_back(std::move(digest));
  return 0;
}

int RecordingReader::readEnd(const std::vector<std::string> &words) {
  // A recording's end line also carries the final world digest.
  const std::size_t expected = recording.is_recording ? 3 : 2;
  int steps = 0;
  if (words.size() != expected || !parseInt(words[1], 0, RECORDING_MAX_STEP, steps) ||
      (recording.is_recording && !isHex(words[2], 16)))
    return fail(recording.is_recording ? "the end line is 'end STEPS WORLD'"
                                       : "the end line of an input script is 'end STEPS'");
  // The end count must exceed the last step and the last digest: after a last step of 41, 'end 42'
  // is the least accepted.
  if (steps <= last_step || steps <= last_digest)
    return fail("the end (" + words[1] + " steps) comes before the last step recorded");
  recording.end_steps = steps;
  if (recording.is_recording)
    recording.end_world = words[2];
  return 0;
}

int RecordingReader::finish() {
  // Covers a file that stopped inside its header, where no body line triggered the check.
  if (!in_body && checkHeaderComplete() != 0)
    return -1;
  // Only recordings need an end line; an input script may stop after its last step.
  if (recording.is_recording && recording.end_steps < 0)
    return fail("truncated: the recording has no end line");
  return 0;
}

} // namespace

std::string describeProblem(const RecordingProblem &problem) {
  return problem.file + ":" + std::to_string(problem.line) + ": " + problem.message;
}

int readRecording(std::FILE *file, const std::string &name, Recording &recording,
                  RecordingProblem &problem) {
  // Cleared first so that nothing from an earlier read survives, even on failure.
  recording = Recording();
  try {
    return RecordingReader(name, recording, problem).read(file);
  } catch (const std::bad_alloc &) {
    problem.file = name;
    problem.message = "out of memory while reading";
    recording = Recording();
    return -1;
  }
}

int readRecordingFile(const std::string &path, Recording &recording, RecordingProblem &problem) {
  // Binary mode hands every byte to the reader, which deals with CRLF itself.
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) {
    problem.file = path;
    problem.line = 0;
    problem.message = std::string("cannot open: ") + std::strerror(errno);
    return -1;
  }
  const int result = readRecording(file, path, recording, problem);
  std::fclose(file);
  return result;
}

std::string formatEvent(const InputEvent &event) {
  if (event.kind == InputKind::CLOSE)
    return "close";
  if (event.kind == InputKind::KEYBOARD) {
    // An action missing from KEY_ACTIONS is written with '?', which parseEvent reads back as
    // UNDEFINED_KEYBOARD_ACTION.
    char mark = '?';
    for (const KeyActionMark &entry : KEY_ACTIONS)
      if (entry.action == event.key_action)
        mark = entry.mark;
    return mark + keyName(event.key);
  }
  std::string token = "none";
  for (const MouseActionName &entry : MOUSE_ACTIONS)
    if (entry.action == event.mouse_action)
      token = entry.name;
  // Only LEFT, RIGHT and MIDDLE get a :BUTTON part, so a move is written as move@X,Y.
  if (event.button >= Mouse::LEFT && event.button <= Mouse::MIDDLE)
    token += std::string(":") + BUTTON_NAMES[event.button];
  return token + "@" + formatFloat(event.position.getX()) + "," +
         formatFloat(event.position.getY());
}

int parseEvent(const std::string &token, InputEvent &event) {
  // close is tested first; otherwise a keyboard mark as the first character decides, and anything
  // else is tried as a mouse token.
  if (token == "close") {
    event = InputEvent::close();
    return 0;
  }
  // A keyboard token needs its mark and at least one name character.
  if (token.size() < 2)
    return -1;
  for (const KeyActionMark &entry : KEY_ACTIONS)
    if (token[0] == entry.mark) {
      Keyboard::Key key = Keyboard::UNDEFINED_KEY;
      if (parseKey(token.substr(1), key) != 0)
        return -1;
      event = InputEvent::keyboard(key, entry.action);
      return 0;
    }
  return parseMouse(token, event);
}

std::string formatHeader(const RecordingHeader &header) {
  // Writes all seven header keys that checkHeaderComplete requires, then two comment lines the
  // reader skips.
  return std::string(RECORDING_MAGIC) + "\n" + "version " + header.version + "\n" + "seed " +
         std::to_string(header.seed) + "\n" + "frame_time " + std::to_string(header.frame_time) +
         "\n" + "window " + std::to_string(header.window_horizontal) + " " +
         std::to_string(header.window_vertical) + "\n" + "config " + header.config_digest + "\n" +
         "digest_interval " + std::to_string(header.digest_interval) + "\n" + "path_expansions " +
         std::to_string(header.path_expansions) + "\n" +
         "# STEP EVENT...: +KEY pressed, -KEY released, ~KEY held, click:BUTTON@X,Y, "
         "hold:BUTTON@X,Y, move@X,Y, close\n"
         "# digest STEP WORLD ID=DIGEST... (objects changed since the last digest, -ID removed)\n";
}

std::string formatStep(int step, const std::vector<InputEvent> &events) {
  // One step per line; ranges are never written, since recordings do not accept them.
  std::string line = std::to_string(step);
  for (const InputEvent &event : events)
    line += " " + formatEvent(event);
  return line + "\n";
}

std::string formatDigest(const RecordedDigest &digest) {
  std::string line = "digest " + std::to_string(digest.step) + " " + digest.world;
  for (const DigestEntry &entry : digest.changes) {
    // Removals are written as -ID and changes as ID= followed by eight hex digits, the two forms
    // readDigest accepts.
    if (entry.removed)
      line += " -" + std::to_string(entry.id);
    else
      line += " " + std::to_string(entry.id) + "=" + hexDigest(entry.digest);
  }
  return line + "\n";
}

std::string formatEnd(int steps, const std::string &world) {
  // The world text is written as given; the reader requires 16 lowercase hex digits there.
  return "end " + std::to_string(steps) + " " + world + "\n";
}

std::string hexDigest(std::uint32_t digest) {
  char text[16];
  // Zero-padded to eight lowercase hex digits, so 255 becomes 000000ff, as readDigest expects.
  std::snprintf(text, sizeof(text), "%08" PRIx32, digest);
  return text;
}

} // namespace tq
