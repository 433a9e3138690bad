// The terminal's bytes as input events: keys as the window names them, held keys let go when their
// repeats stop (or when the kitty protocol reports the release), the mouse's SGR reports, and
// Ctrl-C ending the game.
#include <string>
#include <vector>

#include <SFML/Window/Keyboard.hpp>
#include <gtest/gtest.h>

#include "input/TerminalInput.h"
#include "input/WindowInput.h"

namespace {

using tq::InputEvent;
using tq::Keyboard::Key;

// The clock counts microseconds, so a step is 33 ms.
const long long STEP = 33000;

// A terminal input on a clock the test moves one step at a time.
class Terminal {
public:
  // The clock reads now through this object each time it is called, so advancing now moves the
  // input's time.
  Terminal() : input([this] { return now; }) {}

  // The bytes arrive at the current time and then the clock moves one step, so the next call's
  // bytes come 33 ms later.
  std::vector<InputEvent> step(const std::string &bytes = "") {
    std::vector<InputEvent> events;
    input.collectBytes(bytes, events);
    now += STEP;
    return events;
  }

  long long now = 0;
  tq::TerminalInput input;
};

InputEvent key(Key key, tq::EventKeyboardAction action) {
  return InputEvent::keyboard(key, action);
}

// Keys without a named engine constant are compared through WindowInput::engineKey, so terminal
// and window must agree on the same SFML key. The cases include modifier and kitty event-type
// parameters, uppercase letters, control bytes and a lone ESC.
TEST(TerminalInput, SequencesGiveTheKeysTheWindowGives) {
  struct Case {
    const char *bytes;
    int key;
  };
  const Case cases[] = {
      {"\x1b[A", tq::Keyboard::UP_ARROW},
      {"\x1bOB", tq::Keyboard::DOWN_ARROW},
      {"\x1b[1;2C", tq::Keyboard::RIGHT_ARROW},
      {"\x1b[D", tq::Keyboard::LEFT_ARROW},
      {"w", tq::Keyboard::W},
      {"W", tq::Keyboard::W},
      {"7", tq::Keyboard::NUM7},
      {"0", tq::Keyboard::NUM0},
      {" ", tq::Keyboard::SPACE},
      {"\r", tq::Keyboard::ENTER},
      {"\t", tq::Keyboard::TAB},
      {"\x7f", tq::Keyboard::BACKSPACE},
      {"\x1b", tq::Keyboard::ESCAPE},
      {"\x1bOP", tq::Keyboard::F1},
      {"\x1b[15~", tq::Keyboard::F5},
      {"\x1b[23~", tq::Keyboard::F11},
      {"\x1b[24~", tq::Keyboard::F12},
      {"-", tq::Keyboard::MINUS},
      {";", tq::Keyboard::SEMICOLON},
      {"\x1a", tq::Keyboard::Z},
      {"[", tq::WindowInput::engineKey(sf::Keyboard::LBracket)},
      {"\x1b[3~", tq::WindowInput::engineKey(sf::Keyboard::Delete)},
      {"\x1b[H", tq::WindowInput::engineKey(sf::Keyboard::Home)},
      {"\x1b[97u", tq::Keyboard::A},
      {"\x1b[57441u", tq::Keyboard::LEFT_SHIFT},
      {"\x1b[1;1:1D", tq::Keyboard::LEFT_ARROW},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
    Terminal terminal;
    const std::vector<InputEvent> events = terminal.step(c.bytes);
    ASSERT_FALSE(events.empty());
    // Only the first event is checked, because a press can be followed by others such as the held
    // report.
    EXPECT_EQ(events[0], key(static_cast<Key>(c.key), tq::KEY_PRESSED));
  }
}

// An unknown CSI final byte, a non-ASCII byte pair and a CSI ending in 'n' each produce no event.
TEST(TerminalInput, UnknownBytesGiveNoEvents) {
  Terminal terminal;
  EXPECT_TRUE(terminal.step("\x1b[99X\xc3\xa9\x1b[5n").empty());
}

// The window's events for a key held through `steps` steps: pressed and held in the first, held
// in each further one, released after.
std::vector<std::vector<InputEvent>> windowHold(Key held, int steps) {
  // For example, steps 2 gives {PRESSED, DOWN}, {DOWN}, {RELEASED}: steps + 1 entries in all.
  std::vector<std::vector<InputEvent>> window;
  window.push_back({key(held, tq::KEY_PRESSED), key(held, tq::KEY_DOWN)});
  for (int i = 1; i < steps; i++)
    window.push_back({key(held, tq::KEY_DOWN)});
  window.push_back({key(held, tq::KEY_RELEASED)});
  return window;
}

// windowHold(k, 10) counts 10.
int heldSteps(const std::vector<std::vector<InputEvent>> &steps) {
  int held = 0;
  for (const std::vector<InputEvent> &events : steps)
    for (const InputEvent &event : events)
      held += event.key_action == tq::KEY_DOWN ? 1 : 0;
  return held;
}

TEST(TerminalInput, KeyRepeatingEveryStepIsHeldOneStepLongerThanInTheWindow) {
  Terminal terminal;
  std::vector<std::vector<InputEvent>> steps;
  for (int i = 0; i < 10; i++)
    steps.push_back(terminal.step("\x1b[C"));
  for (int i = 0; i < 5; i++)
    steps.push_back(terminal.step());

  // Repeats seen every 33 ms: the key goes at the first step without one that is not merely late,
  // 50 ms after the last.
  EXPECT_EQ(terminal.input.getHoldTimeout(), 50000);
  // The last repeat arrives at 297 ms. The step at 330 ms is only 33 ms later, inside the 50 ms
  // timeout, so the key stays down. The step at 363 ms is 66 ms later and releases it, giving
  // eleven held steps with the release at index 11.
  std::vector<std::vector<InputEvent>> expected = windowHold(tq::Keyboard::RIGHT_ARROW, 11);
  // Steps after the release report nothing, so the window's list is padded with empty steps up to
  // 15.
  while (expected.size() < steps.size())
    expected.emplace_back();
  EXPECT_EQ(steps, expected);
  // The window held it for 10 steps: half a cell more at the hero's half a cell per step.
  EXPECT_EQ(heldSteps(steps) - heldSteps(windowHold(tq::Keyboard::RIGHT_ARROW, 10)), 1);
}

TEST(TerminalInput, RepeatsSlowerThanTheStepKeepTheKeyHeld) {
  Terminal terminal;
  // X's own rate, 25 repeats a second, against a step of 33 ms: some steps bring none.
  std::vector<std::vector<InputEvent>> steps;
  long long next_repeat = 0;
  for (int i = 0; i < 30; i++) {
    std::string bytes;
    // Each step collects the repeats due before it ends, up to 1 s. For example, step 5 at 165 ms
    // gets none, because the next repeat is at 200 ms. The one at 132 ms is only 33 ms back,
    // inside the timeout.
    while (next_repeat < terminal.now + STEP && next_repeat <= 1000000) {
      bytes += "d";
      next_repeat += 40000;
    }
    steps.push_back(terminal.step(bytes));
  }
  // Step 0 also carries the press, so the check starts at step 1.
  for (size_t i = 1; i < steps.size(); i++)
    EXPECT_EQ(steps[i], std::vector<InputEvent>{key(tq::Keyboard::D, tq::KEY_DOWN)}) << i;
}

TEST(TerminalInput, TappedKeyIsLetGoAfterTheHoldTimeout) {
  Terminal terminal;
  const long long timeout = terminal.input.getHoldTimeout();
  std::vector<std::vector<InputEvent>> steps;
  steps.push_back(terminal.step(" "));
  // The loop steps until now passes timeout + STEP, so the list reaches the step where the release
  // is due.
  while (terminal.now <= timeout + STEP)
    steps.push_back(terminal.step());
  EXPECT_EQ(steps.front().front(), key(tq::Keyboard::SPACE, tq::KEY_PRESSED));
  int released_at = -1;
  for (size_t i = 0; i < steps.size(); i++)
    for (const InputEvent &event : steps[i])
      if (event.key_action == tq::KEY_RELEASED)
        released_at = static_cast<int>(i);
  // With the 50 ms timeout, (50000 + 33000 - 1) / 33000 = 2: the step at 66 ms is the first one
  // past 50 ms.
  EXPECT_EQ(released_at, static_cast<int>((timeout + STEP - 1) / STEP));
}

TEST(TerminalInput, KittyProtocolReleasesKeysWhenTheTerminalSaysSo) {
  Terminal terminal;
  // In the kitty protocol, flags 11 include "report event types" (2), which enables releases. The
  // answer 1 in the next test lacks that flag.
  EXPECT_TRUE(terminal.step("\x1b[?11u").empty());
  EXPECT_TRUE(terminal.input.hasReleaseEvents());
  EXPECT_EQ(terminal.step("\x1b[97u"), (std::vector<InputEvent>{key(tq::Keyboard::A, tq::KEY_PRESSED),
                                                                key(tq::Keyboard::A, tq::KEY_DOWN)}));
  // No repeats for a second: still held.
  for (int i = 0; i < 30; i++)
    EXPECT_EQ(terminal.step(), std::vector<InputEvent>{key(tq::Keyboard::A, tq::KEY_DOWN)});
  // Kitty event type 2 is a repeat and keeps the key down. Type 3 is the release.
  EXPECT_EQ(terminal.step("\x1b[97;1:2u"), std::vector<InputEvent>{key(tq::Keyboard::A, tq::KEY_DOWN)});
  EXPECT_EQ(terminal.step("\x1b[97;1:3u"),
            std::vector<InputEvent>{key(tq::Keyboard::A, tq::KEY_RELEASED)});
  EXPECT_TRUE(terminal.step().empty());
}

TEST(TerminalInput, KittyAnswerWithoutReleaseEventsKeepsTheTimeout) {
  Terminal terminal;
  terminal.step("\x1b[?1u");
  EXPECT_FALSE(terminal.input.hasReleaseEvents());
}

TEST(TerminalInput, MouseReportsGiveClicksMovesAndHeldButtons) {
  using tq::Mouse::Button;
  struct Case {
    const char *bytes;
    std::vector<InputEvent> expected;
  };
  const tq::Vector corner(10, 4);
  const tq::Vector moved(14, 5);
  // SGR coordinates are 1-based, so 11;5 becomes (10, 4). Button 35 is motion with no button held.
  // 'm' is a release, which adds nothing. Button 64 is the wheel, which gives no event.
  const Case cases[] = {
      {"\x1b[<0;11;5M",
       {InputEvent::mouse(tq::CLICKED, tq::Mouse::LEFT, corner),
        InputEvent::mouse(tq::PRESSED, tq::Mouse::LEFT, corner)}},
      {"\x1b[<2;11;5M",
       {InputEvent::mouse(tq::CLICKED, tq::Mouse::RIGHT, corner),
        InputEvent::mouse(tq::PRESSED, tq::Mouse::RIGHT, corner)}},
      {"\x1b[<1;11;5M",
       {InputEvent::mouse(tq::CLICKED, tq::Mouse::MIDDLE, corner),
        InputEvent::mouse(tq::PRESSED, tq::Mouse::MIDDLE, corner)}},
      {"\x1b[<35;15;6M", {InputEvent::mouse(tq::MOVED, tq::Mouse::UNDEFINED_MOUSE_BUTTON, moved)}},
      {"\x1b[<0;11;5M\x1b[<32;15;6M\x1b[<0;15;6m",
       {InputEvent::mouse(tq::CLICKED, tq::Mouse::LEFT, corner),
        InputEvent::mouse(tq::MOVED, tq::Mouse::UNDEFINED_MOUSE_BUTTON, moved)}},
      {"\x1b[<64;11;5M", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
    Terminal terminal;
    EXPECT_EQ(terminal.step(c.bytes), c.expected);
  }
}

TEST(TerminalInput, HeldButtonIsReportedEveryStepUntilItsRelease) {
  Terminal terminal;
  // Column 3, row 4 becomes (2, 3).
  terminal.step("\x1b[<0;3;4M");
  const tq::Vector place(2, 3);
  EXPECT_EQ(terminal.step(), std::vector<InputEvent>{InputEvent::mouse(tq::PRESSED, tq::Mouse::LEFT, place)});
  EXPECT_EQ(terminal.step(), std::vector<InputEvent>{InputEvent::mouse(tq::PRESSED, tq::Mouse::LEFT, place)});
  EXPECT_TRUE(terminal.step("\x1b[<0;3;4m").empty());
}

TEST(TerminalInput, CtrlCEndsTheStepWithAClose) {
  // Ctrl-C arrives as byte 0x03, or as kitty code 99 with modifier 5 (Ctrl).
  const char *const endings[] = {"a\x03" "b", "a\x1b[99;5u" "b"};
  for (const char *bytes : endings) {
    SCOPED_TRACE(::testing::PrintToString(std::string(bytes)));
    Terminal terminal;
    // The close comes straight after a's press: neither a held report for a nor anything for b
    // follows it.
    EXPECT_EQ(terminal.step(bytes),
              (std::vector<InputEvent>{key(tq::Keyboard::A, tq::KEY_PRESSED), InputEvent::close()}));
  }
}

TEST(TerminalInput, SequenceSplitBetweenReadsIsFinishedByTheNext) {
  Terminal terminal;
  // The cut-off sequence is kept until the next read completes it. "1;5A" is an up arrow with a
  // modifier.
  EXPECT_TRUE(terminal.step("\x1b[1;").empty());
  EXPECT_EQ(terminal.step("5A").front(), key(tq::Keyboard::UP_ARROW, tq::KEY_PRESSED));
}

} // namespace
