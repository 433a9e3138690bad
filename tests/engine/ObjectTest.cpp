/*
 * Tests the engine's Object in the world set up by world_test::WorldTest: ids and default state,
 * range checks on altitude and solidness, velocity and acceleration, interest routed to the
 * manager that delivers each event type, sprites and boxes, and path following. Probe objects
 * record the events they receive. Log text is searched with find, so these tests check that a
 * message appears, not the whole log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Event.h"
#include "EventPath.h"
#include "GameManager.h"
#include "InputManager.h"
#include "NetworkManager.h"
#include "ResourceManager.h"
#include "TestSupport.h"
#include "WorldTestSupport.h"

using namespace tq;
using world_test::holds;
using world_test::Probe;

namespace {

// logText and dir, used below, come from this base fixture.
class ObjectTest : public world_test::WorldTest {};

// Builds a Path over the given waypoints with setNodes.
Path pathThrough(std::vector<Vector> nodes) {
  Path path;
  path.setNodes(nodes);
  return path;
}

Event eventOfType(const std::string &type) {
  Event event;
  event.setType(type);
  return event;
}

// Ids are handed out from 1 in creation order; setId(10) moves the counter so the next is 11,
// while setId(5), below it, leaves the next at 12.
TEST_F(ObjectTest, IdsCountUpAndSetIdKeepsTheCounterAhead) {
  Object *p_first = new Object;
  Object *p_second = new Object;
  EXPECT_EQ(p_first->getId(), 1);
  EXPECT_EQ(p_second->getId(), 2);

  p_first->setId(10);
  EXPECT_EQ((new Object)->getId(), 11);

  p_second->setId(5);
  EXPECT_EQ(p_second->getId(), 5);
  EXPECT_EQ((new Object)->getId(), 12);
}

TEST_F(ObjectTest, NewObjectHasTheDefaultState) {
  Object *p_o = new Object;
  EXPECT_EQ(p_o->getType(), "(Undefined)");
  EXPECT_EQ(p_o->getPosition(), Vector(1, 1));
  EXPECT_EQ(p_o->getAltitude(), 2);
  EXPECT_EQ(p_o->getSolidness(), HARD);
  EXPECT_TRUE(p_o->isActive());
  EXPECT_TRUE(p_o->isVisible());
  // The default box has extents just under 1 and its corner half a cell back, centring it on the
  // object.
  EXPECT_TRUE(p_o->getBox() == Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f));
  EXPECT_EQ(p_o->getVelocity(), Vector(0, 0));
  EXPECT_FALSE(p_o->getNoSoft());
  EXPECT_FALSE(p_o->getAvoidCollisions());
  EXPECT_EQ(p_o->getShape().getType(), UNDEFINED_SHAPE);
  EXPECT_TRUE(p_o->isModified());
  // The loop counts on the attributes being consecutive enum values from ID to AVOID_COLLISIONS.
  for (int attr = ID; attr <= AVOID_COLLISIONS; attr++)
    EXPECT_TRUE(p_o->isModified(static_cast<ObjectAttribute>(attr))) << attr;
}

// Valid altitudes are 0 to MAX_ALTITUDE, shown in the message as 4; 5 and -1 are refused and leave
// the default 2.
TEST_F(ObjectTest, AltitudeOutsideTheLayersIsRefusedWithAMessage) {
  Object *p_o = new Object;
  for (int altitude : {5, -1}) {
    SCOPED_TRACE(altitude);
    EXPECT_EQ(p_o->setAltitude(altitude), -1);
    EXPECT_EQ(p_o->getAltitude(), 2);
    EXPECT_NE(logText().find("Object::setAltitude(): Altitude " + std::to_string(altitude) +
                             " not in range [0,4].  Ignored."),
              std::string::npos);
  }
  EXPECT_EQ(p_o->setAltitude(2), 0);
  EXPECT_EQ(p_o->setAltitude(MAX_ALTITUDE), 0);
  EXPECT_EQ(p_o->getAltitude(), MAX_ALTITUDE);
}

// Casting 3 and -1 to Solidness gives values outside the three classes, which are refused and
// leave HARD; SPECTRAL is accepted and counts as not solid.
TEST_F(ObjectTest, SolidnessOutsideTheThreeClassesIsRefusedWithAMessage) {
  Object *p_o = new Object;
  for (int value : {3, -1}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(p_o->setSolidness(static_cast<Solidness>(value)), -1);
    EXPECT_EQ(p_o->getSolidness(), HARD);
    EXPECT_NE(logText().find("Object::setSolidness(): Solidness " + std::to_string(value) +
                             " not one of HARD, SOFT or SPECTRAL."),
              std::string::npos);
  }
  EXPECT_EQ(p_o->setSolidness(SPECTRAL), 0);
  EXPECT_FALSE(p_o->isSolid());
}

// A (3, 4) velocity has speed 5 and unit direction (0.6, 0.8); predictPosition adds one step of
// velocity. A zero velocity gives direction (0, 0).
TEST_F(ObjectTest, VelocitySplitsIntoSpeedAndDirection) {
  Object *p_o = new Object;
  p_o->setVelocity(Vector(3, 4));
  EXPECT_FLOAT_EQ(p_o->getSpeed(), 5);
  EXPECT_FLOAT_EQ(p_o->getDirection().getX(), 0.6f);
  EXPECT_FLOAT_EQ(p_o->getDirection().getY(), 0.8f);
  EXPECT_EQ(p_o->predictPosition(), p_o->getPosition() + p_o->getVelocity());

  p_o->setVelocity(Vector(0, 0));
  EXPECT_EQ(p_o->getSpeed(), 0);
  EXPECT_EQ(p_o->getDirection(), Vector(0, 0));
}

// Each stepAcceleration adds the acceleration once: from rest, (0, 0.5) gives speed 0.5 and then
// 1, and a zero acceleration leaves the speed as it is.
TEST_F(ObjectTest, AccelerationAddsToTheVelocity) {
  Object *p_o = new Object;
  p_o->setAcceleration(Vector(0, 0.5f));
  p_o->stepAcceleration();
  EXPECT_FLOAT_EQ(p_o->getSpeed(), 0.5f);
  EXPECT_EQ(p_o->getDirection(), Vector(0, 1));
  p_o->stepAcceleration();
  EXPECT_FLOAT_EQ(p_o->getSpeed(), 1);

  p_o->setAcceleration(Vector(0, 0));
  p_o->stepAcceleration();
  EXPECT_FLOAT_EQ(p_o->getSpeed(), 1);
}

// For each type one Probe registers, the named manager's onEvent reaches it once and returns 1,
// and after delete the same event reaches nobody, so deleting an object drops its registration; a
// custom type such as unlock goes to the world manager.
TEST_F(ObjectTest, InterestGoesToTheManagerThatDeliversTheType) {
  struct Case {
    std::string type;
    Manager &manager;
  };
  const std::vector<Case> cases = {
      {"tq-keyboard", InputManager::getInstance()},
      {"tq-mouse", InputManager::getInstance()},
      {"tq-step", GameManager::getInstance()},
      {"tq-network", NetworkManager::getInstance()},
      {"tq-keyboard-network", NetworkManager::getInstance()},
      {"tq-mouse-network", NetworkManager::getInstance()},
      {"tq-custom-network", NetworkManager::getInstance()},
      {"tq-view", WorldManager::getInstance()},
      {"unlock", WorldManager::getInstance()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    Probe *p_o = new Probe;
    ASSERT_EQ(p_o->registerInterest(c.type), 0);
    EXPECT_EQ(p_o->getEventCount(), 1);
    EXPECT_EQ(p_o->getEventName(0), c.type);
    Event event = eventOfType(c.type);
    EXPECT_EQ(c.manager.onEvent(&event), 1);
    EXPECT_EQ(p_o->count(c.type), 1);
    delete p_o;
    EXPECT_EQ(c.manager.onEvent(&event), 0);
  }
}

// The world manager's isValid refuses these two types, and the object's event count stays 0.
TEST_F(ObjectTest, CollisionAndOutCannotBeRegisteredFor) {
  Object *p_o = new Object;
  for (std::string type : {"tq-collision", "tq-out"}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(p_o->registerInterest(type), -1);
    EXPECT_NE(logText().find("WorldManager::isValid(): Event " + type + " handled automatically."),
              std::string::npos);
  }
  EXPECT_EQ(p_o->getEventCount(), 0);
}

// MAX_OBJ_EVENTS is the object's own limit, 100 here; the 101st type is refused with a log line,
// unlike the manager table's silent refusal.
TEST_F(ObjectTest, TheHundredAndFirstEventTypeIsRefused) {
  Object *p_o = new Object;
  for (int i = 0; i < MAX_OBJ_EVENTS; i++)
    ASSERT_EQ(p_o->registerInterest("type-" + std::to_string(i)), 0) << i;
  EXPECT_EQ(p_o->registerInterest("one-too-many"), -1);
  EXPECT_EQ(p_o->getEventCount(), 100);
  EXPECT_NE(logText().find("Object::registerInterest(): maximum (100) reached, cannot register "
                           "for event 'one-too-many'"),
            std::string::npos);
}

// Removing b from a, b, c leaves a then c: later names shift down one place rather than the last
// filling the gap.
TEST_F(ObjectTest, UnregisteringKeepsTheOrderOfTheRest) {
  Object *p_o = new Object;
  for (std::string type : {"a", "b", "c"})
    ASSERT_EQ(p_o->registerInterest(type), 0);
  EXPECT_EQ(p_o->unregisterInterest("b"), 0);
  ASSERT_EQ(p_o->getEventCount(), 2);
  EXPECT_EQ(p_o->getEventName(0), "a");
  EXPECT_EQ(p_o->getEventName(1), "c");

  EXPECT_EQ(p_o->unregisterInterest("never"), -1);
  EXPECT_NE(logText().find("Object::unregisterInterest(): event 'never' not previously registered"),
            std::string::npos);
  EXPECT_EQ(p_o->getEventCount(), 2);
}

// Both probes register with four managers; after one is deleted each manager delivers to exactly
// one object, and the survivor's list holds all four events.
TEST_F(ObjectTest, DestroyedObjectIsNoLongerSentAnyEvent) {
  Probe *p_gone = new Probe;
  Probe *p_stays = new Probe;
  for (Probe *p_o : {p_gone, p_stays})
    for (std::string type : {"tq-step", "tq-keyboard", "unlock", "tq-network"})
      ASSERT_EQ(p_o->registerInterest(type), 0);
  delete p_gone;

  Event step = eventOfType("tq-step");
  Event keyboard = eventOfType("tq-keyboard");
  Event unlock = eventOfType("unlock");
  Event network = eventOfType("tq-network");
  EXPECT_EQ(GameManager::getInstance().onEvent(&step), 1);
  EXPECT_EQ(InputManager::getInstance().onEvent(&keyboard), 1);
  EXPECT_EQ(WorldManager::getInstance().onEvent(&unlock), 1);
  EXPECT_EQ(NetworkManager::getInstance().onEvent(&network), 1);
  EXPECT_EQ(p_stays->received.size(), 4u);
}

// A missing sprite returns -1 and leaves the box and the animation's null sprite as they were.
TEST_F(ObjectTest, MissingSpriteChangesNothing) {
  Object *p_o = new Object;
  Box before = p_o->getBox();
  EXPECT_EQ(p_o->setSprite("nowhere"), -1);
  EXPECT_TRUE(p_o->getBox() == before);
  EXPECT_EQ(p_o->getAnimation().getSprite(), nullptr);
  EXPECT_NE(logText().find("Object::setSprite(): Warning! Sprite 'nowhere' not found"),
            std::string::npos);
}

// Writes a one-frame 3 x 2 sprite, loads it as ship and assigns it; the resource manager is
// started before loading and shut down at the end.
TEST_F(ObjectTest, SpriteGivesTheObjectItsBoxAndKeepsItFiled) {
  testing_support::writeFile(dir.file("ship.txt"), "<HEADER>\nframes 1\nwidth 3\nheight 2\n"
                                                   "</HEADER>\n<BODY>\n/^\\\n###\nend\n</BODY>\n"
                                                   "<FOOTER>\nversion 1\n</FOOTER>\n");
  ResourceManager &resources = ResourceManager::getInstance();
  ASSERT_EQ(resources.startUp(), 0);
  ASSERT_EQ(resources.loadSprite(dir.file("ship.txt"), "ship"), 0);

  Object *p_o = new Object;
  EXPECT_EQ(p_o->setSprite("ship"), 0);
  EXPECT_EQ(p_o->getAnimation().getSprite(), resources.getSprite("ship"));
  // The box takes the sprite's 3 x 2 size with its corner half of each extent back, at (-1.5, -1),
  // centring it.
  EXPECT_TRUE(p_o->getBox() == Box(Vector(-1.5f, -1), 3, 2));
  SceneGraph &graph = WorldManager::getInstance().getSceneGraph();
  EXPECT_EQ(world_test::items(graph.activeObjects()), std::vector<Object *>{p_o});
  // The object is listed as active and as visible at altitude 2, the default.
  EXPECT_EQ(world_test::items(graph.visibleObjects(2)), std::vector<Object *>{p_o});

  delete p_o;
  resources.shutDown();
}

// The second argument decides whether the box follows the animation: false keeps the custom 4 x 4
// box, true gives the default box of an empty Animation.
TEST_F(ObjectTest, AnimationBringsItsBoxOnlyWhenAsked) {
  Object *p_o = new Object;
  Box custom(Vector(0, 0), 4, 4);
  p_o->setBox(custom);
  p_o->setAnimation(Animation(), false);
  EXPECT_TRUE(p_o->getBox() == custom);
  p_o->setAnimation(Animation(), true);
  EXPECT_TRUE(p_o->getBox() == Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f));
}

// stepPath only checks for arrival and does not move the object. At (0, 0) the waypoint (1, 0) is
// a full step away and nothing changes; at the waypoint the index moves to 1.
TEST_F(ObjectTest, PathFollowingSnapsOntoWaypointsWithinThreeQuartersOfAStep) {
  Object *p_o = new Object;
  p_o->setPosition(Vector(0, 0));
  p_o->setSpeed(1);
  p_o->setPath(pathThrough({Vector(1, 0), Vector(5, 0)}));
  p_o->setFollowPath(true);
  EXPECT_EQ(p_o->getDirection(), Vector(1, 0));

  p_o->stepPath();
  EXPECT_EQ(p_o->getPosition(), Vector(0, 0));
  EXPECT_TRUE(p_o->getFollowPath());

  p_o->setPosition(Vector(1, 0));
  p_o->stepPath();
  EXPECT_EQ(p_o->getPath().getIndex(), 1);
  EXPECT_EQ(p_o->getDirection(), Vector(1, 0));

  // At 4.5, 0.5 from (5, 0) and within 0.75 of a speed-1 step, the object snaps onto it, the path
  // ends, direction clears and following stops, yet speed stays 1.
  p_o->setPosition(Vector(4.5f, 0));
  p_o->stepPath();
  EXPECT_EQ(p_o->getPosition(), Vector(5, 0));
  EXPECT_TRUE(p_o->getPath().isDone());
  EXPECT_EQ(p_o->getDirection(), Vector(0, 0));
  EXPECT_FALSE(p_o->getFollowPath());
  EXPECT_FLOAT_EQ(p_o->getSpeed(), 1);
}

// Four world updates at speed 1 walk (0, 0) to (2, 0) to (2, 2), two per leg; on arrival following
// ends and the velocity is zeroed.
TEST_F(ObjectTest, WorldUpdateWalksThePath) {
  Object *p_o = new Object;
  p_o->setPosition(Vector(0, 0));
  p_o->setSpeed(1);
  p_o->setPath(pathThrough({Vector(2, 0), Vector(2, 2)}));
  p_o->setFollowPath(true);
  for (int step = 0; step < 4; step++)
    WorldManager::getInstance().update();
  EXPECT_EQ(p_o->getPosition(), Vector(2, 2));
  EXPECT_FALSE(p_o->getFollowPath());
  EXPECT_EQ(p_o->getVelocity(), Vector(0, 0));
}

// With result 2 and a path, the object follows it, heading (0, 1) toward (0, 3); with result 0 the
// event is still handled, returning 1, but starts nothing.
TEST_F(ObjectTest, PathEventWithAPathStartsFollowingIt) {
  Object *p_o = new Object;
  p_o->setPosition(Vector(0, 0));
  EventPath found;
  found.setResult(2);
  found.setPath(pathThrough({Vector(0, 3)}));
  EXPECT_EQ(p_o->eventHandler(&found), 1);
  EXPECT_TRUE(p_o->getFollowPath());
  EXPECT_EQ(p_o->getDirection(), Vector(0, 1));

  Object *p_other = new Object;
  EventPath none;
  none.setResult(0);
  EXPECT_EQ(p_other->eventHandler(&none), 1);
  EXPECT_FALSE(p_other->getFollowPath());
}

// An event typed tq-path but built as a plain Event fails the cast to EventPath, returns 0 and
// logs an error; an unrelated type is simply not handled.
TEST_F(ObjectTest, EventOfPathTypeThatIsNoPathEventIsReported) {
  Object *p_o = new Object;
  Event fake = eventOfType("tq-path");
  EXPECT_EQ(p_o->eventHandler(&fake), 0);
  EXPECT_NE(logText().find("Object::eventHandler(): Error! Dynamic cast to EventPath failed."),
            std::string::npos);
  Event other = eventOfType("tq-step");
  EXPECT_EQ(p_o->eventHandler(&other), 0);
}

// At log level 20 isModified traces each flag it reads; flag 0 is already true, so the check stops
// there and never traces flag 1.
TEST_F(ObjectTest, ModifiedCheckTracesEachFlagItReads) {
  LogManager::getInstance().setLogLevel(20);
  Object *p_o = new Object;
  EXPECT_TRUE(p_o->isModified());
  EXPECT_NE(logText().find("Object::isModified(): 0 is true"), std::string::npos);
  EXPECT_EQ(logText().find("Object::isModified(): 1 is"), std::string::npos);
}

} // namespace
