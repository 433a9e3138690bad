/*
 * Checks the event classes' public contract: the type string each class reports, the fixed numbers
 * behind the keyboard, mouse and network enumerations, and that each getter returns what the
 * constructor or a setter stored. Most tests build events on the stack and need no engine state.
 * The two EventLog tests differ: they start the log manager with flushing on, so that
 * EventNetwork's warning about an unknown label can be read back from the log through logText().
 * Their fixture starts the log in SetUp and shuts it down in TearDown.
 */
#include "core/Event.h"
#include "LoggedTest.h"
#include "TestSupport.h"
#include "core/EventCollision.h"
#include "core/EventKeyboard.h"
#include "core/EventMouse.h"
#include "core/EventNetwork.h"
#include "core/EventOut.h"
#include "core/EventPath.h"
#include "core/EventStep.h"
#include "core/EventView.h"
#include "core/LogManager.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tq;

TEST(Event, TypeStringsAreTheEnginesNames) {
  struct {
    // A reference member reads the constant itself, so the check sees the value the engine uses
    // rather than a separate copy.
    const std::string &constant;
    const char *value;
  } cases[] = {
      {UNDEFINED_EVENT, "tq-undefined"},
      {STEP_EVENT, "tq-step"},
      {COLLISION_EVENT, "tq-collision"},
      {OUT_EVENT, "tq-out"},
      {VIEW_EVENT, "tq-view"},
      {KEYBOARD_EVENT, "tq-keyboard"},
      {MOUSE_EVENT, "tq-mouse"},
      {NETWORK_EVENT, "tq-network"},
      {CUSTOM_NETWORK_EVENT, "tq-custom-network"},
      {KEYBOARD_NETWORK_EVENT, "tq-keyboard-network"},
      {MOUSE_NETWORK_EVENT, "tq-mouse-network"},
      {PATH_EVENT, "tq-path"},
  };
  // Managers match interest by these strings (see ManagerTest), so each one is pinned to its exact
  // text.
  for (const auto &c : cases) {
    EXPECT_EQ(c.value, c.constant);
  }
}

TEST(Event, EachClassCarriesItsType) {
  // Only the type is read in this test, so null objects are enough for the collision event.
  Object *no_object = nullptr;
  // Events are held through Event pointers so getType() is read through the base class, as a
  // manager reads it.
  std::unique_ptr<Event> events[] = {
      std::make_unique<Event>(),
      std::make_unique<EventStep>(0),
      std::make_unique<EventCollision>(no_object, no_object, Vector()),
      std::make_unique<EventOut>(),
      std::make_unique<EventView>("Health", 1, false),
      std::make_unique<EventKeyboard>(),
      std::make_unique<EventMouse>(),
      std::make_unique<EventNetwork>(NETWORK_ACCEPT),
      std::make_unique<EventPath>(),
  };
  // Paired with events by index, so both arrays must keep the same order and length. The network
  // event reports "tq-network" even though it was built with the NETWORK_ACCEPT label.
  const std::string expected[] = {"tq-undefined", "tq-step",  "tq-collision", "tq-out", "tq-view",
                                  "tq-keyboard",  "tq-mouse", "tq-network",   "tq-path"};
  // The loop bound comes from events alone, so adding an event needs a matching entry in expected.
  for (size_t i = 0; i < std::size(events); i++) {
    EXPECT_EQ(expected[i], events[i]->getType());
  }
}

TEST(Event, SetTypeReplacesTheType) {
  Event event;
  event.setType("unlock");
  EXPECT_EQ("unlock", event.getType());
  // An empty string is stored as given; it is not replaced by the undefined type.
  event.setType("");
  EXPECT_EQ("", event.getType());
}

TEST(Event, EnumerationValuesAreFixed) {
  // Each case carries its enumerator's name, so a failure reports which value moved.
  struct {
    const char *name;
    int value;
    int expected;
  } cases[] = {
      {"UNDEFINED_KEYBOARD_ACTION", UNDEFINED_KEYBOARD_ACTION, -1},
      {"KEY_PRESSED", KEY_PRESSED, 0},
      {"KEY_RELEASED", KEY_RELEASED, 1},
      {"KEY_DOWN", KEY_DOWN, 2},
      {"UNDEFINED_MOUSE_ACTION", UNDEFINED_MOUSE_ACTION, -1},
      {"CLICKED", CLICKED, 0},
      {"PRESSED", PRESSED, 1},
      {"MOVED", MOVED, 2},
      {"UNDEFINED_MOUSE_BUTTON", Mouse::UNDEFINED_MOUSE_BUTTON, -1},
      {"LEFT", Mouse::LEFT, 0},
      {"RIGHT", Mouse::RIGHT, 1},
      {"MIDDLE", Mouse::MIDDLE, 2},
      {"UNDEFINED_NETWORK_EVENT", UNDEFINED_NETWORK_EVENT, -1},
      {"NETWORK_ACCEPT", NETWORK_ACCEPT, 0},
      {"NETWORK_RESERVED", NETWORK_RESERVED, 1},
      {"NETWORK_CLOSE", NETWORK_CLOSE, 2},
      {"NETWORK_DATA", NETWORK_DATA, 3},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(c.expected, c.value) << c.name;
  }
}

// Spot checks of single keys; KeyRangesRunInOrder covers whole ranges. For example, A is 36 and D,
// three letters on, is 39.
TEST(Event, KeyValuesAreFixed) {
  using namespace Keyboard;
  struct {
    const char *name;
    Key key;
    int expected;
  } cases[] = {
      {"UNDEFINED_KEY", UNDEFINED_KEY, -1},
      {"SPACE", SPACE, 0},
      {"ENTER", ENTER, 1},
      {"ESCAPE", ESCAPE, 2},
      {"TAB", TAB, 3},
      {"LEFT_ARROW", LEFT_ARROW, 4},
      {"RIGHT_ARROW", RIGHT_ARROW, 5},
      {"UP_ARROW", UP_ARROW, 6},
      {"DOWN_ARROW", DOWN_ARROW, 7},
      {"PAUSE", PAUSE, 8},
      {"MINUS", MINUS, 9},
      {"PLUS", PLUS, 10},
      {"TILDE", TILDE, 11},
      {"PERIOD", PERIOD, 12},
      {"COMMA", COMMA, 13},
      {"SLASH", SLASH, 14},
      {"EQUAL", EQUAL, 15},
      {"BACKSLASH", BACKSLASH, 16},
      {"MULTIPLY", MULTIPLY, 17},
      {"QUOTE", QUOTE, 18},
      {"SEMICOLON", SEMICOLON, 19},
      {"LEFT_CONTROL", LEFT_CONTROL, 20},
      {"RIGHT_CONTROL", RIGHT_CONTROL, 21},
      {"LEFT_SHIFT", LEFT_SHIFT, 22},
      {"RIGHT_SHIFT", RIGHT_SHIFT, 23},
      {"F1", F1, 24},
      {"F12", F12, 35},
      {"A", A, 36},
      {"D", D, 39},
      {"S", S, 54},
      {"W", W, 58},
      {"Z", Z, 61},
      {"NUM1", NUM1, 62},
      {"NUM9", NUM9, 70},
      {"NUM0", NUM0, 71},
      {"BACKSPACE", BACKSPACE, 72},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(c.expected, c.key) << c.name;
  }
}

// Each range is contiguous, so a key follows from its start by offset: F5 is 24 + 4 = 28, and S,
// the 19th letter, is 36 + 18 = 54.
TEST(Event, KeyRangesRunInOrder) {
  using namespace Keyboard;
  const Key function_keys[] = {F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12};
  for (int i = 0; i < 12; i++) {
    EXPECT_EQ(24 + i, function_keys[i]) << "F" << i + 1;
  }
  const Key letters[] = {A, B, C, D, E, F, G, H, I, J, K, L, M,
                         N, O, P, Q, R, S, T, U, V, W, X, Y, Z};
  for (int i = 0; i < 26; i++) {
    // Adding i to 'A' names the failing letter in the message.
    EXPECT_EQ(36 + i, letters[i]) << static_cast<char>('A' + i);
  }
  const Key digits[] = {NUM1, NUM2, NUM3, NUM4, NUM5, NUM6, NUM7, NUM8, NUM9};
  for (int i = 0; i < 9; i++) {
    EXPECT_EQ(62 + i, digits[i]) << "NUM" << i + 1;
  }
}

TEST(Event, StepCarriesItsCount) {
  // Both zero and a large count are returned unchanged.
  EXPECT_EQ(0, EventStep(0).getStepCount());
  EXPECT_EQ(12345, EventStep(12345).getStepCount());
}

TEST(Event, CollisionCarriesBothObjectsAndPosition) {
  // Two separate longs give two distinct addresses to pass as objects; the event only stores the
  // pointers, and this test never dereferences them.
  long a = 0;
  long b = 0;
  Object *p_a = reinterpret_cast<Object *>(&a);
  Object *p_b = reinterpret_cast<Object *>(&b);
  const EventCollision collision(p_a, p_b, Vector(3, 4.5f));
  EXPECT_EQ(p_a, collision.getObject1());
  EXPECT_EQ(p_b, collision.getObject2());
  // Both the fractional y and the whole x must come back unchanged.
  EXPECT_EQ(Vector(3, 4.5f), collision.getPosition());
}

TEST(Event, ViewCarriesTagValueAndDelta) {
  // A negative value with delta set is stored exactly as given; the second event shows the flag
  // can also be false.
  const EventView view("Health", -1, true);
  EXPECT_EQ("Health", view.getTag());
  EXPECT_EQ(-1, view.getValue());
  EXPECT_TRUE(view.getDelta());
  EXPECT_FALSE(EventView("Score", 10, false).getDelta());
}

TEST(Event, NewKeyboardEventIsUndefined) {
  // A default keyboard event has an undefined key and action until the setters run.
  EventKeyboard keyboard;
  EXPECT_EQ(Keyboard::UNDEFINED_KEY, keyboard.getKey());
  EXPECT_EQ(UNDEFINED_KEYBOARD_ACTION, keyboard.getKeyboardAction());
  keyboard.setKey(Keyboard::W);
  keyboard.setKeyboardAction(KEY_DOWN);
  EXPECT_EQ(Keyboard::W, keyboard.getKey());
  EXPECT_EQ(KEY_DOWN, keyboard.getKeyboardAction());
}

TEST(Event, KeyboardKeepsKeysBeyondTheNamedOnes) {
  // The input manager hands out unnamed keys as values past the list (left Alt is 136).
  EventKeyboard keyboard;
  // 136 is far past BACKSPACE at 72, the last named key. It is returned unchanged, so the stored
  // key is not clamped to the named range.
  keyboard.setKey(static_cast<Keyboard::Key>(136));
  EXPECT_EQ(136, keyboard.getKey());
}

TEST(Event, NewMouseEventIsUndefinedAtOrigin) {
  EventMouse mouse;
  EXPECT_EQ(UNDEFINED_MOUSE_ACTION, mouse.getMouseAction());
  EXPECT_EQ(Mouse::UNDEFINED_MOUSE_BUTTON, mouse.getMouseButton());
  // A default mouse event sits at the origin.
  EXPECT_EQ(Vector(0, 0), mouse.getMousePosition());
  mouse.setMouseAction(CLICKED);
  mouse.setMouseButton(Mouse::MIDDLE);
  mouse.setMousePosition(Vector(12, 7));
  EXPECT_EQ(CLICKED, mouse.getMouseAction());
  EXPECT_EQ(Mouse::MIDDLE, mouse.getMouseButton());
  EXPECT_EQ(Vector(12, 7), mouse.getMousePosition());
}

TEST(Event, NetworkStartsWithoutSocketOrBytes) {
  EventNetwork network(NETWORK_DATA);
  EXPECT_EQ(NETWORK_DATA, network.getLabel());
  // Only the label comes from the constructor; the socket index starts at -1 and the byte count at
  // 0.
  EXPECT_EQ(-1, network.getSocketIndex());
  EXPECT_EQ(0, network.getBytes());
  // Each setter changes only its own field, so setting the label last leaves the socket and bytes
  // alone.
  network.setSocketIndex(2);
  network.setBytes(40);
  network.setLabel(NETWORK_CLOSE);
  EXPECT_EQ(2, network.getSocketIndex());
  EXPECT_EQ(40, network.getBytes());
  EXPECT_EQ(NETWORK_CLOSE, network.getLabel());
}

TEST(Event, NetworkAcceptsEveryDefinedLabel) {
  // -1 through 3 cover every enumerator from UNDEFINED_NETWORK_EVENT to NETWORK_DATA, and each is
  // kept as given.
  for (int label = -1; label <= 3; label++) {
    EventNetwork network(static_cast<NetworkEventLabel>(label));
    EXPECT_EQ(label, network.getLabel());
  }
}

namespace {

// The log manager writing into a fresh temporary file, read back with logText().
class EventLog : public testing_support::LoggedTest {
protected:
  void SetUp() override {
    // A failed start would leave nothing to read. Flushing makes each line reach the file as soon
    // as it is written, so logText() sees it during the test.
    ASSERT_EQ(0, LogManager::getInstance().startUp());
    LogManager::getInstance().setFlush(true);
  }
  // The log manager is one shared instance. Shutting it down lets the next test's startUp return 0
  // instead of the -1 a second start gives.
  void TearDown() override { LogManager::getInstance().shutDown(); }
};

} // namespace

TEST_F(EventLog, NetworkStoresUndefinedForUnknownLabel) {
  // 7 lies outside -1..3, so the constructor stores the undefined label and logs the raw number.
  EventNetwork network(static_cast<NetworkEventLabel>(7));
  EXPECT_EQ(UNDEFINED_NETWORK_EVENT, network.getLabel());
  EXPECT_EQ(-1, network.getSocketIndex());
  EXPECT_EQ(0, network.getBytes());
  EXPECT_NE(std::string::npos, logText().find("EventNetwork::setLabel(): Undefined type (7).\n"))
      << logText();

  // Setting a valid label first shows that a bad label replaces it with undefined and does not
  // keep the previous one.
  network.setLabel(NETWORK_DATA);
  network.setLabel(static_cast<NetworkEventLabel>(-2));
  EXPECT_EQ(UNDEFINED_NETWORK_EVENT, network.getLabel());
  EXPECT_NE(std::string::npos, logText().find("EventNetwork::setLabel(): Undefined type (-2).\n"));
}

TEST_F(EventLog, NetworkAcceptsDefinedLabelsSilently) {
  EventNetwork network(UNDEFINED_NETWORK_EVENT);
  network.setLabel(NETWORK_RESERVED);
  EXPECT_EQ(NETWORK_RESERVED, network.getLabel());
  // No line mentions EventNetwork, so neither the undefined label in the constructor nor
  // NETWORK_RESERVED in the setter was logged.
  EXPECT_EQ(std::string::npos, logText().find("EventNetwork")) << logText();
}

TEST(Event, PathStartsEmptyWithNoResult) {
  // A default path event has result 0 and an empty path, which counts as done at index 0.
  const EventPath event;
  EXPECT_EQ(0, event.getResult());
  EXPECT_TRUE(event.getPath().isDone());
  EXPECT_EQ(0, event.getPath().getIndex());
}

TEST(Event, PathCopiesWaypointsAndIndex) {
  Path path;
  path.setNodes({Vector(1, 2), Vector(3, 4)});
  // Index 1 is the second of the two nodes, so setIndex accepts it and returns 0.
  ASSERT_EQ(0, path.setIndex(1));

  EventPath event;
  event.setResult(2);
  event.setPath(path);
  // Clearing the source after setPath shows the event kept its own copy: the carried path still
  // has index 1 and current node (3, 4).
  path.setNodes({});

  EXPECT_EQ(2, event.getResult());
  const Path carried = event.getPath();
  EXPECT_EQ(1, carried.getIndex());
  EXPECT_EQ(Vector(3, 4), carried.getCurrentNode());
}
