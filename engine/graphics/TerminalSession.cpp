#include "graphics/TerminalSession.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace tq {

namespace {

// Alternate screen, hidden cursor, every mouse motion in SGR form, and the kitty keyboard
// protocol's flags for unambiguous keys, press/repeat/release events and all keys as sequences
// (terminals without it ignore the request), followed by the question whether it is in force.
const char BEGIN_SEQUENCE[] = "\x1b[?1049h\x1b[?25l\x1b[?1003h\x1b[?1006h\x1b[>11u\x1b[?u";
const char END_SEQUENCE[] = "\x1b[<u\x1b[?1006l\x1b[?1003l\x1b[0m\x1b[?25h\x1b[?1049l";

const int CLOSE_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
const int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP};

// What the signal handlers need, kept where they can reach it without allocating.
int held_descriptor = -1;
termios saved_modes;
int saved_output = -1;
int saved_error = -1;
volatile sig_atomic_t close_signal = 0;
volatile sig_atomic_t resized = 0;
struct sigaction previous_actions[NSIG];

void writeAll(int descriptor, const char *bytes, size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(descriptor, bytes, length);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

void writeText(int descriptor, const char *text) {
  writeAll(descriptor, text, std::strlen(text));
}

// Async-signal-safe: only write, tcsetattr and dup2.
void restoreTerminal() {
  if (held_descriptor < 0)
    return;
  writeAll(held_descriptor, END_SEQUENCE, sizeof END_SEQUENCE - 1);
  tcsetattr(held_descriptor, TCSAFLUSH, &saved_modes);
  if (saved_output >= 0)
    dup2(saved_output, STDOUT_FILENO);
  if (saved_error >= 0)
    dup2(saved_error, STDERR_FILENO);
}

const char *signalName(int signal_number) {
  switch (signal_number) {
  case SIGSEGV:
    return "SIGSEGV, a bad memory access";
  case SIGBUS:
    return "SIGBUS, a bad memory access";
  case SIGFPE:
    return "SIGFPE, an arithmetic fault";
  case SIGILL:
    return "SIGILL, an illegal instruction";
  case SIGABRT:
    return "SIGABRT, an abort";
  case SIGQUIT:
    return "SIGQUIT";
  case SIGTRAP:
    return "SIGTRAP";
  case SIGTERM:
    return "SIGTERM";
  case SIGINT:
    return "SIGINT";
  default:
    return "a signal";
  }
}

void sayStopped(int signal_number) {
  writeText(STDERR_FILENO, "Tarquel: the game stopped on ");
  writeText(STDERR_FILENO, signalName(signal_number));
  writeText(STDERR_FILENO, "; the terminal is restored.\n");
}

// The crash is passed on to whoever handled the signal before (the default action, or a
// sanitizer's report) once the terminal is back.
void onCrash(int signal_number) {
  restoreTerminal();
  held_descriptor = -1;
  sayStopped(signal_number);
  sigaction(signal_number, &previous_actions[signal_number], nullptr);
  raise(signal_number);
}

// The first request ends the game at the next step; a second one, when the game did not end,
// ends the process.
void onClose(int signal_number) {
  if (close_signal == 0) {
    close_signal = signal_number;
    return;
  }
  restoreTerminal();
  held_descriptor = -1;
  sayStopped(signal_number);
  _exit(128 + signal_number);
}

void onResize(int) {
  resized = 1;
}

void handle(int signal_number, void (*handler)(int)) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, &previous_actions[signal_number]);
}

void unhandle(int signal_number) {
  sigaction(signal_number, &previous_actions[signal_number], nullptr);
}

// Output meant for the terminal that shares it with the game goes nowhere while the game draws.
int silence(int descriptor) {
  if (!isatty(descriptor))
    return -1;
  const int saved = fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
  const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && nowhere >= 0)
    dup2(nowhere, descriptor);
  if (nowhere >= 0)
    ::close(nowhere);
  return saved;
}

void unsilence(int &saved, int descriptor) {
  if (saved < 0)
    return;
  dup2(saved, descriptor);
  ::close(saved);
  saved = -1;
}

} // namespace

TerminalSession::~TerminalSession() {
  end();
}

int TerminalSession::openDevice(const std::string &path, std::string &problem) {
  end();
  descriptor = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    problem = "there is no terminal to draw in (" + path + ": " + std::strerror(errno) + ")";
    return -1;
  }
  if (!isatty(descriptor) || tcgetattr(descriptor, &saved_modes) != 0) {
    problem = path + " is not a terminal";
    ::close(descriptor);
    descriptor = -1;
    return -1;
  }
  bytes_written = 0;
  return 0;
}

void TerminalSession::begin() {
  if (descriptor < 0 || begun)
    return;
  termios raw = saved_modes;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | BRKINT | INPCK | ISTRIP);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  // Ctrl-C still interrupts (and ends the game); Ctrl-Z is a key, for a game cannot be
  // suspended in the middle of a frame and come back drawn right.
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(descriptor, TCSAFLUSH, &raw);

  close_signal = 0;
  resized = 0;
  held_descriptor = descriptor;
  for (int signal_number : CLOSE_SIGNALS)
    handle(signal_number, onClose);
  for (int signal_number : CRASH_SIGNALS)
    handle(signal_number, onCrash);
  handle(SIGWINCH, onResize);
  saved_output = silence(STDOUT_FILENO);
  saved_error = silence(STDERR_FILENO);
  begun = true;
  write(BEGIN_SEQUENCE);
}

void TerminalSession::end() {
  if (descriptor < 0)
    return;
  if (begun) {
    restoreTerminal();
    held_descriptor = -1;
    unsilence(saved_output, STDOUT_FILENO);
    unsilence(saved_error, STDERR_FILENO);
    for (int signal_number : CLOSE_SIGNALS)
      unhandle(signal_number);
    for (int signal_number : CRASH_SIGNALS)
      unhandle(signal_number);
    unhandle(SIGWINCH);
    begun = false;
    // Killed politely, the game still says why it ended; Ctrl-C and a closed terminal need no word.
    if (close_signal == SIGTERM || close_signal == -SIGTERM)
      sayStopped(SIGTERM);
  }
  ::close(descriptor);
  descriptor = -1;
}

bool TerminalSession::readSize(int &columns, int &rows) const {
  winsize size;
  if (descriptor < 0 || ioctl(descriptor, TIOCGWINSZ, &size) != 0)
    return false;
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

int TerminalSession::write(const std::string &bytes) {
  if (descriptor < 0)
    return -1;
  const char *next = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(descriptor, next, left);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return -1;
    next += written;
    left -= static_cast<size_t>(written);
    bytes_written += written;
  }
  return 0;
}

int TerminalSession::takeCloseSignal() {
  const int signal_number = close_signal;
  if (signal_number != 0)
    close_signal = -signal_number;
  return signal_number > 0 ? signal_number : 0;
}

bool TerminalSession::takeResize() {
  const bool was_resized = resized != 0;
  resized = 0;
  return was_resized;
}

} // namespace tq
