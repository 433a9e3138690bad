// The input manager against a real window: keys and buttons are pressed through the X server
// with xdotool, and the events that reach a registered object are checked step by step.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <SFML/Graphics/RenderWindow.hpp>

#include "LoggedTest.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "core/Config.h"
#include "core/EventKeyboard.h"
#include "core/EventMouse.h"
#include "core/LogManager.h"
#include "graphics/DisplayManager.h"
#include "input/HeldInput.h"
#include "input/InputManager.h"
#include "input/InputSource.h"
#include "loop/GameManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"

// Last: Xlib's macros (None, True, ...) clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

using namespace tq;
using testing_support::readFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;

namespace {

// What one object saw of one event.
struct Seen {
  // The event type string, which decides which fields below have meaning.
  std::string type;
  int action;
  int key_or_button;
  // Left as a default Vector for keyboard events, so key events compare equal by key and action
  // alone.
  Vector position;

  // All four fields must agree, so expected mouse events must give the exact cell.
  bool operator==(const Seen &other) const {
    return type == other.type && action == other.action && key_or_button == other.key_or_button &&
           position == other.position;
  }
};

// Lets gtest print Seen values when an expected list does not match.
std::ostream &operator<<(std::ostream &out, const Seen &seen) {
  return out << seen.type << "(action " << seen.action << ", " << seen.key_or_button << ", "
             << seen.position.getX() << "," << seen.position.getY() << ")";
}

Seen key(int action, int key_value) {
  return {KEYBOARD_EVENT, action, key_value, Vector()};
}
Seen mouse(int action, int button, Vector position) {
  return {MOUSE_EVENT, action, button, position};
}

// Writes down every keyboard and mouse event sent to it.
class Recorder : public Object {
public:
  Recorder() {
    // Without these registrations the world does not pass either event type to the object.
    registerInterest(KEYBOARD_EVENT);
    registerInterest(MOUSE_EVENT);
  }

  int eventHandler(const Event *p_event) override {
    // The type string is checked before each static_cast, and events of other types are ignored.
    if (p_event->getType() == KEYBOARD_EVENT) {
      auto p_key = static_cast<const EventKeyboard *>(p_event);
      seen.push_back(key(p_key->getKeyboardAction(), p_key->getKey()));
    } else if (p_event->getType() == MOUSE_EVENT) {
      auto p_mouse = static_cast<const EventMouse *>(p_event);
      seen.push_back(
          mouse(p_mouse->getMouseAction(), p_mouse->getMouseButton(), p_mouse->getMousePosition()));
    }
    return 1;
  }

  std::vector<Seen> seen;
};

// An X server of the test's own, so that no other test's windows, focus or held keys can
// interfere with the keyboard and pointer state read here. It ends by itself once its last
// client has gone, which is after this process's graphics libraries let go at exit.
class PrivateXServer {
public:
  // On failure display stays empty, which the fixture's SetUp asserts on and the destructor
  // checks.
  PrivateXServer() { testing_support::startPrivateXvfb(display, true); }

  // A client that comes and goes makes the server end even if the test never connected.
  ~PrivateXServer() {
    if (display.empty())
      return;
    // Opening and closing one connection gives the server a client that leaves, even when nothing
    // else ever connected.
    if (Display *p_display = XOpenDisplay(display.c_str()))
      XCloseDisplay(p_display);
  }

  std::string display;
};

// Time for the server to hand on an event that no state of it shows, such as a client message.
void settle() {
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// Polls until done() holds, for up to five seconds.
bool waitFor(const std::function<bool()> &done) {
  // Checks up to 500 times, 10 ms apart, which gives the five seconds; done() is checked before
  // each sleep, so a state that already holds returns at once.
  for (int i = 0; i < 500; i++) {
    if (done())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

int xdotool(const std::string &arguments) {
  // Each run is capped at ten seconds and its output is thrown away. The return value is
  // system()'s status, which callers compare with 0.
  return std::system(("timeout 10 xdotool " + arguments + " >/dev/null 2>&1").c_str());
}

// Asks the window to close as a window manager would: a WM_DELETE_WINDOW message.
void sendCloseRequest(unsigned long window) {
  // Opens a connection on DISPLAY, which the fixture points at the private server.
  Display *p_display = XOpenDisplay(nullptr);
  ASSERT_NE(p_display, nullptr);
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(p_display, "WM_PROTOCOLS", False);
  // Format 32 makes data.l hold the WM_DELETE_WINDOW atom and a timestamp.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(p_display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask, the message goes to the client that created the window.
  XSendEvent(p_display, window, False, NoEventMask, &event);
  // XSync makes sure the server has the message before this connection closes.
  XSync(p_display, False);
  XCloseDisplay(p_display);
}

// A started display and input manager with a focused window on a private X server, and an
// object that records what the input manager sends. Each getInput() is one game step.
class InputWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(x_server.display.empty()) << "Xvfb did not start";
    // The config file must exist before startUp, which finds it through TARQUEL_CONFIG.
    testing_support::writeFile(temp.file("tq-config.txt"), "window_title:InputTest,\n");
    LogManager::getInstance().setFlush(true);
    ASSERT_EQ(GameManager::getInstance().startUp(), 0);
    ASSERT_TRUE(InputManager::getInstance().isStarted());
    // Created after startUp so the world is running when the object is made.
    recorder = new Recorder;
    window = DisplayManager::getInstance().getWindow()->getSystemHandle();
    ASSERT_TRUE(focusWindow());
    // The focus, the pointer move and the first step use up the events startup left pending, so
    // each test starts with an empty queue and the pointer at (1,1).
    moveTo(1, 1);
    step();
  }

  void TearDown() override { GameManager::getInstance().shutDown(); }

  // Keyboard events go to the focused window; there is no window manager to give it focus.
  bool focusWindow() {
    // Up to 50 tries, each starting with a step so the window's pending events are read before
    // xdotool asks for focus.
    for (int attempt = 0; attempt < 50; attempt++) {
      step();
      if (xdotool("windowfocus --sync " + std::to_string(window)) == 0)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  std::vector<Seen> step() {
    // Cleared first so the returned copy holds only this step's events.
    recorder->seen.clear();
    InputManager::getInstance().getInput();
    return recorder->seen;
  }

  // Each action below runs xdotool and waits until SFML reads the new state from the server.
  // SFML reads it over the window's own connection, where the server sends events in order:
  // once the state shows, every event the action caused is queued for the window.
  void keyDown(const std::string &x_key, sf::Keyboard::Key key) {
    ASSERT_EQ(xdotool("keydown " + x_key), 0) << x_key;
    ASSERT_TRUE(waitFor([key] { return sf::Keyboard::isKeyPressed(key); })) << x_key;
  }
  void keyUp(const std::string &x_key, sf::Keyboard::Key key) {
    ASSERT_EQ(xdotool("keyup " + x_key), 0) << x_key;
    ASSERT_TRUE(waitFor([key] { return !sf::Keyboard::isKeyPressed(key); })) << x_key;
  }
  void buttonDown(int x_button, sf::Mouse::Button button) {
    ASSERT_EQ(xdotool("mousedown " + std::to_string(x_button)), 0);
    ASSERT_TRUE(waitFor([button] { return sf::Mouse::isButtonPressed(button); }));
  }
  void buttonUp(int x_button, sf::Mouse::Button button) {
    ASSERT_EQ(xdotool("mouseup " + std::to_string(x_button)), 0);
    ASSERT_TRUE(waitFor([button] { return !sf::Mouse::isButtonPressed(button); }));
  }
  void click(int x_button, sf::Mouse::Button button) {
    buttonDown(x_button, button);
    buttonUp(x_button, button);
  }
  // Coordinates are relative to the window, and the wait lasts until SFML reports exactly that
  // position.
  void moveTo(int x, int y) {
    ASSERT_EQ(xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(x) +
                      " " + std::to_string(y)),
              0);
    const sf::Window &sfml_window = *DisplayManager::getInstance().getWindow();
    ASSERT_TRUE(waitFor([&sfml_window, x, y] {
      return sf::Mouse::getPosition(sfml_window) == sf::Vector2i(x, y);
    }));
  }

  TempDir temp;
  // Members are built in declaration order: the temp directory comes before the variables that
  // point into it, and the server before DISPLAY is set to its name. They are destroyed in reverse
  // order, so DISPLAY is restored before the server object goes.
  ScopedEnv config_file{"TARQUEL_CONFIG", temp.file("tq-config.txt")};
  ScopedEnv log_file{"TARQUEL_LOG", temp.file("input.log")};
  PrivateXServer x_server;
  ScopedEnv display{"DISPLAY", x_server.display};
  // Belongs to the world, which deletes it at shut-down.
  Recorder *recorder = nullptr;
  // The X window id from SFML's system handle, used by xdotool and by sendCloseRequest.
  unsigned long window = 0;
};

using Steps = std::vector<std::vector<Seen>>;

TEST_F(InputWindow, HoldingLeftSendsPressedThenHeldEachStepThenReleased) {
  Steps steps;
  keyDown("Left", sf::Keyboard::Left);
  steps.push_back(step());
  steps.push_back(step());
  steps.push_back(step());
  keyUp("Left", sf::Keyboard::Left);
  steps.push_back(step());

  // The step in which the key goes down sends PRESSED and then KEY_DOWN; each later step while it
  // is held sends only KEY_DOWN, and the step after release sends only KEY_RELEASED.
  const Steps expected = {
      {key(KEY_PRESSED, Keyboard::LEFT_ARROW), key(KEY_DOWN, Keyboard::LEFT_ARROW)},
      {key(KEY_DOWN, Keyboard::LEFT_ARROW)},
      {key(KEY_DOWN, Keyboard::LEFT_ARROW)},
      {key(KEY_RELEASED, Keyboard::LEFT_ARROW)},
  };
  EXPECT_EQ(steps, expected);
}

TEST_F(InputWindow, KeyAndButtonReadAsDownWhileHeldInTheWindow) {
  InputManager &input_manager = InputManager::getInstance();
  keyDown("Left", sf::Keyboard::Left);
  step();
  // isKeyDown holds in every step the key is held, and only for that key.
  EXPECT_TRUE(input_manager.isKeyDown(Keyboard::LEFT_ARROW));
  EXPECT_FALSE(input_manager.isKeyDown(Keyboard::RIGHT_ARROW));
  step();
  EXPECT_TRUE(input_manager.isKeyDown(Keyboard::LEFT_ARROW));
  keyUp("Left", sf::Keyboard::Left);
  step();
  EXPECT_FALSE(input_manager.isKeyDown(Keyboard::LEFT_ARROW));

  buttonDown(1, sf::Mouse::Left);
  step();
  // Buttons are checked the same way as keys: down while held, up once released.
  EXPECT_TRUE(input_manager.isButtonDown(Mouse::LEFT));
  EXPECT_FALSE(input_manager.isButtonDown(Mouse::RIGHT));
  step();
  EXPECT_TRUE(input_manager.isButtonDown(Mouse::LEFT));
  buttonUp(1, sf::Mouse::Left);
  step();
  EXPECT_FALSE(input_manager.isButtonDown(Mouse::LEFT));
}

// A tap quicker than a step: its press and release both arrive in that step, with no held event.
TEST_F(InputWindow, TapWithinOneStepSendsItsPressAndRelease) {
  ASSERT_EQ(xdotool("key Right"), 0);
  // A key held after the tap shows when the tap's events are all queued.
  keyDown("b", sf::Keyboard::B);
  EXPECT_EQ(step(), (std::vector<Seen>{key(KEY_PRESSED, Keyboard::RIGHT_ARROW),
                                       key(KEY_RELEASED, Keyboard::RIGHT_ARROW),
                                       key(KEY_PRESSED, Keyboard::B), key(KEY_DOWN, Keyboard::B)}));
  // Right ends up not down even though its press and release came in the same step.
  EXPECT_FALSE(InputManager::getInstance().isKeyDown(Keyboard::RIGHT_ARROW));
  EXPECT_TRUE(InputManager::getInstance().isKeyDown(Keyboard::B));
  keyUp("b", sf::Keyboard::B);
}

TEST_F(InputWindow, KeysMapToEngineValuesAndOnlyListedKeysAreHeld) {
  struct Case {
    const char *x_key;
    sf::Keyboard::Key sfml_key;
    int engine_value;
    bool held;
  };
  // Only some keys produce KEY_DOWN while held: F11, F12, Alt and Home give only a press and a
  // release. Alt_L gives 136, and Home gives its SFML code plus 97.
  const Case cases[] = {
      {"space", sf::Keyboard::Space, Keyboard::SPACE, true},
      {"F10", sf::Keyboard::F10, Keyboard::F10, true},
      {"F11", sf::Keyboard::F11, Keyboard::F11, false},
      {"F12", sf::Keyboard::F12, Keyboard::F12, false},
      {"0", sf::Keyboard::Num0, Keyboard::NUM0, true},
      {"BackSpace", sf::Keyboard::Backspace, Keyboard::BACKSPACE, true},
      {"w", sf::Keyboard::W, Keyboard::W, true},
      {"KP_Subtract", sf::Keyboard::Subtract, Keyboard::MINUS, true},
      {"Alt_L", sf::Keyboard::LAlt, 136, false},
      {"Home", sf::Keyboard::Home, sf::Keyboard::Home + 97, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.x_key);
    Steps steps;
    keyDown(c.x_key, c.sfml_key);
    steps.push_back(step());
    steps.push_back(step());
    keyUp(c.x_key, c.sfml_key);
    steps.push_back(step());

    // Without held events, the middle step is empty.
    Steps expected = {{key(KEY_PRESSED, c.engine_value)}, {}, {key(KEY_RELEASED, c.engine_value)}};
    if (c.held) {
      expected[0].push_back(key(KEY_DOWN, c.engine_value));
      expected[1].push_back(key(KEY_DOWN, c.engine_value));
    }
    EXPECT_EQ(steps, expected);
  }
}

TEST_F(InputWindow, MouseMoveSendsMovedWithThePositionInCells) {
  // The default window has cells of 12.8 by 32 pixels.
  moveTo(64, 96);
  const std::vector<Seen> seen = step();

  // 64 / 12.8 = 5 and 96 / 32 = 3, so the pointer is in cell (5, 3).
  const std::vector<Seen> expected = {mouse(MOVED, Mouse::UNDEFINED_MOUSE_BUTTON, Vector(5, 3))};
  EXPECT_EQ(seen, expected);
}

TEST_F(InputWindow, ClickTakesRightFromTheEventAndLeftAndMiddleFromTheLiveState) {
  moveTo(128, 64);
  step();
  // 128 / 12.8 = 10 and 64 / 32 = 2.
  const Vector cell(10, 2);

  click(3, sf::Mouse::Right);
  // A right click gives one CLICKED with the right button in the step after it.
  EXPECT_EQ(step(), (std::vector<Seen>{mouse(CLICKED, Mouse::RIGHT, cell)}));

  buttonDown(1, sf::Mouse::Left);
  // A held left button gives CLICKED and then PRESSED in the same step.
  EXPECT_EQ(step(), (std::vector<Seen>{mouse(CLICKED, Mouse::LEFT, cell),
                                       mouse(PRESSED, Mouse::LEFT, cell)}));
  // A right click while left is held reports the left button.
  click(3, sf::Mouse::Right);
  EXPECT_EQ(step(), (std::vector<Seen>{mouse(CLICKED, Mouse::LEFT, cell),
                                       mouse(PRESSED, Mouse::LEFT, cell)}));
  buttonUp(1, sf::Mouse::Left);
  // A released button sends nothing.
  EXPECT_EQ(step(), std::vector<Seen>{});

  buttonDown(2, sf::Mouse::Middle);
  EXPECT_EQ(step(), (std::vector<Seen>{mouse(CLICKED, Mouse::MIDDLE, cell),
                                       mouse(PRESSED, Mouse::MIDDLE, cell)}));
  buttonUp(2, sf::Mouse::Middle);
  EXPECT_EQ(step(), std::vector<Seen>{});
}

TEST_F(InputWindow, HeldButtonsAreSentInLeftRightMiddleOrderEachStep) {
  moveTo(64, 96);
  const Vector cell(5, 3);
  buttonDown(3, sf::Mouse::Right);
  buttonDown(1, sf::Mouse::Left);
  // The presses themselves come as clicks in the first step.
  step();

  // Left comes before right even though right was pressed first.
  EXPECT_EQ(step(), (std::vector<Seen>{mouse(PRESSED, Mouse::LEFT, cell),
                                       mouse(PRESSED, Mouse::RIGHT, cell)}));
  buttonUp(1, sf::Mouse::Left);
  EXPECT_EQ(step(), (std::vector<Seen>{mouse(PRESSED, Mouse::RIGHT, cell)}));
  buttonUp(3, sf::Mouse::Right);
  EXPECT_EQ(step(), std::vector<Seen>{});
}

TEST_F(InputWindow, WindowCloseSetsGameOverAndLeavesTheRestOfTheQueueUnread) {
  // The game-over flag is reset so that only the close request in this test can set it.
  GameManager::getInstance().setGameOver(false);
  keyDown("Left", sf::Keyboard::Left);
  sendCloseRequest(window);
  // A client message changes no state that could be polled, so the test waits a fixed time
  // instead.
  settle();
  // The b press and release come after the close in the queue.
  keyDown("b", sf::Keyboard::B);
  keyUp("b", sf::Keyboard::B);

  // Only the events queued before the close arrive, and no held events follow them.
  EXPECT_EQ(step(), (std::vector<Seen>{key(KEY_PRESSED, Keyboard::LEFT_ARROW)}));
  EXPECT_TRUE(GameManager::getInstance().getGameOver());

  // The next step reads what the close left in the queue.
  EXPECT_EQ(step(),
            (std::vector<Seen>{key(KEY_PRESSED, Keyboard::B), key(KEY_RELEASED, Keyboard::B),
                               key(KEY_DOWN, Keyboard::LEFT_ARROW)}));
  keyUp("Left", sf::Keyboard::Left);
}

TEST_F(InputWindow, KeyRepeatIsOffWhileStarted) {
  // Held long past the X server's repeat delay, a key still gives a single press.
  keyDown("Right", sf::Keyboard::Right);
  // 900 ms goes past the server's repeat delay, so repeats would have been queued if repeat were
  // on.
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  std::vector<Seen> presses;
  // KEY_DOWN events are filtered out, because only presses and releases would show repeats.
  for (const Seen &seen : step())
    if (seen.action == KEY_PRESSED || seen.action == KEY_RELEASED)
      presses.push_back(seen);
  keyUp("Right", sf::Keyboard::Right);

  EXPECT_EQ(presses, std::vector<Seen>{key(KEY_PRESSED, Keyboard::RIGHT_ARROW)});
}

TEST_F(InputWindow, ClosingTheWindowEndsTheGameLoopAfterItsStep) {
  sendCloseRequest(window);
  settle();
  GameManager::getInstance().run();
  // The close sets game over during the first step, so run() stops after one step.
  EXPECT_EQ(GameManager::getInstance().getStepCount(), 1);
}

// The requests that every client sends to the X server while recording, by major opcode, as the
// server itself records them.
class RequestRecording {
public:
  // Uses two connections: control creates and disables the context, while data carries the
  // recorded stream that is enabled asynchronously on it. If either connection fails, context
  // stays 0 and started stays false.
  RequestRecording() : p_control(XOpenDisplay(nullptr)), p_data(XOpenDisplay(nullptr)), context(0) {
    if (!p_control || !p_data)
      return;
    XRecordClientSpec clients = XRecordAllClients;
    XRecordRange *p_range = XRecordAllocRange();
    p_range->core_requests.first = 1;
    // All core request opcodes, 1 to 127, from every client.
    p_range->core_requests.last = 127;
    context = XRecordCreateContext(p_control, 0, &clients, 1, &p_range, 1);
    XFree(p_range);
    // XSync makes sure the context exists on the server before the data connection enables it.
    XSync(p_control, False);
    XRecordEnableContextAsync(p_data, context, &RequestRecording::intercept,
                              reinterpret_cast<XPointer>(this));
    // Waits for StartOfData, so requests are counted only once recording is live; isRecording
    // reports whether that happened.
    processUntil(started);
  }
  ~RequestRecording() {
    if (context)
      XRecordFreeContext(p_control, context);
    for (Display *p_display : {p_control, p_data})
      if (p_display)
        XCloseDisplay(p_display);
  }
  RequestRecording(const RequestRecording &) = delete;
  RequestRecording &operator=(const RequestRecording &) = delete;

  bool isRecording() const { return started; }

  // Ends the recording once the server has handed over everything it recorded.
  std::map<int, int> finish() {
    // After disabling, the server sends what it still holds followed by EndOfData, and
    // processUntil reads it all before the counts are returned.
    XRecordDisableContext(p_control, context);
    XSync(p_control, False);
    processUntil(ended);
    return requests;
  }

private:
  // done is a member flag that intercept sets while XRecordProcessReplies runs. The loop tries 500
  // times, 10 ms apart.
  void processUntil(const bool &done) {
    for (int i = 0; i < 500 && !done; i++) {
      XRecordProcessReplies(p_data);
      if (!done)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  static void intercept(XPointer closure, XRecordInterceptData *p_data) {
    auto *p_self = reinterpret_cast<RequestRecording *>(closure);
    if (p_data->category == XRecordStartOfData)
      p_self->started = true;
    else if (p_data->category == XRecordEndOfData)
      p_self->ended = true;
    else if (p_data->category == XRecordFromClient && p_data->data_len > 0)
      p_self->requests[p_data->data[0]]++;
    // Each block handed to the callback is freed here, whatever its category.
    XRecordFreeData(p_data);
  }

  Display *p_control;
  Display *p_data;
  XRecordContext context;
  bool started = false;
  bool ended = false;
  // Request count by major opcode.
  std::map<int, int> requests;
};

TEST_F(InputWindow, OnePollAsksTheServerForTheKeyMapOnceAndForThePointerOnce) {
  // A click queued, the left button and two keys held: a step with every kind of question.
  buttonDown(1, sf::Mouse::Left);
  keyDown("a", sf::Keyboard::A);
  keyDown("Up", sf::Keyboard::Up);
  RequestRecording recording;
  ASSERT_TRUE(recording.isRecording());
  std::vector<Seen> seen = step();
  std::map<int, int> requests = recording.finish();

  // The pointer is still at (1,1) from SetUp. Queued events come first: the click, then the two
  // presses. Then come the held button and the held keys, with Up before A.
  const std::vector<Seen> expected = {
      mouse(CLICKED, Mouse::LEFT, pixelsToSpaces(Vector(1, 1))),
      key(KEY_PRESSED, Keyboard::A),
      key(KEY_PRESSED, Keyboard::UP_ARROW),
      mouse(PRESSED, Mouse::LEFT, pixelsToSpaces(Vector(1, 1))),
      key(KEY_DOWN, Keyboard::UP_ARROW),
      key(KEY_DOWN, Keyboard::A),
  };
  EXPECT_EQ(seen, expected);
  // Answering every held key and the pointer with one QueryKeymap and one QueryPointer means the
  // step reuses one answer per poll instead of asking once per key.
  EXPECT_EQ(requests[X_QueryKeymap], 1);
  EXPECT_EQ(requests[X_QueryPointer], 1);
  keyUp("Up", sf::Keyboard::Up);
  keyUp("a", sf::Keyboard::A);
  buttonUp(1, sf::Mouse::Left);
}

// Every key polled for holding, by the name X gives its symbol.
struct HeldKeyName {
  sf::Keyboard::Key key;
  std::string x_name;
};

// 25 listed keys plus 10 function keys, 26 letters and 10 digits give the 71 checked below.
std::vector<HeldKeyName> heldKeyNames() {
  std::vector<HeldKeyName> names = {
      {sf::Keyboard::Up, "Up"},
      {sf::Keyboard::Down, "Down"},
      {sf::Keyboard::Left, "Left"},
      {sf::Keyboard::Right, "Right"},
      {sf::Keyboard::Space, "space"},
      {sf::Keyboard::Enter, "Return"},
      {sf::Keyboard::Tab, "Tab"},
      {sf::Keyboard::Escape, "Escape"},
      {sf::Keyboard::Pause, "Pause"},
      {sf::Keyboard::Subtract, "KP_Subtract"},
      {sf::Keyboard::Add, "KP_Add"},
      {sf::Keyboard::Tilde, "grave"},
      {sf::Keyboard::Period, "period"},
      {sf::Keyboard::Comma, "comma"},
      {sf::Keyboard::Slash, "slash"},
      {sf::Keyboard::Equal, "equal"},
      {sf::Keyboard::Backslash, "backslash"},
      {sf::Keyboard::Multiply, "KP_Multiply"},
      {sf::Keyboard::Quote, "apostrophe"},
      {sf::Keyboard::Semicolon, "semicolon"},
      {sf::Keyboard::LControl, "Control_L"},
      {sf::Keyboard::RControl, "Control_R"},
      {sf::Keyboard::LShift, "Shift_L"},
      {sf::Keyboard::RShift, "Shift_R"},
      {sf::Keyboard::Backspace, "BackSpace"},
  };
  for (int i = 0; i < 10; i++)
    names.push_back(
        {static_cast<sf::Keyboard::Key>(sf::Keyboard::F1 + i), "F" + std::to_string(i + 1)});
  for (int i = 0; i < 26; i++)
    names.push_back({static_cast<sf::Keyboard::Key>(sf::Keyboard::A + i),
                     std::string(1, static_cast<char>('a' + i))});
  for (int i = 0; i < 10; i++)
    names.push_back({static_cast<sf::Keyboard::Key>(sf::Keyboard::Num0 + i), std::to_string(i)});
  return names;
}

TEST_F(InputWindow, HeldKeysAndButtonsAnswerAsSfmlsQuestionsOneByOne) {
  HeldInput held_input;
  held_input.open(*DisplayManager::getInstance().getWindow());
  const std::vector<HeldKeyName> names = heldKeyNames();
  ASSERT_EQ(names.size(), 71u);
  auto expectSameKeys = [&](const std::string &held) {
    // forget() drops HeldInput's earlier answers, so each comparison reads the state holding now.
    held_input.forget();
    for (const HeldKeyName &name : names)
      EXPECT_EQ(held_input.isKeyDown(name.key), sf::Keyboard::isKeyPressed(name.key))
          << name.x_name << " while " << held << " is held";
  };
  // Each key is held alone while all 71 are compared with SFML, so a wrong mapping shows up as a
  // different key reading down.
  for (const HeldKeyName &name : names) {
    keyDown(name.x_name, name.key);
    expectSameKeys(name.x_name);
    keyUp(name.x_name, name.key);
  }
  expectSameKeys("nothing");

  const std::pair<int, sf::Mouse::Button> buttons[] = {
      {1, sf::Mouse::Left}, {2, sf::Mouse::Middle}, {3, sf::Mouse::Right}};
  // Moves to a known position so pointerPosition can be compared with SFML's.
  moveTo(40, 70);
  for (const auto &[x_button, button] : buttons) {
    buttonDown(x_button, button);
    held_input.forget();
    for (const auto &[unused, asked] : buttons)
      EXPECT_EQ(held_input.isButtonDown(asked), sf::Mouse::isButtonPressed(asked))
          << "button " << x_button << " held, button " << asked << " asked";
    EXPECT_EQ(held_input.pointerPosition(),
              sf::Mouse::getPosition(*DisplayManager::getInstance().getWindow()));
    buttonUp(x_button, button);
  }
}

TEST(InputManager, StartsAndStopsBetweenDisplayAndResourcesTurningKeyRepeatOffAndOn) {
  TempDir temp;
  testing_support::writeFile(temp.file("tq-config.txt"), "window_title:Keys,\n");
  ScopedEnv config_file("TARQUEL_CONFIG", temp.file("tq-config.txt"));
  ScopedEnv log_file("TARQUEL_LOG", temp.file("input.log"));
  PrivateXServer x_server;
  ScopedEnv display("DISPLAY", x_server.display);
  LogManager &log_manager = LogManager::getInstance();
  log_manager.setLogTimeString(false);
  log_manager.setLogStepCount(false);
  // Level 2 lets the start and stop messages through.
  log_manager.setLogLevel(2);

  ASSERT_EQ(GameManager::getInstance().startUp(), 0);
  GameManager::getInstance().shutDown();

  std::vector<std::string> input_lines;
  // "nput" matches both "Input" and "input". Only lines from the input manager and the managers
  // started and stopped around it are kept.
  for (const std::string &line : testing_support::splitLines(readFile(temp.file("input.log"))))
    if (line.find("nput") != std::string::npos || line.find("Display manager") == 0 ||
        line.find("Resource manager") == 0)
      input_lines.push_back(line);
  // The input manager starts after the display and before resources, and stops in reverse order,
  // turning key repeat off at start and back on at shut-down.
  const std::vector<std::string> expected = {
      "Display manager started.", "InputManager::startUp(): Keyboard repeated disabled.",
      "Input manager started.",   "Resource manager started.",
      "Resource manager stopped", "InputManager::shutDown(): Keyboard repeat enabled.",
      "Input manager stopped",    "Display manager stopped",
  };
  EXPECT_EQ(input_lines, expected);
}

TEST(InputManager, MapsEverySfmlKeyCodeToItsEngineKey) {
  struct Pair {
    sf::Keyboard::Key sfml;
    int engine;
  };
  // The keys the engine names; every other code is given code + 97.
  std::vector<Pair> named = {
      {sf::Keyboard::Space, Keyboard::SPACE},
      {sf::Keyboard::Enter, Keyboard::ENTER},
      {sf::Keyboard::Escape, Keyboard::ESCAPE},
      {sf::Keyboard::Tab, Keyboard::TAB},
      {sf::Keyboard::Left, Keyboard::LEFT_ARROW},
      {sf::Keyboard::Right, Keyboard::RIGHT_ARROW},
      {sf::Keyboard::Up, Keyboard::UP_ARROW},
      {sf::Keyboard::Down, Keyboard::DOWN_ARROW},
      {sf::Keyboard::Pause, Keyboard::PAUSE},
      {sf::Keyboard::Subtract, Keyboard::MINUS},
      {sf::Keyboard::Add, Keyboard::PLUS},
      {sf::Keyboard::Tilde, Keyboard::TILDE},
      {sf::Keyboard::Period, Keyboard::PERIOD},
      {sf::Keyboard::Comma, Keyboard::COMMA},
      {sf::Keyboard::Slash, Keyboard::SLASH},
      {sf::Keyboard::Equal, Keyboard::EQUAL},
      {sf::Keyboard::Backslash, Keyboard::BACKSLASH},
      {sf::Keyboard::Multiply, Keyboard::MULTIPLY},
      {sf::Keyboard::Quote, Keyboard::QUOTE},
      {sf::Keyboard::Semicolon, Keyboard::SEMICOLON},
      {sf::Keyboard::LControl, Keyboard::LEFT_CONTROL},
      {sf::Keyboard::RControl, Keyboard::RIGHT_CONTROL},
      {sf::Keyboard::LShift, Keyboard::LEFT_SHIFT},
      {sf::Keyboard::RShift, Keyboard::RIGHT_SHIFT},
      {sf::Keyboard::Num0, Keyboard::NUM0},
      {sf::Keyboard::Backspace, Keyboard::BACKSPACE},
  };
  // 26 listed keys plus 12 function keys, 26 letters and Num1 to Num9 give 73. Num0 is in the list
  // above.
  for (int i = 0; i < 12; i++)
    named.push_back({static_cast<sf::Keyboard::Key>(sf::Keyboard::F1 + i), Keyboard::F1 + i});
  for (int i = 0; i < 26; i++)
    named.push_back({static_cast<sf::Keyboard::Key>(sf::Keyboard::A + i), Keyboard::A + i});
  for (int i = 0; i < 9; i++)
    named.push_back({static_cast<sf::Keyboard::Key>(sf::Keyboard::Num1 + i), Keyboard::NUM1 + i});
  ASSERT_EQ(named.size(), 73u);

  // Every SFML code from Unknown up to KeyCount is converted, and any code not in the list must
  // come out as code plus 97.
  for (int code = sf::Keyboard::Unknown; code < sf::Keyboard::KeyCount; code++) {
    int expected = code + 97;
    for (const Pair &pair : named)
      if (pair.sfml == code)
        expected = pair.engine;
    sf::Event::KeyEvent key_event = {};
    key_event.code = static_cast<sf::Keyboard::Key>(code);
    // All modifiers are set to show that they do not change the key.
    key_event.alt = key_event.control = key_event.shift = true;
    const EventKeyboard event = InputManager::getInstance().toEventKeyboard(key_event);
    EXPECT_EQ(event.getKey(), expected) << "SFML code " << code;
    // The conversion fills in only the key, leaving the action undefined.
    EXPECT_EQ(event.getKeyboardAction(), UNDEFINED_KEYBOARD_ACTION);
    EXPECT_EQ(event.getType(), KEYBOARD_EVENT);
  }
}

TEST(InputManager, AcceptsOnlyKeyboardAndMouseInterest) {
  InputManager &input_manager = InputManager::getInstance();
  EXPECT_EQ(input_manager.getType(), "InputManager");
  EXPECT_TRUE(input_manager.isValid(KEYBOARD_EVENT));
  EXPECT_TRUE(input_manager.isValid(MOUSE_EVENT));
  // Only the two exact type names are accepted; near names, a different case and the empty string
  // are refused.
  for (const char *other : {"tq-step", "tq-view", "tq-keyboard-network", "TQ-KEYBOARD", ""})
    EXPECT_FALSE(input_manager.isValid(other)) << other;
}

// A started log in a scratch file, its lines bare and flushed.
class InputLog : public testing_support::LoggedTest {
protected:
  void SetUp() override {
    LogManager &log_manager = LogManager::getInstance();
    log_manager.setLogTimeString(false);
    log_manager.setLogStepCount(false);
    log_manager.setFlush(true);
    ASSERT_EQ(log_manager.startUp(), 0);
  }
  void TearDown() override { LogManager::getInstance().shutDown(); }
};

TEST_F(InputLog, RefusesToStartBeforeTheDisplay) {
  // Starting with no display manager running fails with -1 and leaves the manager stopped.
  EXPECT_EQ(InputManager::getInstance().startUp(), -1);
  EXPECT_FALSE(InputManager::getInstance().isStarted());
  EXPECT_EQ(logText(),
            "InputManager::startUp(): Error starting InputManager. DisplayManager must be "
            "started first.\n");
}

TEST_F(InputLog, HeadlessStartsWithoutAWindowAndSendsNothing) {
  // Headless mode lets the input manager start with no window.
  Config::getInstance().loadConfig("headless:true,");
  ASSERT_EQ(WorldManager::getInstance().startUp(), 0);
  Recorder *p_recorder = new Recorder;
  // Level 5 lets the startup messages through; it is set back to 0 at the end of the test.
  LogManager::getInstance().setLogLevel(5);

  EXPECT_EQ(InputManager::getInstance().startUp(), 0);
  // A second startUp still returns 0, but it logs a warning that the manager was already started.
  EXPECT_EQ(InputManager::getInstance().startUp(), 0);
  InputManager::getInstance().getInput();

  EXPECT_TRUE(InputManager::getInstance().isStarted());
  // In headless mode getInput sends nothing to the recorder.
  EXPECT_TRUE(p_recorder->seen.empty());
  const std::string started = "InputManager::startUp(): not doing input since in headless mode.\n"
                              "InputManager::startUp(): successfully started.\n";
  EXPECT_EQ(logText(), started +
                           "InputManager::startUp(): not doing input since in headless mode.\n" +
                           "Manager::startUp(): Warning! InputManager already started.\n" +
                           "InputManager::startUp(): successfully started.\n");
  LogManager::getInstance().setLogLevel(0);
  WorldManager::getInstance().shutDown();
}

TEST_F(InputLog, WithoutAWindowGetInputOnlyReportsIt) {
  InputManager::getInstance().getInput();
  // With no window and not headless, getInput only logs the missing window.
  EXPECT_EQ(logText(),
            "InputManager::getInput(): DisplayManager unexpectedly returned null window!\n");
}

// Plays a script of events, one list per step.
class ScriptedSource : public InputSource {
public:
  explicit ScriptedSource(std::vector<std::vector<InputEvent>> steps) : steps(std::move(steps)) {}
  void collect(std::vector<InputEvent> &events) override {
    // Past the end of the script nothing is added, though next keeps counting.
    if (next < steps.size())
      events.insert(events.end(), steps[next].begin(), steps[next].end());
    next++;
  }

private:
  std::vector<std::vector<InputEvent>> steps;
  size_t next = 0;
};

// Whether a key or button is down comes from the delivered events, whatever their source.
TEST_F(InputLog, KeysAreDownFromPressToReleaseAndButtonsInTheStepsThatReportThem) {
  Config::getInstance().loadConfig("headless:true,");
  const InputEvent left_pressed = InputEvent::keyboard(Keyboard::LEFT_ARROW, KEY_PRESSED);
  const InputEvent left_released = InputEvent::keyboard(Keyboard::LEFT_ARROW, KEY_RELEASED);
  const InputEvent f11_pressed = InputEvent::keyboard(Keyboard::F11, KEY_PRESSED);
  const InputEvent space_held = InputEvent::keyboard(Keyboard::SPACE, KEY_DOWN);
  const InputEvent left_click = InputEvent::mouse(CLICKED, Mouse::LEFT, Vector(1, 1));
  const InputEvent right_held = InputEvent::mouse(PRESSED, Mouse::RIGHT, Vector(1, 1));
  const InputEvent moved = InputEvent::mouse(MOVED, Mouse::UNDEFINED_MOUSE_BUTTON, Vector(2, 2));
  struct Step {
    std::vector<InputEvent> events;
    bool left, f11, space, left_button, right_button;
  };
  // Keys stay down from PRESSED until RELEASED, and a KEY_DOWN alone is enough, as with space.
  // Buttons are down only in a step that reports them, whether by CLICKED or PRESSED. A press and
  // release in one step leaves the key up.
  const std::vector<Step> steps = {
      {{left_pressed, f11_pressed}, true, true, false, false, false},
      // Nothing new: keys stay down until released.
      {{}, true, true, false, false, false},
      {{space_held, left_click}, true, true, true, true, false},
      {{left_released, right_held, moved}, false, true, true, false, true},
      // A tap within one step ends up.
      {{left_pressed, left_released}, false, true, true, false, false},
  };
  std::vector<std::vector<InputEvent>> script;
  for (const Step &step : steps)
    script.push_back(step.events);
  ScriptedSource source(script);
  InputManager &input_manager = InputManager::getInstance();
  // Replaces the input the manager reads with the script, so each getInput plays one step of it.
  input_manager.setSource(&source);
  for (size_t i = 0; i < steps.size(); i++) {
    SCOPED_TRACE(testing::Message() << "step " << i);
    input_manager.getInput();
    EXPECT_EQ(input_manager.isKeyDown(Keyboard::LEFT_ARROW), steps[i].left);
    EXPECT_EQ(input_manager.isKeyDown(Keyboard::F11), steps[i].f11);
    EXPECT_EQ(input_manager.isKeyDown(Keyboard::SPACE), steps[i].space);
    EXPECT_EQ(input_manager.isButtonDown(Mouse::LEFT), steps[i].left_button);
    EXPECT_EQ(input_manager.isButtonDown(Mouse::RIGHT), steps[i].right_button);
    EXPECT_FALSE(input_manager.isButtonDown(Mouse::MIDDLE));
  }
  // Clears the source before the local one goes out of scope.
  input_manager.setSource(nullptr);
}

} // namespace
