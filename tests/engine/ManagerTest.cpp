/*
 * Tests the engine's base event manager: its started flag, its type name, and its interest table,
 * which maps each event type to the objects registered for it. Subclasses decide through isValid
 * which types they take; registration is refused once tq::MAX_EVENTS types each hold an object.
 * Log output is captured from standard error and compared exactly, so the expected strings fix
 * each message's wording.
 */
#include "Manager.h"
#include "Event.h"
#include "EventStep.h"
#include "LogManager.h"

#include <gtest/gtest.h>

#include <string>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// A manager that delivers every event type.
class AnyEventManager : public tq::Manager {
public:
  // Accepting every type lets the tests reach the interest table's own limits instead of the type
  // check.
  AnyEventManager() { setType("AnyEventManager"); }
  bool isValid(std::string) const override { return true; }
};

// A manager whose acceptance of types can be switched off after registrations were made.
class SwitchableManager : public tq::Manager {
public:
  // Keeping the base type name, its log lines read Manager(Manager).
  bool isValid(std::string) const override { return accepting; }
  // Read at dispatch as well as at registration; clearing it after registering shows onEvent
  // checks the type again.
  bool accepting = true;
};

// Distinct addresses standing in for objects; the interest table stores them and never looks
// inside while nothing is dispatched.
tq::Object *fakeObject(int n) {
  // Eight one-byte slots give up to eight distinct addresses; the tests use indices 0 to 2.
  static char slots[8];
  return reinterpret_cast<tq::Object *>(&slots[n]);
}

// Captures what the log writes to standard error (it has no file here), without the time.
class ManagerLog : public testing::Test {
protected:
  void SetUp() override {
    // Without the time string each captured line is the same on every run and can be compared
    // exactly.
    tq::LogManager::getInstance().setLogTimeString(false);
    tq::LogManager::getInstance().setLogLevel(1);
    CaptureStderr();
  }
  // Ends the capture begun in SetUp; each test calls it once, after the calls under test.
  std::string logged() { return GetCapturedStderr(); }
};

TEST(Manager, StartsNamedManagerAndNotStarted) {
  tq::Manager manager;
  EXPECT_EQ(manager.getType(), "Manager");
  EXPECT_FALSE(manager.isStarted());
  manager.setType("Other");
  EXPECT_EQ(manager.getType(), "Other");
}

TEST(Manager, StartUpAndShutDownFlipTheStartedFlag) {
  tq::Manager manager;
  EXPECT_EQ(manager.startUp(), 0);
  EXPECT_TRUE(manager.isStarted());
  manager.shutDown();
  EXPECT_FALSE(manager.isStarted());
}

// The second startUp still returns 0 and the second shutDown does nothing more; each logs one
// warning naming the subclass's type.
TEST_F(ManagerLog, StartingTwiceOrStoppingUnstartedOnlyWarns) {
  AnyEventManager manager;
  manager.startUp();
  EXPECT_EQ(manager.startUp(), 0);
  EXPECT_TRUE(manager.isStarted());
  manager.shutDown();
  manager.shutDown();
  EXPECT_FALSE(manager.isStarted());
  EXPECT_EQ(logged(), "   0 Manager::startUp(): Warning! AnyEventManager already started.\n"
                      "   0 Manager::shutDown(): Warning! AnyEventManager not started.\n");
}

// The base isValid refuses every type; the single expected line shows only registration logs its
// refusal, while the failed unregistration logs nothing.
TEST_F(ManagerLog, BaseManagerRefusesEveryRegistrationWithAMessage) {
  tq::Manager manager;
  tq::LogManager::getInstance().setLogLevel(0);
  EXPECT_EQ(manager.registerInterest(fakeObject(0), "tq-step"), -1);
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "tq-step"), -1);
  EXPECT_EQ(
      logged(),
      "   0 Manager(Manager)::registerInterest(): Event 'tq-step' not valid for this Manager\n");
}

// A default Event has type tq-undefined; onEvent returns how many objects received it, here 0,
// with a warning.
TEST_F(ManagerLog, UndefinedEventReachesNobody) {
  AnyEventManager manager;
  tq::Event undefined;
  EXPECT_EQ(manager.onEvent(&undefined), 0);
  EXPECT_EQ(logged(),
            "   0 Manager(AnyEventManager)::onEvent(): Warning! Event type tq-undefined is "
            "undefined.\n");
}

// The base manager refuses tq-step, so dispatch logs an error rather than a warning.
TEST_F(ManagerLog, EventOfATypeItDoesNotHandleReachesNobody) {
  tq::Manager manager;
  tq::EventStep step(0);
  EXPECT_EQ(manager.onEvent(&step), 0);
  EXPECT_EQ(logged(), "   0 Manager(Manager)::onEvent(): Error! Event type tq-step not valid.\n");
}

// A registration made while the type was accepted is not enough for delivery once it is rejected.
TEST_F(ManagerLog, RejectedTypeReachesNobodyEvenWhenRegistered) {
  SwitchableManager manager;
  ASSERT_EQ(manager.registerInterest(fakeObject(0), "tq-step"), 0);
  manager.accepting = false;
  tq::EventStep step(3);
  EXPECT_EQ(manager.onEvent(&step), 0);
  EXPECT_EQ(logged(), "   0 Manager(Manager)::onEvent(): Error! Event type tq-step not valid.\n");
}

// Once tq::MAX_EVENTS types hold objects, a new type is refused with no log line, unlike the
// refusals above.
TEST_F(ManagerLog, FullTableRefusesA101stTypeSilently) {
  AnyEventManager manager;
  for (int i = 0; i < tq::MAX_EVENTS; i++)
    ASSERT_EQ(manager.registerInterest(fakeObject(0), "type-" + std::to_string(i)), 0);
  EXPECT_EQ(manager.registerInterest(fakeObject(0), "one-too-many"), -1);
  // Known types still take more objects.
  EXPECT_EQ(manager.registerInterest(fakeObject(1), "type-42"), 0);
  // Emptying one type makes room for a new one.
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "type-7"), 0);
  // type-7 lost its only object and with it its slot, so one-too-many fits and and-another, one
  // type beyond, is refused again.
  EXPECT_EQ(manager.registerInterest(fakeObject(0), "one-too-many"), 0);
  EXPECT_EQ(manager.registerInterest(fakeObject(0), "and-another"), -1);
  EXPECT_EQ(logged(), "");
}

// Fills MAX_EVENTS - 1 slots with type-i and the last with shared, so whether a new type fits
// depends only on shared.
TEST(Manager, TypeStaysWhileAnyObjectIsRegisteredForIt) {
  AnyEventManager manager;
  for (int i = 0; i < tq::MAX_EVENTS - 1; i++)
    ASSERT_EQ(manager.registerInterest(fakeObject(0), "type-" + std::to_string(i)), 0);
  ASSERT_EQ(manager.registerInterest(fakeObject(1), "shared"), 0);
  ASSERT_EQ(manager.registerInterest(fakeObject(2), "shared"), 0);
  ASSERT_EQ(manager.unregisterInterest(fakeObject(1), "shared"), 0);
  // "shared" still holds one object, so the table is still full.
  EXPECT_EQ(manager.registerInterest(fakeObject(0), "new"), -1);
  ASSERT_EQ(manager.unregisterInterest(fakeObject(2), "shared"), 0);
  EXPECT_EQ(manager.registerInterest(fakeObject(0), "new"), 0);
}

// A match needs the same object and the same type, compared case-sensitively; once the one match
// is removed, repeating it fails.
TEST(Manager, UnregisterNeedsAMatchingRegistration) {
  AnyEventManager manager;
  ASSERT_EQ(manager.registerInterest(fakeObject(0), "a"), 0);
  EXPECT_EQ(manager.unregisterInterest(fakeObject(1), "a"), -1);
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "b"), -1);
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "A"), -1);
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "a"), 0);
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "a"), -1);
}

// Registrations count up: the same object and type twice needs two removals before a third fails.
TEST(Manager, RegisteringTwiceNeedsTwoUnregistrations) {
  AnyEventManager manager;
  ASSERT_EQ(manager.registerInterest(fakeObject(0), "a"), 0);
  ASSERT_EQ(manager.registerInterest(fakeObject(0), "a"), 0);
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "a"), 0);
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "a"), 0);
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "a"), -1);
}

TEST(Manager, NullObjectIsRefused) {
  AnyEventManager manager;
  EXPECT_EQ(manager.registerInterest(nullptr, "a"), -1);
  // The refused type took no slot.
  for (int i = 0; i < tq::MAX_EVENTS; i++)
    ASSERT_EQ(manager.registerInterest(fakeObject(0), "type-" + std::to_string(i)), 0);
}

// shutDown leaves the interest table as it is, so a registration made while started can still be
// removed afterwards.
TEST(Manager, InterestsOutliveShutDown) {
  AnyEventManager manager;
  manager.startUp();
  ASSERT_EQ(manager.registerInterest(fakeObject(0), "a"), 0);
  manager.shutDown();
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "a"), 0);
}

} // namespace
