#pragma once
// The text terminal's keyboard and mouse as an input source. Terminals send a key's press and
// its repeats but (unless they speak the kitty keyboard protocol) no release: a key counts as
// held from its press until its repeats stop, that is until no repeat came for twice the
// terminal's repeat interval, measured as the repeats arrive. The mouse comes in SGR reports.
// Borrows the terminal screen, which holds the terminal and knows where the view sits in it.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "input/InputSource.h"

namespace tq {

class TerminalScreen;

class TerminalInput : public InputSource {
public:
  // Microseconds on a clock that never jumps.
  using TimeSource = std::function<long long()>;

  TerminalInput();
  explicit TerminalInput(TimeSource time_source);

  void open(const TerminalScreen &screen);
  void close();
  bool isOpen() const { return p_screen != nullptr; }

  // Reads what the terminal sent since the last step and turns it into this step's events.
  void collect(std::vector<InputEvent> &events) override;
  // The same for bytes given here instead of read from the terminal.
  void collectBytes(const std::string &bytes, std::vector<InputEvent> &events);

  // How long a key stays held after its last press or repeat, in microseconds.
  long long getHoldTimeout() const;
  // Whether the terminal reports key releases itself (the kitty keyboard protocol).
  bool hasReleaseEvents() const { return releases_reported; }

private:
  enum class Arrival { PRESS, REPEAT, RELEASE };
  struct Hold {
    long long last_seen;
  };

  std::string readTerminal();
  // Decodes one sequence at the start of input; returns the bytes it took (0: incomplete).
  size_t decode(const std::string &input, size_t start, std::vector<InputEvent> &events);
  size_t decodeEscape(const std::string &input, size_t start, std::vector<InputEvent> &events);
  size_t decodeControlSequence(const std::string &input, size_t start,
                               std::vector<InputEvent> &events);
  void decodeMouse(const std::string &parameters, char final, std::vector<InputEvent> &events);
  void arrive(int key, Arrival arrival, std::vector<InputEvent> &events);
  void expireHolds(std::vector<InputEvent> &events);
  void collectHeldButtons(std::vector<InputEvent> &events) const;
  void collectHeldKeys(std::vector<InputEvent> &events) const;

  TimeSource time_source;
  const TerminalScreen *p_screen = nullptr;
  long long now = 0;
  std::string pending;
  bool close_requested = false;
  bool releases_reported = false;
  std::map<int, Hold> holds;
  // The last gaps between a key's repeats, as the steps saw them, and the time between steps;
  // in microseconds.
  std::array<long long, 8> repeat_gaps;
  size_t next_gap = 0;
  long long step_period;
  long long last_collect = -1;
  bool buttons_down[3] = {false, false, false};
  float pointer_x = 0;
  float pointer_y = 0;
};

} // namespace tq
