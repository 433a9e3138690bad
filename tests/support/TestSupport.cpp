/*
 * Starts a private Xvfb and hands back its display. Also gives tests scratch folders, whole-file
 * reads and writes, scoped environment variables, a per-thread CPU clock and the scene-graph
 * configuration entry. Xvfb reports that it is ready by writing its display number into a pipe the
 * parent reads.
 */
#include "TestSupport.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace testing_support {

pid_t startPrivateXvfb(std::string &display, bool end_with_last_client) {
  display.clear();
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0)
    return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    std::string fd = std::to_string(pipe_fds[1]);
    std::vector<const char *> args = {"Xvfb", "-displayfd",   fd.c_str(),  "-screen",
                                      "0",    "1280x1024x24", "-nolisten", "tcp"};
    if (end_with_last_client)
      args.push_back("-terminate");
    args.push_back(nullptr);
    execvp("Xvfb", const_cast<char *const *>(args.data()));
    _exit(127);
  }
  // The parent drops its write end so that, if the child dies before writing, the read below sees
  // end of file instead of waiting forever.
  close(pipe_fds[1]);
  // The server writes its display number and a newline once it is ready.
  std::string number;
  char c;
  // A failed fork leaves pid at -1 and skips the read, which leaves the number empty.
  while (pid > 0 && read(pipe_fds[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(pipe_fds[0]);
  // Without a number, the server is stopped and reaped if it started, and display stays empty.
  if (number.empty()) {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    return -1;
  }
  display = ":" + number;
  return pid;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarquel-test-XXXXXX").string();
  char *made = mkdtemp(pattern.data());
  // If mkdtemp fails, the path keeps its XXXXXX pattern.
  dir = made ? made : pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(dir, ignored);
}

long long threadMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  // For example, 2 s and 500000 ns give 2000500.
  return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::string &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

ScopedEnv::ScopedEnv(const std::string &name, const std::string &value) : name(name) {
  const char *old = std::getenv(name.c_str());
  // Whether the variable existed is kept apart from its value, so a variable that was unset is
  // unset again rather than restored as empty.
  had_value = old != nullptr;
  if (had_value)
    old_value = old;
  setenv(name.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (had_value)
    setenv(name.c_str(), old_value.c_str(), 1);
  else
    unsetenv(name.c_str());
}

std::string sceneGraphEntry() {
  const char *kind = std::getenv("TQ_TEST_SCENE_GRAPH");
  return kind ? "scene_graph:" + std::string(kind) + ",\n" : "";
}

} // namespace testing_support

// Graphics drivers are unloaded when a window's display connection closes, before the leak check
// at exit; what they still hold then looks like leaks of an unknown library. Test processes keep
// every library loaded instead.
extern "C" int dlclose(void *) {
  return 0;
}
