#pragma once
// Helpers for tests that run a real program in a real window: a private X server, the program
// as a child process, its window found by title, and screenshots.
#include <string>
#include <sys/types.h>
#include <vector>

#include "TestSupport.h"

#include <utility>

// Xlib's own declaration; its header stays out of here, since its macros break gtest's.
typedef struct _XDisplay Display;

namespace testing_support {

void pause(int milliseconds);
int run(const std::string &command);

// An X server of the test's own, so that no other test's windows take the keyboard focus.
// `display` is empty if it did not start.
class PrivateXServer {
public:
  PrivateXServer();
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer &) = delete;
  PrivateXServer &operator=(const PrivateXServer &) = delete;

  std::string display;

private:
  pid_t pid = -1;
};

// A program's window on the X server of $DISPLAY, found by its title.
class ProgramWindow {
public:
  ProgramWindow();
  ~ProgramWindow();
  ProgramWindow(const ProgramWindow &) = delete;
  ProgramWindow &operator=(const ProgramWindow &) = delete;

  bool connected() const { return display != nullptr; }
  bool find(const std::string &title, int timeout_ms);
  std::string id() const { return std::to_string(window); }
  // Asks the window to close, as a window manager does when its close button is clicked.
  void close();

private:
  unsigned long search(unsigned long parent, const std::string &title);

  Display *display;
  unsigned long window = 0;
};

// A private X server, set as the display for the test and the programs it starts, and a
// connection to it in which to find a program's window.
struct XSession {
  PrivateXServer server;
  ScopedEnv display{"DISPLAY", server.display};
  ProgramWindow x;

  // Why the session cannot be used, or empty when it can.
  std::string problem() const;
};

// A program run as a child process in a working folder with its log in `log_file` and its
// standard error in `stderr_file`, reading its own configuration file unless `config_file` names
// another; killed if the test leaves before it has ended.
class ChildProgram {
public:
  ChildProgram(const std::string &program, const std::vector<std::string> &arguments,
               const std::string &working_dir, const std::string &log_file,
               const std::string &stderr_file, const std::string &config_file = "");
  ~ChildProgram();
  ChildProgram(const ChildProgram &) = delete;
  ChildProgram &operator=(const ChildProgram &) = delete;

  bool started() const { return pid > 0; }
  // Waits for the program to end; its exit status, or -1 if it did not end in time or was
  // killed by a signal.
  int waitForExit(int timeout_ms);

private:
  pid_t pid;
};

// A screenshot as 8-bit RGB pixels: of the whole screen, or of one window given its id.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  bool is(int x, int y, unsigned char r, unsigned char g, unsigned char b) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return rgb[i] == r && rgb[i + 1] == g && rgb[i + 2] == b;
  }
};

Picture screenshot(const TempDir &dir, const std::string &window_id = "root");

// Takes screenshots until `done` holds for one; that one, or the last taken after `timeout_ms`.
template <typename Condition>
Picture screenshotWhen(const TempDir &dir, const std::string &window_id, int timeout_ms,
                       Condition done) {
  Picture picture = screenshot(dir, window_id);
  for (int waited = 0; waited < timeout_ms && !done(picture); waited += 200) {
    pause(200);
    picture = screenshot(dir, window_id);
  }
  return picture;
}

// Pixels of exactly one colour, and their mean column and row.
struct ColourMass {
  long count = 0;
  double mean_x = 0;
  double mean_y = 0;
};

// Within the columns [left, right) and the rows [top, bottom) of the picture, or all of it.
ColourMass mass(const Picture &picture, unsigned char r, unsigned char g, unsigned char b,
                int left = 0, int top = 0, int right = -1, int bottom = -1);

// The log's lines that mention an error.
std::vector<std::string> errorLines(const std::string &log);

} // namespace testing_support
