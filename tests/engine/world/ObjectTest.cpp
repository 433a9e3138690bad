/*
 * Tests Object through its public calls: the id counter, default state, setters that refuse
 * out-of-range values with exact log messages, velocity split into speed and direction, and event
 * interest routed to the manager that delivers each type. Further tests cover sprite and animation
 * boxes and path stepping. Most tests cover the text form: serialize writes the groups whose
 * modified flags are set and clears those flags, and deserialize routes values back through the
 * setters. Log checks match message text exactly through logText().
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WorldTestSupport.h"
#include "core/Event.h"
#include "core/EventPath.h"
#include "graphics/ResourceManager.h"
#include "input/InputManager.h"
#include "loop/GameManager.h"
#include "network/NetworkManager.h"

using namespace tq;
using world_test::holds;
using world_test::Probe;

namespace {

class ObjectTest : public world_test::WorldTest {};

// Builds a Path straight from waypoints with setNodes, so tests can give an object a path without
// running a search.
Path pathThrough(std::vector<Vector> nodes) {
  Path path;
  path.setNodes(nodes);
  return path;
}

// A bare Event with only its type set. It is used for delivery through the managers, and to show
// that a "tq-path" event which is not an EventPath gets reported.
Event eventOfType(const std::string &type) {
  Event event;
  event.setType(type);
  return event;
}

// The test expects ids 1 and 2 in creation order. setId(10) moves the counter past 10, so the next
// object gets 11. setId(5) is below the counter and leaves it alone, so the next id is 12.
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

// Every attribute flag starts modified, so the object's first serialize writes every group.
TEST_F(ObjectTest, NewObjectHasTheDefaultState) {
  Object *p_o = new Object;
  EXPECT_EQ(p_o->getType(), "(Undefined)");
  EXPECT_EQ(p_o->getPosition(), Vector(1, 1));
  EXPECT_EQ(p_o->getAltitude(), 2);
  EXPECT_EQ(p_o->getSolidness(), HARD);
  EXPECT_TRUE(p_o->isActive());
  EXPECT_TRUE(p_o->isVisible());
  EXPECT_TRUE(p_o->getBox() == Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f));
  EXPECT_EQ(p_o->getVelocity(), Vector(0, 0));
  EXPECT_FALSE(p_o->getNoSoft());
  EXPECT_FALSE(p_o->getAvoidCollisions());
  EXPECT_EQ(p_o->getShape().getType(), UNDEFINED_SHAPE);
  EXPECT_TRUE(p_o->isModified());
  // The loop assumes ID through AVOID_COLLISIONS are consecutive enum values.
  for (int attr = ID; attr <= AVOID_COLLISIONS; attr++)
    EXPECT_TRUE(p_o->isModified(static_cast<ObjectAttribute>(attr))) << attr;
}

// The log gives the altitude range as [0,4]. Both 5 and -1 return -1, leave the default 2 and log
// a message. Both 2 and MAX_ALTITUDE are accepted.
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

// Values outside the three classes return -1 and keep HARD. SPECTRAL is accepted and makes isSolid
// false.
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

// Velocity (3,4) splits into speed 5 and direction (0.6,0.8). A zero velocity gives a zero
// direction rather than a normalised one.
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

// stepAcceleration adds the acceleration to the velocity once per call: (0,0.5) gives speed 0.5,
// then 1. A zero acceleration leaves the velocity as it was.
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

// onEvent returns how many objects it reached. It is 1 while the probe is registered and 0 once
// the probe is deleted, so destroying an object takes its interest out of the manager.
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

// These two types are refused with WorldManager::isValid's message, and the object's event count
// stays 0.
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

// The log text and the final count show that MAX_OBJ_EVENTS is 100. The next registration is
// refused and leaves the count unchanged.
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

// Removing "b" closes the gap and keeps "a" before "c". A name never registered returns -1, logs a
// message and changes nothing.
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

// The deleted probe was registered with four different managers. Each manager reaches only the
// survivor, which receives all 4 events.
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

// An unknown sprite name returns -1, keeps the old box and leaves the animation without a sprite.
TEST_F(ObjectTest, MissingSpriteChangesNothing) {
  Object *p_o = new Object;
  Box before = p_o->getBox();
  EXPECT_EQ(p_o->setSprite("nowhere"), -1);
  EXPECT_TRUE(p_o->getBox() == before);
  EXPECT_EQ(p_o->getAnimation().getSprite(), nullptr);
  EXPECT_NE(logText().find("Object::setSprite(): Warning! Sprite 'nowhere' not found"),
            std::string::npos);
}

// The sprite file is 3 wide and 2 high, so the box becomes 3 by 2 with its corner at (-1.5,-1),
// centred on the position. The object stays listed in the scene graph as active and as visible at
// altitude 2.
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
  EXPECT_TRUE(p_o->getBox() == Box(Vector(-1.5f, -1), 3, 2));
  SceneGraph &graph = WorldManager::getInstance().getSceneGraph();
  EXPECT_EQ(world_test::items(graph.activeObjects()), std::vector<Object *>{p_o});
  EXPECT_EQ(world_test::items(graph.visibleObjects(2)), std::vector<Object *>{p_o});

  delete p_o;
  resources.shutDown();
}

// The second argument of setAnimation decides whether the animation's box replaces the object's
// box. With true, an empty Animation brings back the default 0.99 box.
TEST_F(ObjectTest, AnimationBringsItsBoxOnlyWhenAsked) {
  Object *p_o = new Object;
  Box custom(Vector(0, 0), 4, 4);
  p_o->setBox(custom);
  p_o->setAnimation(Animation(), false);
  EXPECT_TRUE(p_o->getBox() == custom);
  p_o->setAnimation(Animation(), true);
  EXPECT_TRUE(p_o->getBox() == Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f));
}

// At speed 1, the object at (0,0) is a distance of 1 from (1,0) and does not snap. At (1,0) it is
// on the waypoint and moves on to index 1. At (4.5,0) the gap of 0.5 snaps it onto (5,0), which
// ends the path, zeroes the direction and stops following, but keeps speed 1.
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

  p_o->setPosition(Vector(4.5f, 0));
  p_o->stepPath();
  EXPECT_EQ(p_o->getPosition(), Vector(5, 0));
  EXPECT_TRUE(p_o->getPath().isDone());
  EXPECT_EQ(p_o->getDirection(), Vector(0, 0));
  EXPECT_FALSE(p_o->getFollowPath());
  EXPECT_FLOAT_EQ(p_o->getSpeed(), 1);
}

// Each update moves 1 unit: two steps east reach (2,0), then two steps north reach (2,2). Ending
// the path leaves the velocity at zero.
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

// Both path events are handled and return 1. Result 2 with a path starts following, heading (0,1)
// toward (0,3). Result 0 does not start following.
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

// A "tq-path" event that fails the dynamic cast returns 0 with an error log. Other types the
// object does not handle also return 0.
TEST_F(ObjectTest, EventOfPathTypeThatIsNoPathEventIsReported) {
  Object *p_o = new Object;
  Event fake = eventOfType("tq-path");
  EXPECT_EQ(p_o->eventHandler(&fake), 0);
  EXPECT_NE(logText().find("Object::eventHandler(): Error! Dynamic cast to EventPath failed."),
            std::string::npos);
  Event other = eventOfType("tq-step");
  EXPECT_EQ(p_o->eventHandler(&other), 0);
}

// At log level 20 each flag read is traced. Flag 0 is already true on a new object, so the check
// stops there and never logs flag 1.
TEST_F(ObjectTest, ModifiedCheckTracesEachFlagItReads) {
  LogManager::getInstance().setLogLevel(20);
  Object *p_o = new Object;
  EXPECT_TRUE(p_o->isModified());
  EXPECT_NE(logText().find("Object::isModified(): 0 is true"), std::string::npos);
  EXPECT_EQ(logText().find("Object::isModified(): 1 is"), std::string::npos);
}

// ---- text form -----------------------------------------------------------------------------

const char *const EVERY_KEY[] = {
    "id:",           "is_active:",    "is_visible:",     "event_count:",
    "box-corner-x:", "box-corner-y:", "box-horizontal:", "box-vertical:",
    "pos-x:",        "pos-y:",        "type:",           "sprite_name:",
    "altitude:",     "solidness:",    "no_soft:",        "x_direction:",
    "y_direction:",  "speed:",        "x_acceleration:", "y_acceleration:",
    "shape:",        "size:",         "color:",          "opacity:",
    "follow_path:",  "path:",         "path_index:",     "avoid_collisions:",
};

// The first text must hold every key in EVERY_KEY's order, each one after a comma. That text
// clears all flags, so the next serialize is empty. Changing position and altitude afterwards
// writes only those two groups.
TEST_F(ObjectTest, FirstTextHoldsEverythingAndTheNextOnlyWhatChanged) {
  Object *p_o = new Object;
  std::string first = p_o->serialize("");
  size_t last = 0;
  for (const char *key : EVERY_KEY) {
    SCOPED_TRACE(key);
    size_t at = first.find(std::string(",") + key);
    // id is the first key and has no comma before it, so it is matched at the start of the text.
    if (std::string(key) == "id:")
      at = first.rfind(key, 0);
    ASSERT_NE(at, std::string::npos);
    EXPECT_GE(at, last);
    last = at;
  }
  EXPECT_FALSE(p_o->isModified());
  EXPECT_EQ(p_o->serialize(""), "");

  p_o->setPosition(Vector(3, 4));
  p_o->setAltitude(1);
  EXPECT_EQ(p_o->serialize(""), "pos-x:3,pos-y:4,altitude:1,");
}

// "ALL" writes every group whether or not its flag is set, and clears the flags. So "ALL," with a
// trailing comma still gives an empty text right after.
TEST_F(ObjectTest, AllWritesEveryGroupWhateverTheFlags) {
  Object *p_o = new Object;
  p_o->serialize("");
  std::string all = p_o->serialize("ALL");
  EXPECT_EQ(all.rfind("id:1,is_active:true,is_visible:true,event_count:0,", 0), 0u) << all;
  // The animation writes itself only while it has changes of its own.
  EXPECT_EQ(all.find("sprite_name:"), std::string::npos);
  EXPECT_NE(all.find(",avoid_collisions:false,"), std::string::npos);
  EXPECT_FALSE(p_o->isModified());
  EXPECT_EQ(p_o->serialize("ALL,"), "");
}

// Only the listed groups are written and have their flags cleared; TYPE and ACTIVE stay modified.
// The FOLLOW_PATH group writes three keys: follow_path, path and path_index.
TEST_F(ObjectTest, AttributeListPicksGroupsAndClearsOnlyTheirFlags) {
  Object *p_o = new Object;
  p_o->setId(3);
  p_o->setPosition(Vector(10, 5.5f));
  EXPECT_EQ(p_o->serialize("ID,POSITION,"), "id:3,pos-x:10,pos-y:5.5,");
  EXPECT_FALSE(p_o->isModified(ID));
  EXPECT_FALSE(p_o->isModified(POSITION));
  EXPECT_TRUE(p_o->isModified(TYPE));
  EXPECT_TRUE(p_o->isModified(ACTIVE));

  EXPECT_EQ(p_o->serialize("FOLLOW_PATH,"), "follow_path:false,path:,path_index:0,");
}

// An attribute name without its trailing comma is not taken: nothing is written, a warning is
// logged and the ID flag stays set.
TEST_F(ObjectTest, AttributeListWithoutItsTrailingCommaIsWarnedAbout) {
  Object *p_o = new Object;
  EXPECT_EQ(p_o->serialize("ID"), "");
  EXPECT_NE(logText().find("Object::serialize(): Warning! Attribute 'ID' missing trailing ','"),
            std::string::npos);
  EXPECT_TRUE(p_o->isModified(ID));
}

// The copy is rebuilt entirely from the source's "ALL" text, id included. Because every read goes
// through a setter that marks the attribute, the copy's "ALL" text matches the source's exactly.
TEST_F(ObjectTest, TextReadBackRebuildsTheObject) {
  Object *p_source = new Object;
  p_source->setType("Hero");
  p_source->setPosition(Vector(12.5f, 7));
  p_source->setAltitude(3);
  p_source->setSolidness(SOFT);
  p_source->setNoSoft(true);
  p_source->setVelocity(Vector(0, -2));
  p_source->setAcceleration(Vector(0.25f, 0));
  p_source->setBox(Box(Vector(-1.5f, -1), 3, 2));
  p_source->setAvoidCollisions(true);
  p_source->setVisible(false);
  p_source->registerInterest("tq-step");
  p_source->registerInterest("unlock");
  Shape square;
  square.setType(SQUARE);
  square.setSize(6.5f);
  square.setColor(RED);
  square.setOpacity(128);
  p_source->setShape(square);
  p_source->setPath(pathThrough({Vector(1, 2), Vector(3.5f, 4)}));
  p_source->setFollowPath(true);
  std::string text = p_source->serialize("ALL");

  Object *p_copy = new Object;
  EXPECT_EQ(p_copy->deserialize(text), 0);
  EXPECT_EQ(p_copy->getId(), p_source->getId());
  EXPECT_EQ(p_copy->getType(), "Hero");
  EXPECT_EQ(p_copy->getPosition(), Vector(12.5f, 7));
  EXPECT_EQ(p_copy->getAltitude(), 3);
  EXPECT_EQ(p_copy->getSolidness(), SOFT);
  EXPECT_TRUE(p_copy->getNoSoft());
  EXPECT_FALSE(p_copy->isVisible());
  EXPECT_TRUE(p_copy->getFollowPath());
  EXPECT_EQ(p_copy->getDirection(), p_source->getDirection());
  EXPECT_FLOAT_EQ(p_copy->getSpeed(), 2);
  EXPECT_EQ(p_copy->getAcceleration(), Vector(0.25f, 0));
  EXPECT_TRUE(p_copy->getBox() == Box(Vector(-1.5f, -1), 3, 2));
  EXPECT_TRUE(p_copy->getAvoidCollisions());
  ASSERT_EQ(p_copy->getEventCount(), 2);
  EXPECT_EQ(p_copy->getEventName(0), "tq-step");
  EXPECT_EQ(p_copy->getEventName(1), "unlock");
  EXPECT_EQ(p_copy->getShape().getType(), SQUARE);
  EXPECT_EQ(p_copy->getShape().getSize(), 6.5f);
  EXPECT_EQ(p_copy->getShape().getColor(), RED);
  EXPECT_EQ(p_copy->getShape().getOpacity(), 128);
  Path path = p_copy->getPath();
  EXPECT_EQ(path.getCurrentNode(), Vector(1, 2));
  path.next();
  EXPECT_EQ(path.getCurrentNode(), Vector(3.5f, 4));
  path.next();
  EXPECT_TRUE(path.isDone());
  // Everything read was changed, so it is written out again.
  EXPECT_TRUE(p_copy->isModified());
  EXPECT_EQ(p_copy->serialize("ALL"), text);
}

// The copy starts with a 5 by 5 box. Reading the default values must still replace it, so a value
// equal to the default is applied, not skipped.
TEST_F(ObjectTest, DefaultBoxSurvivesTheTextForm) {
  Object *p_source = new Object;
  std::string text = p_source->serialize("BOX,");
  EXPECT_EQ(text, "box-corner-x:-0.5,box-corner-y:-0.5,box-horizontal:0.99,box-vertical:0.99,");
  Object *p_copy = new Object;
  p_copy->setBox(Box(Vector(0, 0), 5, 5));
  p_copy->deserialize(text);
  EXPECT_TRUE(p_copy->getBox() == Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f));
}

// A group is applied only when all its keys are present. pos-x without pos-y, box-corner-x alone,
// and a shape whose keys stop at size all leave the defaults, and the position and box cases are
// logged at level 20.
TEST_F(ObjectTest, IncompleteGroupsAreIgnoredWhole) {
  LogManager::getInstance().setLogLevel(20);
  Object *p_o = new Object;
  p_o->deserialize("pos-x:4,box-corner-x:2,shape:1,size:3,");
  EXPECT_EQ(p_o->getPosition(), Vector(1, 1));
  EXPECT_TRUE(p_o->getBox() == Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f));
  EXPECT_EQ(p_o->getShape().getType(), UNDEFINED_SHAPE);
  EXPECT_NE(logText().find("Object::deserialize(): position not complete, so ignoring."),
            std::string::npos);
  EXPECT_NE(logText().find("Object::deserialize(): box not complete, so ignoring."),
            std::string::npos);
}

// A direction read without a speed takes the magnitude of that direction: (0,1) gives speed 1 in
// place of 7. A speed key in the same text overrides it.
TEST_F(ObjectTest, DirectionReadWithoutSpeedBringsItsOwnMagnitude) {
  Object *p_o = new Object;
  p_o->setSpeed(7);
  p_o->deserialize("x_direction:0,y_direction:1,");
  EXPECT_EQ(p_o->getDirection(), Vector(0, 1));
  EXPECT_FLOAT_EQ(p_o->getSpeed(), 1);
  p_o->deserialize("x_direction:0,y_direction:1,speed:3,");
  EXPECT_FLOAT_EQ(p_o->getSpeed(), 3);
}

// Only lowercase "true" reads as true, so "TRUE" switches the object off. Altitude 7 and solidness
// 5 are refused with the setters' own messages. The type loses its spaces.
TEST_F(ObjectTest, ReadValuesGoThroughTheSettersRules) {
  Object *p_o = new Object;
  p_o->deserialize("is_active:TRUE,");
  EXPECT_FALSE(p_o->isActive());
  p_o->deserialize("is_active:true,altitude:7,solidness:5,");
  EXPECT_TRUE(p_o->isActive());
  EXPECT_EQ(p_o->getAltitude(), 2);
  EXPECT_EQ(p_o->getSolidness(), HARD);
  EXPECT_NE(logText().find("Object::setAltitude(): Altitude 7 not in range [0,4].  Ignored."),
            std::string::npos);
  EXPECT_NE(logText().find("Object::setSolidness(): Solidness 5 not one of HARD, SOFT or "
                           "SPECTRAL."),
            std::string::npos);
  p_o->deserialize("type:Big Bad Wolf,");
  EXPECT_EQ(p_o->getType(), "BigBadWolf");
}

// The read list replaces the earlier registrations: "tq-step" now reaches the probe, and "unlock"
// reaches nobody.
TEST_F(ObjectTest, ReadEventsReplaceTheOldRegistrations) {
  Probe *p_o = new Probe;
  p_o->registerInterest("unlock");
  p_o->deserialize("event_count:1,event_name[0]:tq-step,");
  ASSERT_EQ(p_o->getEventCount(), 1);
  EXPECT_EQ(p_o->getEventName(0), "tq-step");
  Event step = eventOfType("tq-step");
  Event unlock = eventOfType("unlock");
  EXPECT_EQ(GameManager::getInstance().onEvent(&step), 1);
  EXPECT_EQ(WorldManager::getInstance().onEvent(&unlock), 0);
}

// Waypoints are written as "x y|". Following starts at the first node whatever index was read,
// heading (0,1) from (0,0) toward (0,5).
TEST_F(ObjectTest, ReadPathIsFollowedWhenAsked) {
  Object *p_o = new Object;
  p_o->setPosition(Vector(0, 0));
  p_o->deserialize("path:0 5|5 5|,path_index:1,follow_path:true,");
  EXPECT_EQ(p_o->getPath().getIndex(), 0);
  EXPECT_TRUE(p_o->getFollowPath());
  EXPECT_EQ(p_o->getDirection(), Vector(0, 1));
}

// "34|" has no space between its two numbers. It is logged as malformed and not added, which ends
// the path after (1,2).
TEST_F(ObjectTest, MalformedWaypointEndsThePath) {
  Object *p_o = new Object;
  p_o->deserialize("path:1 2|34|,");
  EXPECT_NE(logText().find("Object::deserialize(): malformed node 34|.\n"), std::string::npos);
  EXPECT_NE(logText().find(" \tNot added.\n"), std::string::npos);
  Path path = p_o->getPath();
  EXPECT_EQ(path.getCurrentNode(), Vector(1, 2));
  path.next();
  EXPECT_TRUE(path.isDone());
}

// The id counter must stay ahead of every id, so the largest int cannot be given to an object.
TEST_F(ObjectTest, LargestIntIdIsRefusedSoTheCounterCannotOverflow) {
  // INT_MAX is refused both by setId and through deserialize, so the message appears twice and the
  // id is unchanged. INT_MAX - 1 is accepted, and the next object then gets INT_MAX.
  Object *p_o = new Object;
  const int first_id = p_o->getId();
  p_o->setId(INT_MAX);
  p_o->deserialize("id:2147483647,");
  EXPECT_EQ(p_o->getId(), first_id);
  const std::string refused =
      "Object::setId(): Id 2147483647 leaves no room for the next id.  Ignored.\n";
  const std::string log = logText();
  EXPECT_NE(log.find(refused), std::string::npos);
  EXPECT_NE(log.find(refused, log.find(refused) + 1), std::string::npos);

  p_o->setId(INT_MAX - 1);
  EXPECT_EQ(p_o->getId(), INT_MAX - 1);
  EXPECT_EQ((new Object)->getId(), INT_MAX);
}

// A count stated in a few bytes may not cost more work than the text has entries.
TEST_F(ObjectTest, EventCountIsBoundedByTheEntriesOfTheText) {
  // The count read is capped by the entries the text holds: 99999999 is read as 1, and with no
  // event_name entry no event is added. In the second text the names are placed by their index,
  // not by the order they appear in.
  Object *p_o = new Object;
  p_o->deserialize("event_count:99999999,");
  EXPECT_EQ(p_o->getEventCount(), 0);
  EXPECT_NE(logText().find("Object::deserialize(): event_count 99999999 is more than the text "
                           "holds; reading 1.\n"),
            std::string::npos);

  p_o->deserialize("event_count:2000000000,event_name[1]:tq-step,event_name[0]:unlock,");
  ASSERT_EQ(p_o->getEventCount(), 2);
  EXPECT_EQ(p_o->getEventName(0), "unlock");
  EXPECT_EQ(p_o->getEventName(1), "tq-step");
}

// Builds 50000 waypoints "i 1|". After 49999 calls to next, the current node is the last one,
// (49999,1).
TEST_F(ObjectTest, LongPathIsReadInFull) {
  std::string path;
  for (int i = 0; i < 50000; i++)
    path += std::to_string(i) + " 1|";
  Object *p_o = new Object;
  p_o->deserialize("path:" + path + ",");
  Path read = p_o->getPath();
  for (int i = 0; i < 49999; i++)
    read.next();
  EXPECT_EQ(read.getCurrentNode(), Vector(49999, 1));
}

} // namespace
