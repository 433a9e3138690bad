/*
 * Turns the sprite reader's list of problems into messages for the sprite's author, sorted by file
 * line. A Describer holds references to the file's header and to its lines as readFileLines splits
 * them. It first walks the problems in the reader's order, handing each one its predecessor so
 * that a follow-on problem can be dropped or reworded. It then scans the HEADER and FOOTER
 * sections for badly separated keys, and finally sorts everything by line. describeProblems adds a
 * line-0 error when the reader did not finish and nothing else was reported as an error.
 */
#include "spriteProblems.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/utility.h"

using tq::SpriteProblem;
using tq::SpriteProblemKind;

namespace {

// These keys serve both for the separator checks and as candidates when an unknown header word is
// looked up for a likely misspelling.
const char *const HEADER_KEYS[] = {"frames", "width", "height", "color", "transparency",
                                   "slowdown"};
const char *const FOOTER_KEYS[] = {"version"};

// What the author sees: the reader's problems in words, with the file's own lines at hand.
class Describer {
public:
  // Only references are kept, so sprite_file and file_lines must outlive the Describer;
  // describeProblems keeps both alive for the whole call.
  Describer(const tq::SpriteFile &sprite_file, const std::vector<std::string> &file_lines)
      : header(sprite_file.header), lines(file_lines) {}

  void describe(const std::vector<SpriteProblem> &problems) {
    for (std::size_t i = 0; i < problems.size(); i++)
      describe(problems[i], i > 0 ? &problems[i - 1] : nullptr);
    checkSeparators("HEADER", HEADER_KEYS, std::size(HEADER_KEYS));
    checkSeparators("FOOTER", FOOTER_KEYS, std::size(FOOTER_KEYS));
    // A stable sort keeps messages that share a line in the order they were made: problems in the
    // reader's order, then separator warnings.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const CheckMessage &a, const CheckMessage &b) { return a.line < b.line; });
  }

  std::vector<CheckMessage> messages;

private:
  // p_before is the problem just before this one in the reader's list, or null for the first.
  void describe(const SpriteProblem &problem, const SpriteProblem *p_before) {
    switch (problem.kind) {
    case SpriteProblemKind::LINE_TOO_LONG:
      return error(problem.line, "Line is longer than " + problem.expected + " characters.");
    case SpriteProblemKind::UNEXPECTED_END:
      // An UNEXPECTED_END with empty text gives no message; only a non-empty last line without a
      // line feed is reported.
      if (!problem.text.empty())
        error(problem.line, "The last line does not end with a line feed.",
              {tq::printable(problem.text)});
      return;
    case SpriteProblemKind::WRONG_OPENING:
      return describeOpening(problem);
    case SpriteProblemKind::NEVER_CLOSED:
      return describeUnclosed(problem, p_before);
    case SpriteProblemKind::EMPTY_SECTION:
      return error(problem.line, "The " + problem.expected + " section is empty.");
    case SpriteProblemKind::REPEATED_INT_KEY:
    case SpriteProblemKind::REPEATED_TEXT_KEY:
      return warning(problem.line, "'" + tq::printable(problem.text) + "' matches multiple lines.");
    case SpriteProblemKind::MISSING_KEY:
      return error(problem.line, "Missing '" + problem.expected + "' in header.");
    case SpriteProblemKind::UNUSED_LINE:
      return describeUnused(problem);
    case SpriteProblemKind::BAD_FRAME_COUNT:
      return error(problem.line, "Unable to allocate " + problem.found + " frames.");
    case SpriteProblemKind::UNKNOWN_COLOR:
      return error(problem.line, "Unrecognized color '" + tq::printable(problem.found) + "'.",
                   {"Valid colors are: black, red, green, yellow,",
                    "blue, magenta, cyan and white."});
    case SpriteProblemKind::NO_MORE_FRAME_DATA:
    case SpriteProblemKind::WRONG_ROW_LENGTH:
    case SpriteProblemKind::MISSING_FRAME_END:
      return describeFrame(problem);
    case SpriteProblemKind::NO_FRAME_DATA:
      // After a frame's own problem this only repeats it.
      if (!p_before || !isFrameProblem(*p_before))
        heightTooSmall(problem.line);
      return;
    case SpriteProblemKind::EXTRA_BODY_LINE:
      return error(problem.line, "Extra line in BODY: '" + tq::printable(problem.text) + "'.");
    case SpriteProblemKind::MISSING_VERSION:
      return error(problem.line, "Missing 'version' in FOOTER (line " +
                                     std::to_string(problem.line) + ").");
    // These kinds never produce a message.
    case SpriteProblemKind::NO_OPTIONAL_KEY:
    case SpriteProblemKind::HEADER_READ:
      return;
    }
  }

  static bool isFrameProblem(const SpriteProblem &problem) {
    return problem.kind == SpriteProblemKind::NO_MORE_FRAME_DATA ||
           problem.kind == SpriteProblemKind::WRONG_ROW_LENGTH ||
           problem.kind == SpriteProblemKind::MISSING_FRAME_END;
  }

  void heightTooSmall(int line) {
    error(line, "The height is " + std::to_string(header.height) +
                    ": a frame needs at least one row.");
  }

  void describeOpening(const SpriteProblem &problem) {
    // An empty found at or past the last line means the reader hit the end of file, not a wrong
    // line.
    if (problem.found.empty() && isEndOfFile(problem.line))
      return error(problem.line, "The file ends where '" + problem.expected + "' was expected.");
    error(problem.line,
          "Expected '" + problem.expected + "', have '" + tq::printable(problem.found) + "'.");
  }

  void describeUnclosed(const SpriteProblem &problem, const SpriteProblem *p_before) {
    // A closing line cut off at the end of the file is there: its missing line feed is the fault.
    if (p_before && p_before->kind == SpriteProblemKind::UNEXPECTED_END &&
        p_before->text == problem.expected)
      return;
    if (isEndOfFile(problem.line))
      return error(problem.line, "The file ends before '" + problem.expected + "'.");
    // Strips the leading "</" and the trailing ">": for "</HEADER>" (9 characters) it takes 6
    // characters from index 2, giving "HEADER".
    const std::string section = problem.expected.substr(2, problem.expected.size() - 3);
    error(problem.line, "Empty line inside " + section + ": a section may not hold empty lines ('" +
                            problem.expected + "' is never reached).");
  }

  void describeUnused(const SpriteProblem &problem) {
    const std::string section = problem.expected;
    const std::string key = tq::printable(firstWord(problem.text));
    // A suggestion is looked for among HEADER keys only for the HEADER section; any other section
    // is checked against the FOOTER keys.
    const std::string near = nearestKey(key, section == "HEADER");
    if (!near.empty())
      return error(problem.line, "Unknown key '" + key + "' in " + section + "; did you mean '" +
                                     near + "'?");
    warning(problem.line, "Unused " + section + " line '" + tq::printable(problem.text) + "'.");
  }

  void describeFrame(const SpriteProblem &problem) {
    // A found of "0" means the BODY ran out before this frame began, so frame - 1 frames were
    // read: if the header says 4 and the problem is at frame 3, the BODY holds 2.
    if (problem.kind == SpriteProblemKind::NO_MORE_FRAME_DATA && problem.found == "0")
      return error(problem.line, "The header says " + std::to_string(header.frames) +
                                     " frames; the BODY holds " +
                                     std::to_string(problem.frame - 1) + ".");
    // With a height of zero or less, the row-count arithmetic below means nothing, so the height
    // itself is reported.
    if (header.height <= 0)
      return heightTooSmall(problem.line);
    const int end_line = shortFrameEnd(problem);
    if (end_line > 0)
      return error(end_line, "Frame " + std::to_string(problem.frame) + " has " +
                                 std::to_string(rowsBefore(end_line, problem.frame)) +
                                 " rows; the header says " + std::to_string(header.height) + ".");
    if (problem.kind == SpriteProblemKind::NO_MORE_FRAME_DATA)
      return error(problem.line, "No more frame data.");
    if (problem.kind == SpriteProblemKind::WRONG_ROW_LENGTH)
      return error(problem.line,
                   "Line length is " + problem.found + " (frame width is " + problem.expected + ").",
                   {tq::printable(problem.text)});
    error(problem.line, "Expected 'end'.", {tq::printable(problem.text)});
  }

  // The "end" line of a frame with fewer rows than the header says, which the reader took for a
  // row; 0 when the frame at the problem is not such a frame. Every frame before it was read
  // whole, so the frame begins a fixed number of lines into the BODY.
  int shortFrameEnd(const SpriteProblem &problem) const {
    const long long first = frameStart(problem.frame);
    // Looks at no more than header.height lines from the frame's start and never past the last
    // line; an "end" among them means the frame was short.
    for (long long line = first; line <= count() && line < first + header.height; line++)
      if (at(static_cast<int>(line)) == "end")
        return static_cast<int>(line);
    return 0;
  }

  long long frameStart(int frame) const {
    return find("<BODY>") + 1 + static_cast<long long>(frame - 1) * (header.height + 1LL);
  }

  int rowsBefore(int end_line, int frame) const {
    // The lines from the frame's start up to, but not including, its "end" are the rows read:
    // starting at 10 with "end" on 12 gives 2 rows.
    return static_cast<int>(end_line - frameStart(frame));
  }

  // A key written with a separator other than the one blank the format uses reads, but is easy
  // to get wrong: "width  5" and "width\t5" both read as 5.
  void checkSeparators(const std::string &section, const char *const *keys, std::size_t key_count) {
    const int opening = find("<" + section + ">");
    const int closing = find("</" + section + ">");
    // Nothing is checked without an opening line. Without a closing line, closing is 0, so the
    // loop never runs.
    for (int line = opening + 1; opening > 0 && line < closing; line++)
      for (std::size_t k = 0; k < key_count; k++)
        checkSeparator(line, keys[k]);
  }

  void checkSeparator(int line, const std::string &key) {
    const std::string &text = at(line);
    // Only lines that start with the key and go past it are looked at; a key name followed by any
    // other character is also caught here, as a bad separator.
    if (text.compare(0, key.size(), key) != 0 || text.size() <= key.size())
      return;
    const char separator = text[key.size()];
    // A second blank directly after the separator means the value begins with a blank. For
    // example, "width  5" gets a warning, while "transparency" followed by two blanks is accepted.
    const bool blank_value = text.size() > key.size() + 1 && text[key.size() + 1] == ' ';
    // A transparent blank is written as the key, a blank, and a blank.
    if (separator == ' ' && (!blank_value || key == "transparency"))
      return;
    warning(line, "'" + key + "' should be followed by exactly one blank, then its value.");
  }

  static std::string firstWord(const std::string &text) {
    return text.substr(0, text.find_first_of(" \t"));
  }

  // The known key the word is a likely misspelling of (at most two edits away); empty if none.
  static std::string nearestKey(const std::string &word, bool in_header) {
    // Words under three characters get no suggestion, since almost any short word is within two
    // edits of some key.
    if (word.size() < 3)
      return "";
    if (in_header) {
      for (const char *key : HEADER_KEYS)
        if (word != key && editDistance(word, key) <= 2)
          return key;
      return "";
    }
    for (const char *key : FOOTER_KEYS)
      if (word != key && editDistance(word, key) <= 2)
        return key;
    return "";
  }

  // Levenshtein distance kept in a single row; diagonal carries the previous row's value at j - 1.
  // For example, "widht" against "width" needs two substitutions, giving 2.
  static std::size_t editDistance(const std::string &a, const std::string &b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); j++)
      row[j] = j;
    for (std::size_t i = 1; i <= a.size(); i++) {
      std::size_t diagonal = row[0];
      row[0] = i;
      for (std::size_t j = 1; j <= b.size(); j++) {
        const std::size_t above = row[j];
        // The three terms are deletion, insertion, and substitution; the substitution costs 0 when
        // the characters match.
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
        diagonal = above;
      }
    }
    return row[b.size()];
  }

  // Past the last line, or the empty line that stands for the end after a final line feed.
  bool isEndOfFile(int line) const { return line >= count(); }
  // Returns the first 1-based line equal to text, or 0 when there is none, so with repeated tags
  // only the first counts.
  int find(const std::string &text) const {
    for (int line = 1; line <= count(); line++)
      if (at(line) == text)
        return line;
    return 0;
  }
  int count() const { return static_cast<int>(lines.size()); }
  // line is 1-based and must lie within 1..count().
  const std::string &at(int line) const { return lines[static_cast<std::size_t>(line - 1)]; }

  // Errors may carry detail lines; warnings never do.
  void error(int line, std::string message, std::vector<std::string> details = {}) {
    messages.push_back({line, false, std::move(message), std::move(details)});
  }
  void warning(int line, std::string message) {
    messages.push_back({line, true, std::move(message), {}});
  }

  const tq::SpriteHeader &header;
  const std::vector<std::string> &lines;
};

bool hasError(const std::vector<CheckMessage> &messages) {
  for (const CheckMessage &message : messages)
    if (!message.is_warning)
      return true;
  return false;
}

} // namespace

std::vector<CheckMessage> describeProblems(const tq::SpriteFile &sprite_file,
                                           const std::vector<SpriteProblem> &problems,
                                           const std::vector<std::string> &file_lines) {
  Describer describer(sprite_file, file_lines);
  describer.describe(problems);
  if (!sprite_file.complete && !hasError(describer.messages))
    describer.messages.push_back({0, false, "Not loaded.", {}});
  return describer.messages;
}

std::vector<std::string> readFileLines(const std::string &filename) {
  // Binary mode leaves any carriage returns in place; they are removed below, one per line.
  std::ifstream in(filename, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines;
  std::istringstream split(text.str());
  // getline splits at line feeds, and it still returns a last line that has none.
  for (std::string line; std::getline(split, line);) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
  }
  // After a final line feed the reader tries to read one more line and finds the end of file.
  if (!text.str().empty() && text.str().back() == '\n')
    lines.push_back("");
  return lines;
}
