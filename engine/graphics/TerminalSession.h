#pragma once
// The text terminal held for drawing and input: opened once, switched to raw input on the
// alternate screen with the cursor hidden and the mouse reported, and always given back as it
// was: on close, at exit, and from the signal handlers when the game crashes or is killed.
// Standard output and error are kept off the terminal while it is held.
#include <string>

namespace tq {

class TerminalSession {
public:
  TerminalSession() = default;
  ~TerminalSession();
  TerminalSession(const TerminalSession &) = delete;
  TerminalSession &operator=(const TerminalSession &) = delete;

  // Opens the terminal device (the controlling terminal by default) without changing it.
  // -1 when it cannot be opened; problem then says why.
  int openDevice(const std::string &path, std::string &problem);
  // Takes the terminal over: raw input, alternate screen, no cursor, mouse and key-release
  // reporting, and the signal handlers that give it back.
  void begin();
  // Gives the terminal back as it was and closes the device; nothing when not open.
  void end();
  bool isOpen() const { return descriptor >= 0; }
  int getDescriptor() const { return descriptor; }

  // The terminal's size in cells; false when it cannot be asked.
  bool readSize(int &columns, int &rows) const;
  // Writes all of the bytes; counts them. -1 when the terminal is gone.
  int write(const std::string &bytes);
  long long getBytesWritten() const { return bytes_written; }

  // The signal that asked the game to end (Ctrl-C, a closed terminal, SIGTERM) since the last
  // call, or 0.
  static int takeCloseSignal();
  // Whether the terminal changed size since the last call.
  static bool takeResize();

private:
  int descriptor = -1;
  bool begun = false;
  long long bytes_written = 0;
};

} // namespace tq
