/*
 * Drives SpriteReader over in-memory text and checks how it reads lines, tagged sections,
 * key-value lines and frames, and which problems it reports. The reader only collects problems.
 * The fixture's log() passes the ones not yet logged to logSpriteProblems and returns the log
 * text, so each test compares exact messages. readFrom rebuilds the reader on the fixture's stream
 * with a chosen starting line number. Every line number in a message is counted on from that
 * start.
 */
#include "graphics/SpriteReader.h"

#include <deque>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "LoggedTest.h"
#include "TestSupport.h"
#include "core/LogManager.h"
#include "graphics/spriteLog.h"

using namespace tq;

namespace {

// The reader's problems as the log words them, bare, in a scratch file.
class SpriteFileReader : public testing_support::LoggedTest {
protected:
  void SetUp() override {
    LogManager &log_manager = LogManager::getInstance();
    log_manager.setLogTimeString(false);
    log_manager.setLogStepCount(false);
    log_manager.setFlush(true);
    log_manager.setLogLevel(1);
    ASSERT_EQ(log_manager.startUp(), 0);
  }
  // No markLog is taken here; tests that need a clean slice record log().size() first and compare
  // the text after it.
  void TearDown() override { LogManager::getInstance().shutDown(); }
  // Logs what the reader found since the last call, then reads the whole log back.
  std::string log() {
    const std::vector<SpriteProblem> &problems = reader->getProblems();
    // Slicing from logged hands each problem to the log only once, however often log() is called.
    logSpriteProblems({problems.begin() + static_cast<long>(logged), problems.end()}, {});
    logged = problems.size();
    return logText();
  }
  // A reader of the given text that starts at the given file line.
  void readFrom(const std::string &text, int line_number = 0) {
    // Clearing the stream state drops the end-of-file and fail flags left by the previous text,
    // which would otherwise stop the new reader at once.
    stream.clear();
    stream.str(text);
    // Emplacing destroys the old reader with its problem list, which is why logged goes back to 0
    // below.
    reader.emplace(stream);
    reader->setLineNumber(line_number);
    logged = 0;
  }

  // The stream is declared before the reader so it exists when the reader is built on it, as
  // members are constructed in declaration order.
  std::istringstream stream;
  std::optional<SpriteReader> reader{std::in_place, stream};
  std::size_t logged = 0;
};

// Only one carriage return is dropped, so "two returns\r\r" keeps one. The final "last" has no
// line feed and comes back empty with an error rather than as "last".
TEST_F(SpriteFileReader, LinesLoseTheirLineFeedAndOneCarriageReturn) {
  readFrom("plain\nwindows\r\ntwo returns\r\r\nlast");
  EXPECT_EQ(reader->getLine(), "plain");
  EXPECT_EQ(reader->getLine(), "windows");
  EXPECT_EQ(reader->getLine(), "two returns\r");
  EXPECT_EQ(log(), "");
  // A line that the end of the file cuts off is an error.
  EXPECT_EQ(reader->getLine(), "");
  EXPECT_EQ(log(), "getLine(): Error! Unexpected end of file.\n");
}

// readData returns only the lines between the tags, yet the line number counts just the tag lines.
// After four lines of BODY it is 2, and after FOOTER's two it is 4.
TEST_F(SpriteFileReader, SectionsAreReadBetweenTheirTagsCountingOnlyTheTags) {
  readFrom("<BODY>\nab\ncd\n</BODY>\n<FOOTER>\n</FOOTER>\n");
  EXPECT_EQ(reader->readData("BODY"), (std::deque<std::string>{"ab", "cd"}));
  EXPECT_EQ(reader->getLineNumber(), 2);
  EXPECT_TRUE(reader->readData("FOOTER").empty());
  EXPECT_EQ(reader->getLineNumber(), 4);
  EXPECT_EQ(log(), "");
}

// Each broken section returns no lines. A wrong opening tag is named with its line, and an empty
// input first fails in getLine. A blank line inside a section ends the reading as if the closing
// tag were missing.
TEST_F(SpriteFileReader, SectionErrorsNameTheLineOrTheMissingTag) {
  struct Case {
    const char *text;
    const char *expected_log;
  };
  const Case cases[] = {
      {"<HEAD>\n", "readData(): Error line 1! Expected '<BODY>', have '<HEAD>'.\n"},
      {"", "getLine(): Error! Unexpected end of file.\n"
           "readData(): Error line 1! Expected '<BODY>', have ''.\n"},
      {"<BODY>\nab\n\ncd\n</BODY>\n", "readData(): Error! Never encountered '</BODY>'.\n"},
      {"<BODY>\nab\n", "getLine(): Error! Unexpected end of file.\n"
                       "readData(): Error! Never encountered '</BODY>'.\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // log() is called before readFrom so the previous reader's problems are logged before it is
    // replaced; mark then cuts them off.
    std::size_t mark = log().size();
    readFrom(c.text);
    EXPECT_TRUE(reader->readData("BODY").empty());
    EXPECT_EQ(log().substr(mark), c.expected_log);
  }
}

// Whatever single character follows the key is skipped, so "widthx 5" still matches. A missing or
// non-numeric value gives 0 and an overflowing one is held at the int limits. An unmatched key,
// including one differing only in case, gives -1 and removes nothing. With several matches the
// last one wins and every matching line is removed.
TEST_F(SpriteFileReader, KeyValuesComeAfterOneSeparatorAndTheLastMatchWins) {
  struct Case {
    std::deque<std::string> lines;
    const char *key;
    int value;
    std::deque<std::string> left;
  };
  const Case cases[] = {
      {{"width 3"}, "width", 3, {}},
      {{"widthx 5"}, "width", 5, {}},
      {{"width  5"}, "width", 5, {}},
      {{"width"}, "width", 0, {}},
      {{"width "}, "width", 0, {}},
      {{"width -1"}, "width", -1, {}},
      {{"width seven"}, "width", 0, {}},
      {{"width 99999999999"}, "width", 2147483647, {}},
      {{"width -99999999999"}, "width", -2147483647 - 1, {}},
      {{"height 2", "Width 4"}, "width", -1, {"height 2", "Width 4"}},
      {{"width 1", "height 2", "width 4"}, "width", 4, {"height 2"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.lines.front());
    std::deque<std::string> lines = c.lines;
    readFrom("", 10);
    EXPECT_EQ(reader->matchLineInt(lines, c.key), c.value);
    EXPECT_EQ(lines, c.left);
    EXPECT_EQ(reader->getLineNumber(), 10 + static_cast<int>(c.lines.size() - c.left.size()));
  }
  // Each readFrom replaces the reader without logging, so only the last case's problems reach the
  // log, here the single multiple-match warning naming the winning line.
  EXPECT_EQ(log(), "matchLineInt(): Warning! 'width 4' matches multiple lines.\n");
}

// The value is everything after the key and one separator character, spaces kept. A key with
// nothing after it gives "", and the last "color" line wins while all three lines are removed.
TEST_F(SpriteFileReader, TextValuesAreTakenAsTheyStand) {
  std::deque<std::string> lines{"color  red ", "transparency", "color blue"};
  EXPECT_EQ(reader->matchLineStr(lines, "transparency"), "");
  EXPECT_EQ(reader->matchLineStr(lines, "color"), "blue");
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(log(), "matchLineStr(): Warning! 'color blue' matches multiple lines.\n");

  lines = {"color red ", "color x"};
  EXPECT_EQ(reader->matchLineStr(lines, "color"), "x");
  lines = {"color  red "};
  EXPECT_EQ(reader->matchLineStr(lines, "color"), " red ");
}

// A frame takes height rows joined into one string, then the "end" line. The line number moves by
// height + 1, from 9 to 12 and on to 15.
TEST_F(SpriteFileReader, FramesTakeTheirRowsAndTheEndLine) {
  std::deque<std::string> lines{"ab", "cd", "end", "ef", "gh", "end"};
  readFrom("", 9);
  Frame first = reader->readFrame(lines, 2, 2);
  EXPECT_EQ(first.getWidth(), 2);
  EXPECT_EQ(first.getHeight(), 2);
  EXPECT_EQ(first.getString(), "abcd");
  EXPECT_EQ(reader->getLineNumber(), 12);
  EXPECT_EQ(reader->readFrame(lines, 2, 2).getString(), "efgh");
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(reader->getLineNumber(), 15);
  EXPECT_EQ(log(), "");
}

TEST_F(SpriteFileReader, FrameErrorsNameTheFileLine) {
  struct Case {
    std::deque<std::string> lines;
    int width, height;
    const char *expected_log;
  };
  const Case cases[] = {
      {{}, 2, 2, "\tError! Line 10: No more frame data.\n"},
      {{"ab"}, 2, 2, "\tError! Line 11: No more frame data.\n"},
      {{"ab", "cd"}, 2, 2, "\tError! Line 12: No more frame data.\n"},
      {{"ab", "cde", "end"},
       2,
       2,
       "\tError! Line 11: Line length is 3 (frame width is 2).\n\tLine 11: 'cde'\n"},
      {{"ab", "cd", "ends"}, 2, 2, "\tError! Line 12: Expected 'end'.\n\tLine 12: 'ends'\n"},
      {{"ab", "end"},
       2,
       2147483647,
       "\tError! Line 11: Line length is 3 (frame width is 2).\n"
       "\tLine 11: 'end'\n"},
      {{"ab", "cd", "end"}, 2, -4, "\tError! Line 10: Expected 'end'.\n\tLine 10: 'ab'\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expected_log);
    std::size_t mark = log().size();
    std::deque<std::string> lines = c.lines;
    readFrom("", 9);
    Frame frame = reader->readFrame(lines, c.width, c.height);
    EXPECT_EQ(frame.getString(), "");
    EXPECT_EQ(frame.getWidth(), 0);
    EXPECT_EQ(log().substr(mark), c.expected_log);
  }
}

// With height 0 only the "end" line is consumed, so the line number moves by one and the frame is
// empty.
TEST_F(SpriteFileReader, FrameOfNoRowsIsEmpty) {
  std::deque<std::string> lines{"end"};
  readFrom("", 9);
  EXPECT_EQ(reader->readFrame(lines, 3, 0).getString(), "");
  EXPECT_EQ(reader->getLineNumber(), 10);
}

} // namespace
