/*
 * Tests the core utility functions. match parses a comma-separated list of key:value entries and
 * keeps the parsed list, so empty text looks up in the last list parsed; that state carries from
 * one test to the next. The remaining tests cover printable escaping, readLine's outcome codes,
 * number formatting and the time-of-day string. Two tests capture match's trace output through the
 * log manager, writing to a file named by the TARQUEL_LOG environment variable in a temporary
 * directory.
 */
#include "core/utility.h"
#include "core/LogManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// One lookup: the list text to parse, the key to find and the value match must return.
struct MatchCase {
  const char *list;
  const char *key;
  const char *expected;
};

// The cases fix the parsing rules. Whitespace is dropped everywhere, even inside a value ("My
// Game" gives "MyGame"). Empty entries are skipped. A value ends at the next colon ("a:1:9" gives
// "1"). The first of two equal keys wins. An entry without a colon has an empty value. Keys match
// case-sensitively. An absent key gives "".
TEST(Match, LooksKeysUpInTheParsedList) {
  const MatchCase cases[] = {
      {"a:1,b:2", "b", "2"},   {"a:1, b : 2", "b", "2"},
      {"a:1,,b:2", "a", "1"},  {"a:1,,b:2", "b", "2"},
      {",a:1,b:2,", "b", "2"}, {"a:1:9", "a", "1"},
      {"a,", "a", ""},         {"a:1,a:2", "a", "1"},
      {"a::1", "a", "1"},      {"x:1,:,y:2", "x", "1"},
      {"x:1,:,y:2", "y", ""},  {"a:1,b:2", "c", ""},
      {"Key:1", "key", ""},    {"title:My Game\t\r\n,", "title", "MyGame"},
  };
  for (const MatchCase &c : cases) {
    SCOPED_TRACE(std::string(c.list) + " / " + c.key);
    EXPECT_EQ(tq::match(c.list, c.key), c.expected);
  }
}

TEST(Match, EmptyTextBeforeAnyParseFindsNothing) {
  EXPECT_EQ(tq::match("", "a"), "");
}

// The empty text reuses "a:1,b:2" from the first call, so both of its keys remain findable.
TEST(Match, EmptyTextLooksUpInTheLastParsedList) {
  EXPECT_EQ(tq::match("a:1,b:2", "b"), "2");
  EXPECT_EQ(tq::match("", "a"), "1");
  EXPECT_EQ(tq::match("", "b"), "2");
}

// Parsing "c:3" discards the earlier list, so "a" is no longer found.
TEST(Match, NewTextReplacesTheParsedList) {
  tq::match("a:1,b:2", "");
  tq::match("c:3", "");
  EXPECT_EQ(tq::match("", "a"), "");
  EXPECT_EQ(tq::match("", "c"), "3");
}

// A list of many short entries costs a few times its own size, not thirty.
TEST(Match, ParsedListStaysNearTheSizeOfItsText) {
  // The heap count exists only in builds with the address sanitizer; without it there is nothing
  // to measure.
  if (!testing_support::heapIsCounted())
    GTEST_SKIP() << "needs the address sanitizer's heap count";
  std::string list;
  // One million four-character entries make about 4 MB of text, so the limit checked below is
  // about 12 MB.
  for (int i = 0; i < 1000000; i++)
    list += "a:b,";
  list += "c:d,";
  tq::match("", "");
  const std::size_t before = testing_support::heapInUse();
  // "c" is the last entry, so finding it shows the whole list was parsed.
  EXPECT_EQ(tq::match(list, "c"), "d");
  EXPECT_LT(testing_support::heapInUse() - before, 3 * list.size());
  // An early entry is still found in the kept list with empty text, after the heap was measured.
  EXPECT_EQ(tq::match("", "a"), "b");
}

// Control characters and DEL appear as escapes, bytes above DEL such as UTF-8 pass through, and
// text over 200 characters is cut to 200 followed by its full length. Exactly 200 characters stay
// whole.
TEST(Printable, ShowsInvisibleCharactersAndShortensLongText) {
  EXPECT_EQ(tq::printable("<HEADER>"), "<HEADER>");
  EXPECT_EQ(tq::printable("<HEADER>\r"), "<HEADER>\\r");
  EXPECT_EQ(tq::printable(std::string("a\tb\nc\0d\x7f\x1b", 9)), "a\\tb\\nc\\0d\\x7f\\x1b");
  EXPECT_EQ(tq::printable("h\xc3\xa9llo"), "h\xc3\xa9llo");
  EXPECT_EQ(tq::printable(std::string(300, 'x')), std::string(200, 'x') + "...(300 characters)");
  EXPECT_EQ(tq::printable(std::string(200, 'x')), std::string(200, 'x'));
}

// A carriage return stays in the line. A final line without a newline is LAST_LINE, and the call
// after it returns END. With a limit of 5, a five-character line is accepted. A six-character line
// gives TOO_LONG, after which the next read returns END rather than "next".
TEST(ReadLine, TellsLinesTheLastLineTheEndAndOverlongLinesApart) {
  std::istringstream text("one\r\n\ntwo");
  std::string line;
  EXPECT_EQ(tq::readLine(text, line), tq::LineRead::LINE);
  EXPECT_EQ(line, "one\r");
  EXPECT_EQ(tq::readLine(text, line), tq::LineRead::LINE);
  EXPECT_EQ(line, "");
  EXPECT_EQ(tq::readLine(text, line), tq::LineRead::LAST_LINE);
  EXPECT_EQ(line, "two");
  EXPECT_EQ(tq::readLine(text, line), tq::LineRead::END);

  std::istringstream long_line("12345\n");
  EXPECT_EQ(tq::readLine(long_line, line, 5), tq::LineRead::LINE);
  EXPECT_EQ(line, "12345");
  std::istringstream too_long("123456\nnext\n");
  EXPECT_EQ(tq::readLine(too_long, line, 5), tq::LineRead::TOO_LONG);
  EXPECT_EQ(tq::readLine(too_long, line, 5), tq::LineRead::END);
}

// Step counts and times are switched off so log lines are bare text. Only the second call, made at
// level 25, is traced; its item count of 2 comes from the list parsed by the first call.
TEST(Match, TracesAtLevel25WhenTheThresholdAllows) {
  TempDir dir;
  ScopedEnv log("TARQUEL_LOG", dir.file("tarquel.log"));
  tq::LogManager &log_manager = tq::LogManager::getInstance();
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.setLogStepCount(false);
  log_manager.setLogTimeString(false);
  tq::match("a:1,b:2", "");
  log_manager.setLogLevel(25);
  tq::match("", "b");
  log_manager.setLogLevel(0);
  log_manager.shutDown();
  EXPECT_EQ(testing_support::readFile(dir.file("tarquel.log")),
            "match(\"\", \"b\")\n"
            "match(): Looking for match 'b' among 2 items.\n");
}

// At level 28, "a : 1,,b" allocates one element per comma-separated piece, 3 in all, but only the
// two non-empty entries are parsed; "b" has an empty value.
TEST(Match, FineTraceShowsEachParsedEntry) {
  TempDir dir;
  ScopedEnv log("TARQUEL_LOG", dir.file("tarquel.log"));
  tq::LogManager &log_manager = tq::LogManager::getInstance();
  ASSERT_EQ(log_manager.startUp(), 0);
  log_manager.setLogStepCount(false);
  log_manager.setLogTimeString(false);
  log_manager.setLogLevel(28);
  tq::match("a : 1,,b", "");
  log_manager.setLogLevel(0);
  log_manager.shutDown();
  std::string text = testing_support::readFile(dir.file("tarquel.log"));
  EXPECT_NE(text.find("match(\"a : 1,,b\", \"\")\n"), std::string::npos);
  EXPECT_NE(text.find("match(): number of elements allocated is 3\n"), std::string::npos);
  EXPECT_NE(text.find("\titem number 1\n"), std::string::npos);
  EXPECT_NE(text.find("\tkey b\n\tval \n"), std::string::npos);
  EXPECT_NE(text.find("match(): parsed.\n\t0  a : 1\n\t1  b : \n"), std::string::npos);
}

// Floats print in their shortest form up to six significant digits; whole values print without a
// decimal point.
TEST(ToString, FormatsNumbersAndBooleans) {
  EXPECT_EQ(tq::toString(-12), "-12");
  EXPECT_EQ(tq::toString(0), "0");
  EXPECT_EQ(tq::toString(true), "true");
  EXPECT_EQ(tq::toString(false), "false");
  const std::pair<float, const char *> floats[] = {
      {0.1f, "0.1"},
      {100.0f, "100"},
      {0.5f, "0.5"},
      {10.0f, "10"},
      {0.25f, "0.25"},
      {-1.5f, "-1.5"},
      {1234567.0f, "1.23457e+06"},
  };
  for (const auto &[value, expected] : floats) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(tq::toString(value), expected);
  }
}

// The time reads HH:MM:SS; seconds may reach 60 to allow a leap second. Each call returns the same
// buffer, so a later call overwrites text read from an earlier one.
TEST(GetTimeString, IsTheTimeOfDayInOneSharedBuffer) {
  const char *first = tq::getTimeString();
  std::string text = first;
  ASSERT_EQ(text.size(), 8u) << text;
  for (int i : {0, 1, 3, 4, 6, 7})
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[i]))) << text;
  EXPECT_EQ(text[2], ':');
  EXPECT_EQ(text[5], ':');
  EXPECT_LT(std::stoi(text.substr(0, 2)), 24);
  EXPECT_LT(std::stoi(text.substr(3, 2)), 60);
  EXPECT_LT(std::stoi(text.substr(6, 2)), 61);
  EXPECT_EQ(tq::getTimeString(), first);
}

} // namespace
