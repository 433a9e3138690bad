/*
 * Supports tests that run the game as a separate process: a private Xvfb display, an Xlib
 * connection that finds a window by title and asks it to close, and a forked child with its own
 * directory, log, configuration and stderr. ProgramWindow::close acts on the window that the last
 * successful find stored. Screenshots come from ImageMagick's import as binary PPM and are
 * measured by colour with mass.
 */
#include "ProgramTestSupport.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testing_support {

void pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int run(const std::string &command) {
  return std::system(command.c_str());
}

PrivateXServer::PrivateXServer() : pid(startPrivateXvfb(display, false)) {}

// Stops the server with SIGTERM and reaps it.
PrivateXServer::~PrivateXServer() {
  if (pid > 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
}

ProgramWindow::ProgramWindow() : display(XOpenDisplay(nullptr)) {}

ProgramWindow::~ProgramWindow() {
  if (display)
    XCloseDisplay(display);
}

bool ProgramWindow::find(const std::string &title, int timeout_ms) {
  // Polls every 100 ms: a timeout of 250 searches at 0, 100 and 200 ms, three tries.
  for (int waited = 0; waited < timeout_ms; waited += 100) {
    window = search(DefaultRootWindow(display), title);
    if (window)
      return true;
    pause(100);
  }
  return false;
}

void ProgramWindow::close() {
  // Sends the WM_DELETE_WINDOW protocol message, the close request a window manager sends; XFlush
  // pushes it out because Xlib buffers requests.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

// Depth first from parent, returning the first window whose name equals title exactly, or 0.
unsigned long ProgramWindow::search(unsigned long parent, const std::string &title) {
  char *name = nullptr;
  if (XFetchName(display, parent, &name) && name) {
    bool found = title == name;
    XFree(name);
    if (found)
      return parent;
  }
  Window root_return, parent_return;
  Window *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root_return, &parent_return, &children, &count))
    return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; i++)
    found = search(children[i], title);
  if (children)
    XFree(children);
  return found;
}

std::string XSession::problem() const {
  if (server.display.empty())
    return "Xvfb did not start";
  return x.connected() ? "" : "no X display";
}

ChildProgram::ChildProgram(const std::string &program, const std::vector<std::string> &arguments,
                           const std::string &working_dir, const std::string &log_file,
                           const std::string &stderr_file, const std::string &config_file)
    : pid(fork()) {
  // The parent returns with the child's pid, or -1 if fork failed. Everything below runs only in
  // the child, which leaves with _exit(127) on failure so the parent's exit handlers do not run in
  // it.
  if (pid != 0)
    return;
  if (chdir(working_dir.c_str()) != 0)
    _exit(127);
  setenv("TARQUEL_LOG", log_file.c_str(), 1);
  if (!config_file.empty())
    setenv("TARQUEL_CONFIG", config_file.c_str(), 1);
  setenv("LD_PRELOAD", TQ_KEEP_LIBRARIES, 1);
  // The sanitizer runtime comes after the preloaded library, which is fine here. The leak check
  // at exit must not follow the thread-local storage of the graphics and audio drivers' threads,
  // which it cannot read safely once they are gone.
  std::string asan_options = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  // Appended after ':' so options already set are kept.
  asan_options += ":verify_asan_link_order=0:intercept_tls_get_addr=0";
  setenv("ASAN_OPTIONS", asan_options.c_str(), 1);
  if (!freopen(stderr_file.c_str(), "w", stderr))
    _exit(127);
  std::vector<char *> argv{const_cast<char *>(program.c_str())};
  for (const std::string &argument : arguments)
    argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

ChildProgram::~ChildProgram() {
  // waitForExit sets pid to 0, so only a child not yet reaped is killed here.
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

int ChildProgram::waitForExit(int timeout_ms) {
  for (int waited = 0; waited < timeout_ms; waited += 100) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = 0;
      // Gives the exit status, or -1 for a death by signal; -1 also means still running at the
      // timeout.
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pause(100);
  }
  return -1;
}

Picture screenshot(const TempDir &dir, const std::string &window_id) {
  std::string file = dir.file("shot.ppm");
  std::string command = "import -window " + window_id + " -depth 8 ppm:" + file + " 2>/dev/null";
  Picture picture;
  if (std::system(command.c_str()) != 0)
    return picture;
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int max_value = 0;
  in >> magic >> picture.width >> picture.height >> max_value;
  // Skips the single whitespace byte before the binary pixel data.
  in.get();
  if (magic != "P6" || max_value != 255)
    return Picture();
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  in.read(reinterpret_cast<char *>(picture.rgb.data()),
          static_cast<std::streamsize>(picture.rgb.size()));
  return picture;
}

ColourMass mass(const Picture &picture, unsigned char r, unsigned char g, unsigned char b, int left,
                int top, int right, int bottom) {
  ColourMass result;
  double sum_x = 0;
  double sum_y = 0;
  // A negative right or bottom means the picture's edge; matches at (2, 3) and (4, 5) give count 2
  // and mean (3, 4).
  for (int y = top; y < (bottom < 0 ? picture.height : bottom); y++) {
    for (int x = left; x < (right < 0 ? picture.width : right); x++) {
      if (picture.is(x, y, r, g, b)) {
        result.count++;
        sum_x += x;
        sum_y += y;
      }
    }
  }
  if (result.count) {
    result.mean_x = sum_x / result.count;
    result.mean_y = sum_y / result.count;
  }
  return result;
}

std::vector<std::string> errorLines(const std::string &log) {
  std::vector<std::string> found;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    // Only these two spellings match, so a line with just "ERROR" is not found.
    if (line.find("Error") != std::string::npos || line.find("error") != std::string::npos)
      found.push_back(line);
  }
  return found;
}

} // namespace testing_support
