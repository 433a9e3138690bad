#pragma once
// A fixture whose engine logs into a folder of the test's own: TARQUEL_LOG points at
// tarquel.log in it for the test's life, and the test reads back what was written, whole or
// from a mark on.
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace testing_support {

inline std::vector<std::string> splitLines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);
  return lines;
}

class LoggedTest : public ::testing::Test {
protected:
  // What the log holds after the last markLog(), or all of it (also once the log was started
  // anew, shorter than the mark).
  std::string logText() const {
    std::string text = readFile(logPath());
    return text.size() < mark ? text : text.substr(mark);
  }
  std::vector<std::string> logLines() const { return splitLines(logText()); }
  bool logHas(const std::string &piece) const { return logText().find(piece) != std::string::npos; }
  // Later reads start after what the log holds now.
  void markLog() { mark = readFile(logPath()).size(); }
  std::string logPath() const { return dir.file("tarquel.log"); }

  TempDir dir;

private:
  ScopedEnv log_env{"TARQUEL_LOG", dir.file("tarquel.log")};
  std::size_t mark = 0;
};

} // namespace testing_support
