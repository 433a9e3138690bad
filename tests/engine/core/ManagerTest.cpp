/*
 * Tests the Manager base class: its type name and started flag, the warnings for starting twice or
 * stopping when not started, and the interest table that maps event type strings to registered
 * objects and holds at most tq::MAX_EVENTS types. Two small subclasses override isValid, which
 * onEvent checks at dispatch and which decides whether registration is accepted; the base Manager
 * refuses tq-step. The table tests pass fake object addresses because nothing is delivered to
 * them. ManagerDispatch instead files real Probe objects in a started world and checks onEvent's
 * delivery count and order, the skipping of inactive objects, and what happens when a handler
 * changes the registrations. ManagerLog captures standard error, where the log writes while it has
 * no file.
 */
#include "core/Manager.h"
#include "core/Event.h"
#include "core/EventStep.h"
#include "core/LogManager.h"
#include "WorldTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// A manager that delivers every event type.
class AnyEventManager : public tq::Manager {
public:
  // The type names the manager in the log's warnings, as the expected text shows.
  AnyEventManager() { setType("AnyEventManager"); }
  // Accepts every type, even tq-undefined at registration; onEvent still refuses to deliver that
  // type.
  bool isValid(std::string) const override { return true; }
};

// A manager whose acceptance of types can be switched off after registrations were made.
class SwitchableManager : public tq::Manager {
public:
  // Turning accepting off after registering shows that onEvent checks isValid again at dispatch.
  bool isValid(std::string) const override { return accepting; }
  bool accepting = true;
};

// Distinct addresses standing in for objects; the interest table stores them and never looks
// inside while nothing is dispatched.
tq::Object *fakeObject(int n) {
  // Static storage keeps the addresses valid and distinct across calls; n must stay below 8.
  static char slots[8];
  return reinterpret_cast<tq::Object *>(&slots[n]);
}

// Captures what the log writes to standard error (it has no file here), without the time.
class ManagerLog : public testing::Test {
protected:
  void SetUp() override {
    tq::LogManager::getInstance().setLogTimeString(false);
    // Level 1 lets the start-up and shut-down warnings through. Capture begins here, and each test
    // ends it by calling logged().
    tq::LogManager::getInstance().setLogLevel(1);
    CaptureStderr();
  }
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

TEST_F(ManagerLog, StartingTwiceOrStoppingUnstartedOnlyWarns) {
  AnyEventManager manager;
  manager.startUp();
  // A second start still returns 0, unlike the log manager's -1, and only logs a warning.
  EXPECT_EQ(manager.startUp(), 0);
  EXPECT_TRUE(manager.isStarted());
  manager.shutDown();
  manager.shutDown();
  EXPECT_FALSE(manager.isStarted());
  EXPECT_EQ(logged(), "   0 Manager::startUp(): Warning! AnyEventManager already started.\n"
                      "   0 Manager::shutDown(): Warning! AnyEventManager not started.\n");
}

TEST_F(ManagerLog, BaseManagerRefusesEveryRegistrationWithAMessage) {
  tq::Manager manager;
  tq::LogManager::getInstance().setLogLevel(0);
  // The message appears even at level 0, and the failed unregister adds no message of its own.
  EXPECT_EQ(manager.registerInterest(fakeObject(0), "tq-step"), -1);
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "tq-step"), -1);
  EXPECT_EQ(
      logged(),
      "   0 Manager(Manager)::registerInterest(): Event 'tq-step' not valid for this Manager\n");
}

TEST_F(ManagerLog, UndefinedEventReachesNobody) {
  AnyEventManager manager;
  tq::Event undefined;
  // tq-undefined is never delivered, even by a manager that accepts every type; onEvent reports 0
  // deliveries.
  EXPECT_EQ(manager.onEvent(&undefined), 0);
  EXPECT_EQ(logged(),
            "   0 Manager(AnyEventManager)::onEvent(): Warning! Event type tq-undefined is "
            "undefined.\n");
}

TEST_F(ManagerLog, EventOfATypeItDoesNotHandleReachesNobody) {
  tq::Manager manager;
  tq::EventStep step(0);
  EXPECT_EQ(manager.onEvent(&step), 0);
  EXPECT_EQ(logged(), "   0 Manager(Manager)::onEvent(): Error! Event type tq-step not valid.\n");
}

TEST_F(ManagerLog, RejectedTypeReachesNobodyEvenWhenRegistered) {
  SwitchableManager manager;
  ASSERT_EQ(manager.registerInterest(fakeObject(0), "tq-step"), 0);
  manager.accepting = false;
  tq::EventStep step(3);
  // The registration succeeded, but dispatch rechecks the type, logs an error and delivers
  // nothing.
  EXPECT_EQ(manager.onEvent(&step), 0);
  EXPECT_EQ(logged(), "   0 Manager(Manager)::onEvent(): Error! Event type tq-step not valid.\n");
}

TEST_F(ManagerLog, FullTableRefusesA101stTypeSilently) {
  AnyEventManager manager;
  for (int i = 0; i < tq::MAX_EVENTS; i++)
    ASSERT_EQ(manager.registerInterest(fakeObject(0), "type-" + std::to_string(i)), 0);
  // The table is full, so a new type is refused with -1 and nothing is logged.
  EXPECT_EQ(manager.registerInterest(fakeObject(0), "one-too-many"), -1);
  // Known types still take more objects.
  EXPECT_EQ(manager.registerInterest(fakeObject(1), "type-42"), 0);
  // Emptying one type makes room for a new one.
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "type-7"), 0);
  // Removing the only object of type-7 frees its slot, so exactly one new type fits again.
  EXPECT_EQ(manager.registerInterest(fakeObject(0), "one-too-many"), 0);
  EXPECT_EQ(manager.registerInterest(fakeObject(0), "and-another"), -1);
  EXPECT_EQ(logged(), "");
}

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

TEST(Manager, UnregisterNeedsAMatchingRegistration) {
  AnyEventManager manager;
  ASSERT_EQ(manager.registerInterest(fakeObject(0), "a"), 0);
  // A removal must match both the object and the exact, case-sensitive type string; a second
  // removal of the same pair fails.
  EXPECT_EQ(manager.unregisterInterest(fakeObject(1), "a"), -1);
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "b"), -1);
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "A"), -1);
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "a"), 0);
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "a"), -1);
}

TEST(Manager, RegisteringTwiceNeedsTwoUnregistrations) {
  AnyEventManager manager;
  ASSERT_EQ(manager.registerInterest(fakeObject(0), "a"), 0);
  // A duplicate registration is kept as its own entry, so each removal takes out one.
  ASSERT_EQ(manager.registerInterest(fakeObject(0), "a"), 0);
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "a"), 0);
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "a"), 0);
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "a"), -1);
}

TEST(Manager, NullObjectIsRefused) {
  AnyEventManager manager;
  // The null object is refused before a type slot is taken, so afterwards all MAX_EVENTS types
  // still fit.
  EXPECT_EQ(manager.registerInterest(nullptr, "a"), -1);
  // The refused type took no slot.
  for (int i = 0; i < tq::MAX_EVENTS; i++)
    ASSERT_EQ(manager.registerInterest(fakeObject(0), "type-" + std::to_string(i)), 0);
}

TEST(Manager, InterestsOutliveShutDown) {
  AnyEventManager manager;
  manager.startUp();
  ASSERT_EQ(manager.registerInterest(fakeObject(0), "a"), 0);
  manager.shutDown();
  // shutDown leaves the interest table untouched.
  EXPECT_EQ(manager.unregisterInterest(fakeObject(0), "a"), 0);
}

// Dispatch to real objects filed in a started world.
class ManagerDispatch : public world_test::WorldTest {
protected:
  AnyEventManager manager;
  // Builds a plain Event carrying any type string, with no subclass needed.
  tq::Event eventOf(const std::string &type) {
    tq::Event event;
    event.setType(type);
    return event;
  }
};

TEST_F(ManagerDispatch, ActiveRegisteredObjectsReceiveTheEventInRegistrationOrder) {
  std::vector<tq::Object *> order;
  auto record = [&](world_test::Probe *p_self, const tq::Event *) { order.push_back(p_self); };
  world_test::Probe *p_second = new world_test::Probe;
  // Created after p_second but registered first; delivery follows registration order, not creation
  // order.
  world_test::Probe *p_first = new world_test::Probe;
  world_test::Probe *p_asleep = new world_test::Probe;
  world_test::Probe *p_other_type = new world_test::Probe;
  for (world_test::Probe *p : {p_first, p_second, p_asleep}) {
    p->on_event = record;
    ASSERT_EQ(manager.registerInterest(p, "ping"), 0);
  }
  ASSERT_EQ(manager.registerInterest(p_other_type, "pong"), 0);
  // The asleep object stays registered but is skipped and not counted, so onEvent returns 2.
  p_asleep->setActive(false);

  tq::Event ping = eventOf("ping");
  EXPECT_EQ(manager.onEvent(&ping), 2);
  EXPECT_EQ(order, (std::vector<tq::Object *>{p_first, p_second}));
  EXPECT_TRUE(p_other_type->received.empty());
}

TEST_F(ManagerDispatch, ObjectRegisteredTwiceIsSentTheEventTwice) {
  world_test::Probe *p_o = new world_test::Probe;
  ASSERT_EQ(manager.registerInterest(p_o, "ping"), 0);
  ASSERT_EQ(manager.registerInterest(p_o, "ping"), 0);
  tq::Event ping = eventOf("ping");
  // The two entries give two deliveries; after one is removed, the count drops to 1.
  EXPECT_EQ(manager.onEvent(&ping), 2);
  EXPECT_EQ(p_o->count("ping"), 2);
  ASSERT_EQ(manager.unregisterInterest(p_o, "ping"), 0);
  EXPECT_EQ(manager.onEvent(&ping), 1);
}

TEST_F(ManagerDispatch, LaterTypesStillReachTheirObjectsWhenAnEarlierTypeEmpties) {
  world_test::Probe *p_a = new world_test::Probe;
  world_test::Probe *p_b = new world_test::Probe;
  world_test::Probe *p_c = new world_test::Probe;
  ASSERT_EQ(manager.registerInterest(p_a, "A"), 0);
  ASSERT_EQ(manager.registerInterest(p_b, "B"), 0);
  ASSERT_EQ(manager.registerInterest(p_c, "C"), 0);
  // Emptying type B must not cut off C, which was registered after it.
  ASSERT_EQ(manager.unregisterInterest(p_b, "B"), 0);
  for (const char *type : {"A", "B", "C"}) {
    tq::Event event = eventOf(type);
    EXPECT_EQ(manager.onEvent(&event), std::string(type) == "B" ? 0 : 1) << type;
  }
  EXPECT_EQ(p_a->count("A"), 1);
  EXPECT_EQ(p_c->count("C"), 1);
}

TEST_F(ManagerDispatch, RegistrationChangesDuringDispatchTakeEffectNextTime) {
  world_test::Probe *p_leaver = new world_test::Probe;
  world_test::Probe *p_stayer = new world_test::Probe;
  world_test::Probe *p_newcomer = new world_test::Probe;
  // While the first ping is being delivered, this handler removes itself and the stayer and adds
  // the newcomer.
  p_leaver->on_event = [&](world_test::Probe *p_self, const tq::Event *) {
    manager.unregisterInterest(p_self, "ping");
    manager.unregisterInterest(p_stayer, "ping");
    manager.registerInterest(p_newcomer, "ping");
  };
  ASSERT_EQ(manager.registerInterest(p_leaver, "ping"), 0);
  ASSERT_EQ(manager.registerInterest(p_stayer, "ping"), 0);

  tq::Event ping = eventOf("ping");
  // The stayer still gets the first ping and the newcomer does not, so dispatch uses the list as
  // it stood when onEvent began.
  EXPECT_EQ(manager.onEvent(&ping), 2);
  EXPECT_EQ(p_stayer->count("ping"), 1);
  EXPECT_EQ(p_newcomer->count("ping"), 0);
  // The second ping reaches only the newcomer, and the leaver has still received just one.
  EXPECT_EQ(manager.onEvent(&ping), 1);
  EXPECT_EQ(p_newcomer->count("ping"), 1);
  EXPECT_EQ(p_leaver->count("ping"), 1);
}

TEST_F(ManagerDispatch, UndefinedEventCallsNoHandlerWhateverIsRegistered) {
  world_test::Probe *p_o = new world_test::Probe;
  // Registering for tq-undefined succeeds, but dispatch never delivers that type.
  ASSERT_EQ(manager.registerInterest(p_o, tq::UNDEFINED_EVENT), 0);
  tq::Event undefined;
  EXPECT_EQ(manager.onEvent(&undefined), 0);
  EXPECT_TRUE(p_o->received.empty());
}

} // namespace
