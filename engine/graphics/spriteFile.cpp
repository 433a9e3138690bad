#include "graphics/spriteFile.h"

#include <climits>
#include <cstdlib>
#include <utility>

#include "core/LogManager.h"
#include "core/utility.h"

namespace tq {

namespace {

const char *const FRAME_END = "end";

int line_number = 0;
// The file being read and the lines taken from it so far, for the error on an over-long line,
// which comes before the running line number has accounted for it.
std::string file_name;
int lines_read = 0;

// Reads an integer the way atoi does (leading blanks, optional sign, digits up to the first other
// character, 0 without digits), but a value beyond an int's range stops at the range's end.
int readInt(const std::string &text) {
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX)
    return INT_MAX;
  if (value < INT_MIN)
    return INT_MIN;
  return static_cast<int>(value);
}

bool beginsWith(const std::string &line, const std::string &key) {
  return line.compare(0, key.size(), key) == 0;
}

// The text after the key and its one separator character; empty when the line ends at the key.
std::string valueAfter(const std::string &line, const std::string &key) {
  if (line.size() <= key.size() + 1)
    return "";
  return line.substr(key.size() + 1);
}

// Takes every line that begins with the key out of the lines, in order, and hands each one to
// take_line. One pass, so that a section full of matching lines costs no more than reading it.
template <typename TakeLine>
void takeKeyLines(std::deque<std::string> &lines, const std::string &key, TakeLine take_line) {
  std::deque<std::string> kept;
  for (std::string &line : lines) {
    if (beginsWith(line, key)) {
      take_line(line);
      line_number++;
    } else {
      kept.push_back(std::move(line));
    }
  }
  lines.swap(kept);
}

Frame noFrameData() {
  LogManager::getInstance().writeLog("\tError! Line %d: No more frame data.", line_number + 1);
  return Frame();
}

void reportLine(const std::string &line) {
  LogManager::getInstance().writeLog("\tLine %d: '%s'", line_number, printable(line).c_str());
}

} // namespace

int getLineNumber() {
  return line_number;
}

void setLineNumber(int new_line_number) {
  line_number = new_line_number;
}

void beginFile(const std::string &filename) {
  file_name = filename;
  lines_read = 0;
  line_number = 0;
}

std::string getLine(std::istream &stream) {
  LogManager &log_manager = LogManager::getInstance();
  std::string line;
  const LineRead read = readLine(stream, line);
  lines_read++;
  if (read == LineRead::TOO_LONG) {
    log_manager.writeLog("getLine(): Error! Line %d of '%s' is longer than %zu characters.",
                         lines_read, printable(file_name).c_str(), MAX_LINE_LENGTH);
    return "";
  }
  // The last line must end in a line feed like every other.
  if (read != LineRead::LINE) {
    log_manager.writeLog("getLine(): Error! Unexpected end of file.");
    return "";
  }
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  return line;
}

std::deque<std::string> readData(std::istream &stream, std::string tag) {
  LogManager &log_manager = LogManager::getInstance();
  std::string opening = "<" + tag + ">";
  std::string closing = "</" + tag + ">";

  std::string line = getLine(stream);
  line_number++;
  if (line != opening) {
    log_manager.writeLog("readData(): Error line %d! Expected '%s', have '%s'.", line_number,
                         opening.c_str(), printable(line).c_str());
    return {};
  }

  std::deque<std::string> data;
  // An empty line ends the section as an error; the end of the file reads as one.
  for (line = getLine(stream); !line.empty(); line = getLine(stream)) {
    if (line == closing) {
      line_number++;
      return data;
    }
    data.push_back(line);
  }
  log_manager.writeLog("readData(): Error! Never encountered '%s'.", closing.c_str());
  return {};
}

int matchLineInt(std::deque<std::string> &lines, std::string key) {
  int result = -1;
  takeKeyLines(lines, key, [&](const std::string &line) {
    if (result != -1)
      LogManager::getInstance().writeLog(1, "matchLineInt(): Warning! '%s' matches multiple lines.",
                                         printable(line).c_str());
    result = readInt(valueAfter(line, key));
  });
  return result;
}

std::string matchLineStr(std::deque<std::string> &lines, std::string key) {
  std::string result;
  takeKeyLines(lines, key, [&](const std::string &line) {
    if (!result.empty())
      LogManager::getInstance().writeLog(1, "matchLineStr(): Warning! '%s' matches multiple lines.",
                                         printable(line).c_str());
    result = valueAfter(line, key);
  });
  return result;
}

Frame readFrame(std::deque<std::string> &lines, int width, int height) {
  LogManager &log_manager = LogManager::getInstance();
  if (lines.empty())
    return noFrameData();

  // Rows are taken from the front; counting them stops at the lines there are, so a huge height
  // read from a file ends at the end of the section.
  std::string frame_str;
  for (int row = 0; row < height; row++) {
    if (lines.empty())
      return noFrameData();
    std::string line = lines.front();
    line_number++;
    if (static_cast<long long>(line.size()) != width) {
      log_manager.writeLog("\tError! Line %d: Line length is %d (frame width is %d).", line_number,
                           static_cast<int>(line.size()), width);
      reportLine(line);
      return Frame();
    }
    frame_str += line;
    lines.pop_front();
  }

  if (lines.empty())
    return noFrameData();
  std::string line = lines.front();
  line_number++;
  if (line != FRAME_END) {
    log_manager.writeLog("\tError! Line %d: Expected '%s'.", line_number, FRAME_END);
    reportLine(line);
    return Frame();
  }
  lines.pop_front();
  return Frame(width, height, frame_str);
}

} // namespace tq
