#include "spriteProblems.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// How the loader's messages that are not problems begin, once the writer's name is dropped: its
// progress, and the repeat of a frame's problem already reported.
const char *const NOT_PROBLEMS[] = {"Loading sprite '", "Opened file '", "Sprite '",
                                    "Error! No frame data to add."};

bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

bool beginsWith(const std::string &text, const std::string &start) {
  return text.compare(0, start.size(), start) == 0;
}

bool endsWith(const std::string &text, const std::string &end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string afterFirst(const std::string &text, const std::string &mark) {
  size_t at = text.find(mark);
  return at == std::string::npos ? text : text.substr(at + mark.size());
}

// The text between the first pair of single quotes; empty if there is none.
std::string firstQuoted(const std::string &text) {
  size_t open = text.find('\'');
  size_t close = open == std::string::npos ? open : text.find('\'', open + 1);
  return close == std::string::npos ? "" : text.substr(open + 1, close - open - 1);
}

// The number after the first "line " or "Line " that is followed by a digit; 0 if none.
int lineNumberIn(const std::string &text) {
  for (size_t at = text.find("ine "); at != std::string::npos; at = text.find("ine ", at + 1)) {
    bool is_word = at > 0 && (text[at - 1] == 'l' || text[at - 1] == 'L');
    if (is_word && std::isdigit(static_cast<unsigned char>(text[at + 4])))
      return std::atoi(text.c_str() + at + 4);
  }
  return 0;
}

// Drops the writer's name, as in "readData(): ".
std::string withoutCaller(const std::string &text) {
  size_t end = text.find("(): ");
  if (end == std::string::npos)
    return text;
  for (size_t i = 0; i < end; i++)
    if (!std::isalnum(static_cast<unsigned char>(text[i])) && text[i] != '_' && text[i] != ':')
      return text;
  return text.substr(end + 4);
}

// Drops "Warning! ", "Error! ", and the line that "Error line 3! " or "Error! Line 3: " names.
std::string withoutSeverity(const std::string &text) {
  if (beginsWith(text, "Warning! "))
    return text.substr(9);
  if (beginsWith(text, "Error! Line "))
    return afterFirst(text, ": ");
  if (beginsWith(text, "Error line "))
    return afterFirst(text, "! ");
  if (beginsWith(text, "Error! "))
    return text.substr(7);
  return text;
}

// Finds lines of the file by their text; numbers are 1-based, 0 means none.
class FileLines {
public:
  explicit FileLines(const std::vector<std::string> &lines) : lines(lines) {}

  int first(const std::string &text, int from = 1) const {
    for (int i = from; i <= count(); i++)
      if (at(i) == text)
        return i;
    return 0;
  }

  template <typename Wanted> int last(int from, int to, Wanted wanted) const {
    for (int i = to; i >= from && i >= 1; i--)
      if (wanted(at(i)))
        return i;
    return 0;
  }

  // The line the loader was reading when the file ended.
  int endOfFile() const { return count(); }
  int count() const { return static_cast<int>(lines.size()); }
  const std::string &at(int number) const { return lines[static_cast<size_t>(number - 1)]; }

private:
  const std::vector<std::string> &lines;
};

// Where a section that never closes stops being read: its first empty line, or the end of file.
int unclosedSectionEnd(const FileLines &file, const std::string &closing) {
  std::string opening = "<" + closing.substr(2);
  int open_line = file.first(opening);
  int empty_line = file.first("", open_line + 1);
  return empty_line ? empty_line : file.endOfFile();
}

// The line whose value the loader took for a HEADER key: the last one that begins with the key.
int lastKeyLine(const FileLines &file, int header_end, const std::string &key) {
  return file.last(1, header_end, [&](const std::string &line) { return beginsWith(line, key); });
}

int lineOfMessage(const std::string &message, const FileLines &file) {
  int header_end = file.first("</HEADER>");
  if (contains(message, "Unexpected end of file"))
    return file.endOfFile();
  if (contains(message, "Never encountered"))
    return unclosedSectionEnd(file, firstQuoted(message));
  if (contains(message, "Missing '") && contains(message, "in header"))
    return header_end;
  if (contains(message, "Unrecognized color"))
    return lastKeyLine(file, header_end, "color");
  if (contains(message, "allocate") && contains(message, "frames"))
    return lastKeyLine(file, header_end, "frames");
  if (contains(message, "matches multiple lines")) {
    std::string text = firstQuoted(message);
    return file.last(1, file.count(), [&](const std::string &line) { return line == text; });
  }
  return lineNumberIn(message);
}

// Reads the loader's lines one by one; some lines change how the ones after them read.
class LogReader {
public:
  explicit LogReader(const std::vector<std::string> &file_lines) : file(file_lines) {}

  void read(const std::string &log_line) {
    // "\tLine 11: '/#\\x'" shows the line of the message before it.
    if (beginsWith(log_line, "\tLine ") && contains(log_line, ": '") && endsWith(log_line, "'")) {
      std::string shown = afterFirst(log_line, ": '");
      addDetail(shown.substr(0, shown.size() - 1));
      return;
    }
    if (beginsWith(log_line, "  ")) {
      addDetail(trim(log_line));
      return;
    }
    if (contains(log_line, "Extra BODY:")) {
      mode = EXTRA_BODY;
      return;
    }
    if (contains(log_line, "Unused HEADER lines:") || contains(log_line, "Unused FOOTER lines:")) {
      mode = contains(log_line, "HEADER") ? UNUSED_HEADER : UNUSED_FOOTER;
      return;
    }
    if (mode == EXTRA_BODY && beginsWith(log_line, "\tline ")) {
      add(lineNumberIn(log_line), false,
          "Extra line in BODY: '" + afterFirst(log_line, ": ") + "'.");
      return;
    }
    if (mode != NORMAL && beginsWith(log_line, "\t'") && endsWith(log_line, "'")) {
      addUnused(log_line.substr(2, log_line.size() - 3));
      return;
    }
    mode = NORMAL;
    readMessage(log_line);
  }

  std::vector<SpriteProblem> problems;

private:
  enum Mode { NORMAL, EXTRA_BODY, UNUSED_HEADER, UNUSED_FOOTER };

  static std::string trim(const std::string &text) {
    size_t start = text.find_first_not_of(" \t");
    return start == std::string::npos ? "" : text.substr(start);
  }

  void readMessage(const std::string &log_line) {
    std::string message = withoutCaller(trim(log_line));
    for (const char *not_problem : NOT_PROBLEMS)
      if (beginsWith(message, not_problem))
        return;
    bool is_warning = beginsWith(message, "Warning!");
    add(lineOfMessage(message, file), is_warning, withoutSeverity(message));
  }

  void addUnused(const std::string &text) {
    int header_end = file.first("</HEADER>");
    int from = mode == UNUSED_HEADER ? 1 : file.first("<FOOTER>");
    int to = mode == UNUSED_HEADER ? header_end : file.count();
    int line = file.last(from, to, [&](const std::string &candidate) { return candidate == text; });
    std::string section = mode == UNUSED_HEADER ? "HEADER" : "FOOTER";
    add(line, true, "Unused " + section + " line '" + text + "'.");
  }

  void add(int line, bool is_warning, std::string message) {
    SpriteProblem problem;
    problem.line = line;
    problem.is_warning = is_warning;
    problem.message = std::move(message);
    problems.push_back(problem);
  }

  void addDetail(const std::string &detail) {
    if (!problems.empty())
      problems.back().details.push_back(detail);
  }

  FileLines file;
  Mode mode = NORMAL;
};

bool hasError(const std::vector<SpriteProblem> &problems) {
  for (const SpriteProblem &problem : problems)
    if (!problem.is_warning)
      return true;
  return false;
}

// A section with nothing in it fails the load without a message of its own.
SpriteProblem emptySection(const FileLines &file) {
  SpriteProblem problem;
  problem.message = "Not loaded.";
  for (const char *tag : {"HEADER", "BODY", "FOOTER"}) {
    std::string opening = std::string("<") + tag + ">";
    int line = file.first(opening);
    if (line && line < file.count() && file.at(line + 1) == std::string("</") + tag + ">") {
      problem.line = line;
      problem.message = std::string("The ") + tag + " section is empty.";
      break;
    }
  }
  return problem;
}

} // namespace

std::vector<SpriteProblem> findProblems(const std::vector<std::string> &log_lines,
                                        const std::vector<std::string> &file_lines, bool loaded) {
  LogReader reader(file_lines);
  for (const std::string &log_line : log_lines)
    reader.read(log_line);
  if (!loaded && !hasError(reader.problems))
    reader.problems.push_back(emptySection(FileLines(file_lines)));
  return reader.problems;
}

std::vector<std::string> readFileLines(const std::string &filename) {
  std::ifstream in(filename, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines;
  std::istringstream split(text.str());
  for (std::string line; std::getline(split, line);) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
  }
  // After a final line feed the loader tries to read one more line and finds the end of file.
  if (!text.str().empty() && text.str().back() == '\n')
    lines.push_back("");
  return lines;
}
