/*
 * Checks the sprite-file readers on small in-memory inputs: one line from a stream, a section
 * between tags, key-value lookups in a list of lines, and fixed-size frames. The readers move a
 * line counter kept through setLineNumber and getLineNumber, so each test sets it first and then
 * checks how far it moved. The list readers remove the lines they use from the deque they are
 * given. Errors and warnings go through the log manager, whose output file is read back so the
 * exact messages can be compared.
 */
#include "graphics/spriteFile.h"

#include <deque>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/LogManager.h"
#include "TestSupport.h"

using namespace tq;

namespace {

// The reader's log lines, bare, in a scratch file.
class SpriteFileReader : public ::testing::Test {
protected:
  // Flushing on each write lets log() see every message as soon as the call under test returns,
  // and with the time and step prefixes off the expected text holds only the message itself.
  void SetUp() override {
    LogManager &log_manager = LogManager::getInstance();
    log_manager.setLogTimeString(false);
    log_manager.setLogStepCount(false);
    log_manager.setFlush(true);
    log_manager.setLogLevel(1);
    ASSERT_EQ(log_manager.startUp(), 0);
    // The line counter outlives a test, so it is reset before each test starts.
    setLineNumber(0);
  }
  void TearDown() override { LogManager::getInstance().shutDown(); }
  std::string log() const { return testing_support::readFile(dir.file("tarquel.log")); }

  testing_support::TempDir dir;
  // Declared after dir because members are built in declaration order, so the directory exists
  // when its file path is put in TARQUEL_LOG.
  testing_support::ScopedEnv log_file{"TARQUEL_LOG", dir.file("tarquel.log")};
};

TEST_F(SpriteFileReader, LinesLoseTheirLineFeedAndOneCarriageReturn) {
  std::istringstream stream("plain\nwindows\r\ntwo returns\r\r\nlast");
  EXPECT_EQ(getLine(stream), "plain");
  EXPECT_EQ(getLine(stream), "windows");
  // Only one carriage return is stripped, so "\r\r\n" leaves a single '\r' behind.
  EXPECT_EQ(getLine(stream), "two returns\r");
  // The three complete lines log nothing; only the cut-off last line should produce an error.
  EXPECT_EQ(log(), "");
  // A line that the end of the file cuts off is an error.
  EXPECT_EQ(getLine(stream), "");
  EXPECT_EQ(log(), "getLine(): Error! Unexpected end of file.\n");
}

TEST_F(SpriteFileReader, SectionsAreReadBetweenTheirTagsCountingOnlyTheTags) {
  std::istringstream stream("<BODY>\nab\ncd\n</BODY>\n<FOOTER>\n</FOOTER>\n");
  EXPECT_EQ(readData(stream, "BODY"), (std::deque<std::string>{"ab", "cd"}));
  // The counter moves by the two tag lines only: the section spans four lines, yet the counter
  // goes from 0 to 2, and after the empty FOOTER it is 4.
  EXPECT_EQ(getLineNumber(), 2);
  EXPECT_TRUE(readData(stream, "FOOTER").empty());
  EXPECT_EQ(getLineNumber(), 4);
  EXPECT_EQ(log(), "");
}

TEST_F(SpriteFileReader, SectionErrorsNameTheLineOrTheMissingTag) {
  struct Case {
    const char *text;
    const char *expected_log;
  };
  // The third case shows that a blank line inside a section stops the read, so the closing tag is
  // reported as never found.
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
    // The log keeps growing across cases, so only the text written after this mark is compared.
    std::size_t mark = log().size();
    setLineNumber(0);
    std::istringstream stream(c.text);
    EXPECT_TRUE(readData(stream, "BODY").empty());
    EXPECT_EQ(log().substr(mark), c.expected_log);
  }
}

TEST_F(SpriteFileReader, KeyValuesComeAfterOneSeparatorAndTheLastMatchWins) {
  struct Case {
    std::deque<std::string> lines;
    const char *key;
    int value;
    std::deque<std::string> left;
  };
  // The key is matched as a prefix and one character after it is skipped, so "widthx 5" still
  // gives 5. A missing or non-numeric value gives 0, a value out of int range is clamped to
  // INT_MAX or INT_MIN, and no match gives -1 with the lines left alone. Matching is
  // case-sensitive, so "Width" does not match.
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
    setLineNumber(10);
    EXPECT_EQ(matchLineInt(lines, c.key), c.value);
    EXPECT_EQ(lines, c.left);
    // The counter moves by one for each line removed: in the last case three lines become one, so
    // 10 becomes 12.
    EXPECT_EQ(getLineNumber(), 10 + static_cast<int>(c.lines.size() - c.left.size()));
  }
  // Only the case with two "width" lines logs anything, and the warning names the last match,
  // which is the one whose value is returned.
  EXPECT_EQ(log(), "matchLineInt(): Warning! 'width 4' matches multiple lines.\n");
}

TEST_F(SpriteFileReader, TextValuesAreTakenAsTheyStand) {
  std::deque<std::string> lines{"color  red ", "transparency", "color blue"};
  // A key with nothing after it gives an empty string, and its line is still removed.
  EXPECT_EQ(matchLineStr(lines, "transparency"), "");
  EXPECT_EQ(matchLineStr(lines, "color"), "blue");
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(log(), "matchLineStr(): Warning! 'color blue' matches multiple lines.\n");

  lines = {"color red ", "color x"};
  EXPECT_EQ(matchLineStr(lines, "color"), "x");
  lines = {"color  red "};
  // One separator character is dropped and the rest is kept exactly, spaces included: "color  red
  // " gives " red ".
  EXPECT_EQ(matchLineStr(lines, "color"), " red ");
}

TEST_F(SpriteFileReader, FramesTakeTheirRowsAndTheEndLine) {
  std::deque<std::string> lines{"ab", "cd", "end", "ef", "gh", "end"};
  setLineNumber(9);
  // A frame takes height rows of exactly width characters plus one "end" line, and its string is
  // the rows joined together.
  Frame first = readFrame(lines, 2, 2);
  EXPECT_EQ(first.getWidth(), 2);
  EXPECT_EQ(first.getHeight(), 2);
  EXPECT_EQ(first.getString(), "abcd");
  // Two rows and the end line move the counter by three: 9 becomes 12, and the second frame brings
  // it to 15.
  EXPECT_EQ(getLineNumber(), 12);
  EXPECT_EQ(readFrame(lines, 2, 2).getString(), "efgh");
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(getLineNumber(), 15);
  EXPECT_EQ(log(), "");
}

TEST_F(SpriteFileReader, FrameErrorsNameTheFileLine) {
  struct Case {
    std::deque<std::string> lines;
    int width, height;
    const char *expected_log;
  };
  // Line numbers in the messages are the counter plus the row being read, starting at 10 from 9. A
  // huge height reads "end" as a row and fails on its length. A negative height reads no rows, so
  // "ab" is checked as the end line.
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
    setLineNumber(9);
    Frame frame = readFrame(lines, c.width, c.height);
    // Every failure returns an empty frame of width 0.
    EXPECT_EQ(frame.getString(), "");
    EXPECT_EQ(frame.getWidth(), 0);
    EXPECT_EQ(log().substr(mark), c.expected_log);
  }
}

TEST_F(SpriteFileReader, FrameOfNoRowsIsEmpty) {
  std::deque<std::string> lines{"end"};
  setLineNumber(9);
  EXPECT_EQ(readFrame(lines, 3, 0).getString(), "");
  // A height of 0 reads only the end line, so the counter moves by one.
  EXPECT_EQ(getLineNumber(), 10);
}

} // namespace
