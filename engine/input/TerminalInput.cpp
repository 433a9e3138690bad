#include "input/TerminalInput.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

#include <SFML/Window/Keyboard.hpp>

#include "core/platform.h"
#include "graphics/TerminalScreen.h"
#include "graphics/TerminalSession.h"
#include "input/WindowInput.h"

namespace tq {

namespace {

const char ESC = '\x1b';
const char CTRL_C = '\x03';
const long long MILLISECOND = 1000;
// X's own repeat interval (25 repeats a second) and the default step until they are measured.
const long long DEFAULT_REPEAT_GAP = 40 * MILLISECOND;
const long long DEFAULT_STEP_PERIOD = 33 * MILLISECOND;
// Gaps outside this range are not repeats: several in one read, or the delay before repeating.
const long long SHORTEST_REPEAT = 5 * MILLISECOND;
const long long LONGEST_REPEAT = 150 * MILLISECOND;
// A key is never let go sooner than this after its last press or repeat.
const long long SHORTEST_HOLD = 50 * MILLISECOND;

// The kitty keyboard protocol's codes for keys without a character of their own.
const int KITTY_LEFT_SHIFT = 57441;
const int KITTY_LEFT_CONTROL = 57442;
const int KITTY_RIGHT_SHIFT = 57447;
const int KITTY_RIGHT_CONTROL = 57448;
const int KITTY_KEYPAD_MULTIPLY = 57411;
const int KITTY_KEYPAD_SUBTRACT = 57413;
const int KITTY_KEYPAD_ADD = 57414;

struct CharacterKey {
  int character;
  Keyboard::Key key;
};

const CharacterKey CHARACTER_KEYS[] = {
    {' ', Keyboard::SPACE},     {'\r', Keyboard::ENTER},     {'\n', Keyboard::ENTER},
    {'\t', Keyboard::TAB},      {27, Keyboard::ESCAPE},      {127, Keyboard::BACKSPACE},
    {8, Keyboard::BACKSPACE},   {'-', Keyboard::MINUS},      {'+', Keyboard::PLUS},
    {'`', Keyboard::TILDE},     {'~', Keyboard::TILDE},      {'.', Keyboard::PERIOD},
    {',', Keyboard::COMMA},     {'/', Keyboard::SLASH},      {'=', Keyboard::EQUAL},
    {'\\', Keyboard::BACKSLASH}, {'*', Keyboard::MULTIPLY},  {'\'', Keyboard::QUOTE},
    {';', Keyboard::SEMICOLON}, {'0', Keyboard::NUM0},
    {KITTY_LEFT_SHIFT, Keyboard::LEFT_SHIFT},
    {KITTY_LEFT_CONTROL, Keyboard::LEFT_CONTROL},
    {KITTY_RIGHT_SHIFT, Keyboard::RIGHT_SHIFT},
    {KITTY_RIGHT_CONTROL, Keyboard::RIGHT_CONTROL},
    {KITTY_KEYPAD_MULTIPLY, Keyboard::MULTIPLY},
    {KITTY_KEYPAD_SUBTRACT, Keyboard::MINUS},
    {KITTY_KEYPAD_ADD, Keyboard::PLUS},
};

// Keys the engine does not name get the value the window gives them.
const std::pair<int, sf::Keyboard::Key> UNNAMED_CHARACTER_KEYS[] = {
    {'[', sf::Keyboard::LBracket}, {']', sf::Keyboard::RBracket}};

int keyForCharacter(int character) {
  for (const CharacterKey &pair : CHARACTER_KEYS)
    if (pair.character == character)
      return pair.key;
  for (const auto &[unnamed, sfml_key] : UNNAMED_CHARACTER_KEYS)
    if (unnamed == character)
      return WindowInput::engineKey(sfml_key);
  if (character >= 'a' && character <= 'z')
    return Keyboard::A + (character - 'a');
  if (character >= 'A' && character <= 'Z')
    return Keyboard::A + (character - 'A');
  if (character >= '1' && character <= '9')
    return Keyboard::NUM1 + (character - '1');
  // Ctrl with a letter sends the letter's place in the alphabet.
  if (character >= 1 && character <= 26)
    return Keyboard::A + (character - 1);
  return Keyboard::UNDEFINED_KEY;
}

// The final letter of a cursor-key sequence: arrows, Home and End, and F1 to F4.
int keyForFinal(char final) {
  switch (final) {
  case 'A':
    return Keyboard::UP_ARROW;
  case 'B':
    return Keyboard::DOWN_ARROW;
  case 'C':
    return Keyboard::RIGHT_ARROW;
  case 'D':
    return Keyboard::LEFT_ARROW;
  case 'H':
    return WindowInput::engineKey(sf::Keyboard::Home);
  case 'F':
    return WindowInput::engineKey(sf::Keyboard::End);
  case 'P':
    return Keyboard::F1;
  case 'Q':
    return Keyboard::F2;
  case 'R':
    return Keyboard::F3;
  case 'S':
    return Keyboard::F4;
  default:
    return Keyboard::UNDEFINED_KEY;
  }
}

// The number of a "CSI number ~" sequence: editing keys and function keys.
int keyForTilde(int number) {
  switch (number) {
  case 1:
  case 7:
    return WindowInput::engineKey(sf::Keyboard::Home);
  case 2:
    return WindowInput::engineKey(sf::Keyboard::Insert);
  case 3:
    return WindowInput::engineKey(sf::Keyboard::Delete);
  case 4:
  case 8:
    return WindowInput::engineKey(sf::Keyboard::End);
  case 5:
    return WindowInput::engineKey(sf::Keyboard::PageUp);
  case 6:
    return WindowInput::engineKey(sf::Keyboard::PageDown);
  case 11:
  case 12:
  case 13:
  case 14:
  case 15:
    return Keyboard::F1 + (number - 11);
  case 17:
  case 18:
  case 19:
  case 20:
  case 21:
    return Keyboard::F6 + (number - 17);
  case 23:
    return Keyboard::F11;
  case 24:
    return Keyboard::F12;
  default:
    return Keyboard::UNDEFINED_KEY;
  }
}

// The numbers of a parameter list such as "1;5:3": fields split at ';', sub-fields at ':'.
// Absent numbers read as 0.
std::vector<std::vector<int>> parseParameters(const std::string &parameters) {
  std::vector<std::vector<int>> fields(1, std::vector<int>(1, 0));
  for (char c : parameters) {
    if (c == ';')
      fields.emplace_back(1, 0);
    else if (c == ':')
      fields.back().push_back(0);
    else if (c >= '0' && c <= '9')
      fields.back().back() = std::min(fields.back().back() * 10 + (c - '0'), 1 << 24);
  }
  return fields;
}

int field(const std::vector<std::vector<int>> &fields, size_t index, size_t sub_index) {
  if (index >= fields.size() || sub_index >= fields[index].size())
    return 0;
  return fields[index][sub_index];
}

bool isControlSequenceFinal(char c) {
  return c >= 0x40 && c <= 0x7e;
}

} // namespace

TerminalInput::TerminalInput() : TerminalInput(clockMicroseconds) {}

TerminalInput::TerminalInput(TimeSource new_time_source)
    : time_source(std::move(new_time_source)), step_period(DEFAULT_STEP_PERIOD) {
  repeat_gaps.fill(DEFAULT_REPEAT_GAP);
}

void TerminalInput::open(const TerminalScreen &screen) {
  close();
  p_screen = &screen;
}

void TerminalInput::close() {
  p_screen = nullptr;
  pending.clear();
  holds.clear();
  std::fill(std::begin(buttons_down), std::end(buttons_down), false);
  close_requested = false;
}

// Repeats are seen only when a step reads them, so a gap can look up to a step longer than the
// terminal made it; the longest recent gap covers that, and half a step more covers jitter.
long long TerminalInput::getHoldTimeout() const {
  const long long longest_gap = *std::max_element(repeat_gaps.begin(), repeat_gaps.end());
  return std::max(longest_gap + step_period / 2, SHORTEST_HOLD);
}

void TerminalInput::collect(std::vector<InputEvent> &events) {
  const std::string bytes = readTerminal();
  collectBytes(bytes, events);
}

std::string TerminalInput::readTerminal() {
  std::string bytes;
  if (!p_screen || p_screen->getInputDescriptor() < 0)
    return bytes;
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(p_screen->getInputDescriptor(), chunk, sizeof chunk);
    if (got > 0) {
      bytes.append(chunk, static_cast<size_t>(got));
      continue;
    }
    // A terminal that went away reads as an error: the game ends as if its window closed.
    if (got < 0 && errno == EIO)
      close_requested = true;
    if (got < 0 && errno == EINTR)
      continue;
    return bytes;
  }
}

void TerminalInput::collectBytes(const std::string &bytes, std::vector<InputEvent> &events) {
  now = time_source();
  if (last_collect >= 0 && now > last_collect)
    step_period = now - last_collect;
  last_collect = now;
  if (TerminalSession::takeCloseSignal() != 0)
    close_requested = true;
  const std::string input = pending + bytes;
  pending.clear();
  size_t start = 0;
  while (start < input.size() && !close_requested) {
    const size_t taken = decode(input, start, events);
    if (taken == 0) {
      // A sequence cut off at the end of a read is finished by the next one.
      pending = input.substr(start);
      break;
    }
    start += taken;
  }
  if (close_requested) {
    events.push_back(InputEvent::close());
    return;
  }
  expireHolds(events);
  collectHeldButtons(events);
  collectHeldKeys(events);
}

size_t TerminalInput::decode(const std::string &input, size_t start,
                             std::vector<InputEvent> &events) {
  const unsigned char c = static_cast<unsigned char>(input[start]);
  if (c == ESC)
    return decodeEscape(input, start, events);
  if (c == CTRL_C) {
    close_requested = true;
    return 1;
  }
  // The rest of a character beyond ASCII names no key.
  if (c >= 0x80)
    return 1;
  const int key = keyForCharacter(c);
  if (key != Keyboard::UNDEFINED_KEY)
    arrive(key, Arrival::PRESS, events);
  return 1;
}

size_t TerminalInput::decodeEscape(const std::string &input, size_t start,
                                   std::vector<InputEvent> &events) {
  // A lone escape at the end of what arrived is the Escape key: sequences come in one piece.
  if (start + 1 >= input.size()) {
    arrive(Keyboard::ESCAPE, Arrival::PRESS, events);
    return 1;
  }
  const char next = input[start + 1];
  if (next == '[')
    return decodeControlSequence(input, start, events);
  if (next == 'O') {
    if (start + 2 >= input.size())
      return 0;
    const int key = keyForFinal(input[start + 2]);
    if (key != Keyboard::UNDEFINED_KEY)
      arrive(key, Arrival::PRESS, events);
    return 3;
  }
  // Alt with a key sends escape first; the key counts as itself.
  if (next == ESC) {
    arrive(Keyboard::ESCAPE, Arrival::PRESS, events);
    return 1;
  }
  return 1;
}

size_t TerminalInput::decodeControlSequence(const std::string &input, size_t start,
                                            std::vector<InputEvent> &events) {
  size_t end = start + 2;
  while (end < input.size() && !isControlSequenceFinal(input[end]))
    end++;
  if (end >= input.size())
    return 0;
  const char final = input[end];
  std::string parameters = input.substr(start + 2, end - start - 2);
  const size_t length = end - start + 1;

  if (!parameters.empty() && parameters[0] == '<') {
    if (final == 'M' || final == 'm')
      decodeMouse(parameters.substr(1), final, events);
    return length;
  }
  if (!parameters.empty() && parameters[0] == '?') {
    // The answer to the question whether the kitty protocol is in force, with its flags: 2
    // means that releases are reported.
    if (final == 'u' && (field(parseParameters(parameters.substr(1)), 0, 0) & 2) != 0)
      releases_reported = true;
    return length;
  }
  const std::vector<std::vector<int>> fields = parseParameters(parameters);
  int key = Keyboard::UNDEFINED_KEY;
  if (final == 'u') {
    const int code = field(fields, 0, 0);
    const int modifiers = field(fields, 1, 0);
    // Ctrl-C as the kitty protocol reports it: the modifier value is 1 + 4 for Ctrl.
    if ((code == 'c' || code == 'C') && modifiers > 0 && ((modifiers - 1) & 4) != 0) {
      close_requested = true;
      return length;
    }
    key = keyForCharacter(code);
  } else if (final == '~') {
    key = keyForTilde(field(fields, 0, 0));
  } else {
    key = keyForFinal(final);
  }
  if (key == Keyboard::UNDEFINED_KEY)
    return length;
  // The event type of the kitty protocol: 1 press, 2 repeat, 3 release.
  switch (field(fields, 1, 1)) {
  case 2:
    arrive(key, Arrival::REPEAT, events);
    break;
  case 3:
    arrive(key, Arrival::RELEASE, events);
    break;
  default:
    arrive(key, Arrival::PRESS, events);
    break;
  }
  return length;
}

void TerminalInput::decodeMouse(const std::string &parameters, char final,
                                std::vector<InputEvent> &events) {
  const std::vector<std::vector<int>> fields = parseParameters(parameters);
  const int code = field(fields, 0, 0);
  const int left = p_screen ? p_screen->getLeft() : 0;
  const int top = p_screen ? p_screen->getTop() : 0;
  pointer_x = static_cast<float>(field(fields, 1, 0) - 1 - left);
  pointer_y = static_cast<float>(field(fields, 2, 0) - 1 - top);
  const Vector position(pointer_x, pointer_y);
  const bool motion = (code & 32) != 0;
  const bool wheel = (code & 64) != 0;
  if (wheel)
    return;
  // The report's button numbers: 0 left, 1 middle, 2 right, 3 none.
  const int report_button = code & 3;
  const Mouse::Button buttons[3] = {Mouse::LEFT, Mouse::MIDDLE, Mouse::RIGHT};
  if (motion) {
    events.push_back(InputEvent::mouse(MOVED, Mouse::UNDEFINED_MOUSE_BUTTON, position));
    return;
  }
  if (report_button == 3)
    return;
  const Mouse::Button button = buttons[report_button];
  if (final == 'm') {
    buttons_down[button] = false;
    return;
  }
  buttons_down[button] = true;
  events.push_back(InputEvent::mouse(CLICKED, button, position));
}

void TerminalInput::arrive(int key, Arrival arrival, std::vector<InputEvent> &events) {
  const Keyboard::Key engine_key = static_cast<Keyboard::Key>(key);
  auto hold = holds.find(key);
  if (arrival == Arrival::RELEASE) {
    if (hold != holds.end()) {
      holds.erase(hold);
      events.push_back(InputEvent::keyboard(engine_key, KEY_RELEASED));
    }
    return;
  }
  if (hold == holds.end()) {
    holds[key] = Hold{now};
    events.push_back(InputEvent::keyboard(engine_key, KEY_PRESSED));
    return;
  }
  // A repeat: the gap to the one before measures how far apart the repeats come.
  const long long gap = now - hold->second.last_seen;
  if (gap >= SHORTEST_REPEAT && gap <= LONGEST_REPEAT) {
    repeat_gaps[next_gap] = gap;
    next_gap = (next_gap + 1) % repeat_gaps.size();
  }
  hold->second.last_seen = now;
}

void TerminalInput::expireHolds(std::vector<InputEvent> &events) {
  // With releases reported, a key is held until its release says otherwise.
  if (releases_reported)
    return;
  const long long timeout = getHoldTimeout();
  for (auto hold = holds.begin(); hold != holds.end();) {
    if (now - hold->second.last_seen < timeout) {
      ++hold;
      continue;
    }
    events.push_back(InputEvent::keyboard(static_cast<Keyboard::Key>(hold->first), KEY_RELEASED));
    hold = holds.erase(hold);
  }
}

void TerminalInput::collectHeldButtons(std::vector<InputEvent> &events) const {
  const Vector position(pointer_x, pointer_y);
  for (Mouse::Button button : {Mouse::LEFT, Mouse::RIGHT, Mouse::MIDDLE})
    if (buttons_down[button])
      events.push_back(InputEvent::mouse(PRESSED, button, position));
}

void TerminalInput::collectHeldKeys(std::vector<InputEvent> &events) const {
  for (Keyboard::Key key : WindowInput::heldKeys())
    if (holds.count(key) != 0)
      events.push_back(InputEvent::keyboard(key, KEY_DOWN));
}

} // namespace tq
