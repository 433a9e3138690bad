#include "core/utility.h"
#include "core/LogManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cctype>

using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

struct MatchCase {
  const char *list;
  const char *key;
  const char *expected;
};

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

TEST(Match, EmptyTextLooksUpInTheLastParsedList) {
  EXPECT_EQ(tq::match("a:1,b:2", "b"), "2");
  EXPECT_EQ(tq::match("", "a"), "1");
  EXPECT_EQ(tq::match("", "b"), "2");
}

TEST(Match, NewTextReplacesTheParsedList) {
  tq::match("a:1,b:2", "");
  tq::match("c:3", "");
  EXPECT_EQ(tq::match("", "a"), "");
  EXPECT_EQ(tq::match("", "c"), "3");
}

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
