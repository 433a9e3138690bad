/*
 * Reads a sprite file as three tagged sections in turn, stopping at the first failure. readData
 * pulls one section into a deque and remembers its lines and first file line so that sectionLineOf
 * can place later problems; keys are then taken out of that deque by matchLineInt and
 * matchLineStr, frames are taken from its front, and whatever is left is reported. line_number
 * advances only as lines are accounted for, which is why the BODY steps it back and forth. Every
 * problem goes through add, in the order found.
 */
#include "graphics/SpriteReader.h"

#include <climits>
#include <cstdlib>
#include <utility>

#include "core/utility.h"

namespace tq {

namespace {

const char *const HEADER_TAG = "HEADER";
const char *const BODY_TAG = "BODY";
const char *const FOOTER_TAG = "FOOTER";
const char *const FRAMES_KEY = "frames";
const char *const WIDTH_KEY = "width";
const char *const HEIGHT_KEY = "height";
const char *const COLOR_KEY = "color";
const char *const TRANSPARENCY_KEY = "transparency";
const char *const SLOWDOWN_KEY = "slowdown";
const char *const VERSION_KEY = "version";
const char *const FRAME_END = "end";
// The colour name that stands for the sprite's own default, white.
const char *const DEFAULT_COLOR = "default";

// Reads an integer the way atoi does (leading blanks, optional sign, digits up to the first other
// character, 0 without digits), but a value beyond an int's range stops at the range's end.
int readInt(const std::string &text) {
  // strtol clamps at the long range itself; the checks below clamp again for an int, so "  42abc"
  // gives 42 and "99999999999" gives INT_MAX.
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX)
    return INT_MAX;
  if (value < INT_MIN)
    return INT_MIN;
  return static_cast<int>(value);
}

bool beginsWith(const std::string &line, const std::string &key) {
  // A plain prefix test: shorter lines fail, and the key need not be followed by a separator.
  return line.compare(0, key.size(), key) == 0;
}

// The text after the key and its one separator character; empty when the line ends at the key.
std::string valueAfter(const std::string &line, const std::string &key) {
  // With key "frames", "frames 4" gives "4", while "frames" and "frames " give empty.
  if (line.size() <= key.size() + 1)
    return "";
  return line.substr(key.size() + 1);
}

// Takes every line that begins with the key out of the lines, in order, and hands each one to
// take_line. One pass, so that a section full of matching lines costs no more than reading it.
template <typename TakeLine>
int takeKeyLines(std::deque<std::string> &lines, const std::string &key, TakeLine take_line) {
  std::deque<std::string> kept;
  int taken = 0;
  for (std::string &line : lines) {
    if (beginsWith(line, key)) {
      take_line(line);
      taken++;
    } else {
      kept.push_back(std::move(line));
    }
  }
  lines.swap(kept);
  return taken;
}

} // namespace

SpriteReader::SpriteReader(std::istream &stream, std::string file_name)
    : stream(stream), file_name(std::move(file_name)) {}

SpriteFile SpriteReader::read() {
  SpriteFile file;
  // Short-circuits at the first failing section; the partly filled file is returned with complete
  // false.
  if (readHeader(file.header) != 0 || readBody(file) != 0 || readFooter() != 0)
    return file;
  file.complete = true;
  return file;
}

std::string SpriteReader::getLine() {
  std::string line;
  const LineRead read = readLine(stream, line);
  // Counted even when the read fails, so problems found here have a line to point at.
  lines_read++;
  if (read == LineRead::TOO_LONG) {
    SpriteProblem &problem = add(SpriteProblemKind::LINE_TOO_LONG, lines_read);
    problem.expected = std::to_string(MAX_LINE_LENGTH);
    problem.found = file_name;
    // Both failures return an empty line, which makes readData stop the section there.
    return "";
  }
  // The last line must end in a line feed like every other.
  if (read != LineRead::LINE) {
    add(SpriteProblemKind::UNEXPECTED_END, lines_read).text = line;
    return "";
  }
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  return line;
}

std::deque<std::string> SpriteReader::readData(const std::string &tag) {
  const std::string opening = "<" + tag + ">";
  const std::string closing = "</" + tag + ">";
  // Cleared first so that, on any failure, sectionLineOf finds nothing from an earlier section.
  section.clear();
  std::string line = getLine();
  line_number++;
  if (line != opening) {
    SpriteProblem &problem = add(SpriteProblemKind::WRONG_OPENING, line_number);
    problem.expected = opening;
    problem.found = line;
    return {};
  }
  section_start = line_number + 1;

  std::deque<std::string> data;
  // An empty line ends the section as an error; the end of the file reads as one.
  for (line = getLine(); !line.empty(); line = getLine()) {
    if (line == closing) {
      // Only the tags are counted here; data lines are counted as callers take them, so
      // line_number now stands one past the opening line.
      line_number++;
      section = data;
      if (data.empty())
        add(SpriteProblemKind::EMPTY_SECTION, section_start - 1).expected = tag;
      return data;
    }
    data.push_back(line);
  }
  const int stop_line = section_start + static_cast<int>(data.size());
  add(SpriteProblemKind::NEVER_CLOSED, stop_line).expected = closing;
  return {};
}

int SpriteReader::matchLineInt(std::deque<std::string> &lines, const std::string &key) {
  // -1 means no line yet, so a value written as -1 reads as no line and is not counted as a
  // repeat.
  int result = -1;
  line_number += takeKeyLines(lines, key, [&](const std::string &line) {
    if (result != -1) {
      SpriteProblem &problem = add(SpriteProblemKind::REPEATED_INT_KEY, sectionLineOf(line));
      problem.expected = key;
      problem.text = line;
    }
    result = readInt(valueAfter(line, key));
  });
  return result;
}

std::string SpriteReader::matchLineStr(std::deque<std::string> &lines, const std::string &key) {
  std::string result;
  line_number += takeKeyLines(lines, key, [&](const std::string &line) {
    // An empty earlier value does not count as seen, so only repeats after a non-empty value are
    // reported.
    if (!result.empty()) {
      SpriteProblem &problem = add(SpriteProblemKind::REPEATED_TEXT_KEY, sectionLineOf(line));
      problem.expected = key;
      problem.text = line;
    }
    result = valueAfter(line, key);
  });
  return result;
}

Frame SpriteReader::readFrame(std::deque<std::string> &lines, int width, int height) {
  if (lines.empty())
    return noFrameData(0);

  // Rows are taken from the front; counting them stops at the lines there are, so a huge height
  // read from a file ends at the end of the section.
  std::string frame_str;
  // A height of 0 or less reads no rows and, after "end", yields an empty frame, which readFrames
  // then reports.
  for (int row = 0; row < height; row++) {
    if (lines.empty())
      return noFrameData(row);
    const std::string line = lines.front();
    line_number++;
    // Compared as long long so that a negative width never matches: width 3 and row "ab" report
    // expected 3, found 2. The row stays in lines but has been counted.
    if (static_cast<long long>(line.size()) != width) {
      SpriteProblem &problem = add(SpriteProblemKind::WRONG_ROW_LENGTH, line_number);
      problem.expected = std::to_string(width);
      problem.found = std::to_string(line.size());
      problem.text = line;
      problem.frame = current_frame;
      return Frame();
    }
    frame_str += line;
    lines.pop_front();
  }

  if (lines.empty())
    return noFrameData(height);
  const std::string line = lines.front();
  line_number++;
  if (line != FRAME_END) {
    SpriteProblem &problem = add(SpriteProblemKind::MISSING_FRAME_END, line_number);
    problem.expected = FRAME_END;
    problem.text = line;
    problem.frame = current_frame;
    return Frame();
  }
  lines.pop_front();
  return Frame(width, height, frame_str);
}

int SpriteReader::getLineNumber() const {
  return line_number;
}

void SpriteReader::setLineNumber(int new_line_number) {
  line_number = new_line_number;
}

const std::vector<SpriteProblem> &SpriteReader::getProblems() const {
  return problems;
}

int SpriteReader::readHeader(SpriteHeader &header) {
  std::deque<std::string> lines = readData(HEADER_TAG);
  if (lines.empty())
    return -1;
  // Taken before the key lines leave the deque, since matchLineInt removes them.
  frames_line = lastKeyLine(lines, FRAMES_KEY);
  if (readRequiredKey(lines, FRAMES_KEY, header.frames) != 0 ||
      readRequiredKey(lines, WIDTH_KEY, header.width) != 0 ||
      readRequiredKey(lines, HEIGHT_KEY, header.height) != 0)
    return -1;
  readOptionalKeys(lines, header);
  reportUnused(lines, HEADER_TAG);
  // Leftover lines are counted too, bringing line_number to the HEADER's closing line.
  line_number += static_cast<int>(lines.size());
  add(SpriteProblemKind::HEADER_READ, 0);
  return 0;
}

int SpriteReader::readRequiredKey(std::deque<std::string> &lines, const char *key, int &value) {
  value = matchLineInt(lines, key);
  if (value != -1)
    return 0;
  const int closing_line = section_start + static_cast<int>(section.size());
  add(SpriteProblemKind::MISSING_KEY, closing_line).expected = key;
  return -1;
}

void SpriteReader::readOptionalKeys(std::deque<std::string> &lines, SpriteHeader &header) {
  color_line = lastKeyLine(lines, COLOR_KEY);
  header.color = matchLineStr(lines, COLOR_KEY);
  if (header.color.empty()) {
    add(SpriteProblemKind::NO_OPTIONAL_KEY, 0).expected = COLOR_KEY;
    header.color = DEFAULT_COLOR;
  }
  const std::string transparency = matchLineStr(lines, TRANSPARENCY_KEY);
  if (transparency.empty())
    add(SpriteProblemKind::NO_OPTIONAL_KEY, 0).expected = TRANSPARENCY_KEY;
  else
    header.transparency = transparency[0];
  header.slowdown = matchLineInt(lines, SLOWDOWN_KEY);
  if (header.slowdown == -1) {
    add(SpriteProblemKind::NO_OPTIONAL_KEY, 0).expected = SLOWDOWN_KEY;
    header.slowdown = 0;
  }
}

void SpriteReader::reportUnused(const std::deque<std::string> &lines, const char *section_name) {
  for (const std::string &line : lines) {
    SpriteProblem &problem = add(SpriteProblemKind::UNUSED_LINE, sectionLineOf(line));
    problem.expected = section_name;
    problem.text = line;
  }
}

int SpriteReader::readBody(SpriteFile &file) {
  const SpriteHeader &header = file.header;
  std::deque<std::string> lines = readData(BODY_TAG);
  if (lines.empty())
    return -1;
  // Reported but not fatal here: no frames are read, and every BODY line then counts as extra.
  if (header.frames < 0)
    add(SpriteProblemKind::BAD_FRAME_COUNT, frames_line).found = std::to_string(header.frames);
  if (readColor(header.color, file.color) != 0)
    return -1;
  // readData has counted the BODY's closing line; the frames count their own lines from here.
  line_number--;
  if (readFrames(lines, file) != 0)
    return -1;
  // Moves to the line after the last frame: the closing tag, or the first extra line.
  line_number++;
  return checkNoExtraBody(lines);
}

int SpriteReader::readColor(const std::string &name, Color &color) {
  if (name == DEFAULT_COLOR) {
    color = WHITE;
    return 0;
  }
  if (colorFromName(name, color) == 0)
    return 0;
  add(SpriteProblemKind::UNKNOWN_COLOR, color_line).found = name;
  return -1;
}

int SpriteReader::readFrames(std::deque<std::string> &lines, SpriteFile &file) {
  const SpriteHeader &header = file.header;
  for (int i = 0; i < header.frames; i++) {
    current_frame = i + 1;
    Frame frame = readFrame(lines, header.width, header.height);
    // An empty string follows either a problem from readFrame or a frame of no rows.
    if (frame.getString().empty()) {
      add(SpriteProblemKind::NO_FRAME_DATA, line_number).frame = current_frame;
      return -1;
    }
    file.frames.push_back(std::move(frame));
  }
  return 0;
}

int SpriteReader::checkNoExtraBody(const std::deque<std::string> &lines) {
  for (const std::string &line : lines) {
    // Each extra line is reported at its own file line, and any at all fail the BODY.
    add(SpriteProblemKind::EXTRA_BODY_LINE, line_number).text = line;
    line_number++;
  }
  return lines.empty() ? 0 : -1;
}

int SpriteReader::readFooter() {
  std::deque<std::string> lines = readData(FOOTER_TAG);
  if (lines.empty())
    return -1;
  // A version line with nothing after the key reads as missing too.
  if (matchLineStr(lines, VERSION_KEY).empty()) {
    // line_number stands one past the FOOTER's opening line, plus any empty version lines taken.
    add(SpriteProblemKind::MISSING_VERSION, line_number).expected = VERSION_KEY;
    return -1;
  }
  reportUnused(lines, FOOTER_TAG);
  return 0;
}

int SpriteReader::sectionLineOf(const std::string &text) const {
  for (int i = static_cast<int>(section.size()) - 1; i >= 0; i--)
    if (section[static_cast<std::size_t>(i)] == text)
      return section_start + i;
  return 0;
}

int SpriteReader::lastKeyLine(const std::deque<std::string> &lines, const char *key) const {
  // The last line of a key is the one whose value counts.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line)
    if (beginsWith(*line, key))
      return sectionLineOf(*line);
  return 0;
}

SpriteProblem &SpriteReader::add(SpriteProblemKind kind, int line) {
  SpriteProblem problem;
  problem.kind = kind;
  problem.line = line;
  // The returned reference holds only until the next add, since push_back may move the vector's
  // elements.
  problems.push_back(std::move(problem));
  return problems.back();
}

Frame SpriteReader::noFrameData(int rows_read) {
  // The missing row would have been the line after the last one counted.
  SpriteProblem &problem = add(SpriteProblemKind::NO_MORE_FRAME_DATA, line_number + 1);
  problem.found = std::to_string(rows_read);
  problem.frame = current_frame;
  return Frame();
}

} // namespace tq
