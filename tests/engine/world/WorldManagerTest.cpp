/*
 * Tests for the world manager: collisions between moving objects decided by the solidness of both
 * sides, sliding around hard obstacles, out-of-boundary events, deferred deletion through
 * markForDelete, a view that follows an object within slack and is clamped to the boundary, draw
 * culling and layer order, event validity, queries, and start-up and shut-down. Probes made with
 * new join the world singleton reached through world(), and the world deletes them at the end of
 * an update or at shut-down. Tests that loop over cases delete their own probes after each case so
 * the next case starts on an empty grid. A second fixture runs the game loop on a simulated clock
 * to check that the loop starts, steps and empties the world.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LoggedTest.h"
#include "WorldTestSupport.h"
#include "core/Event.h"
#include "core/EventView.h"
#include "graphics/DisplayManager.h"
#include "loop/GameManager.h"

using namespace tq;
using world_test::holds;
using world_test::items;
using world_test::liveProbes;
using world_test::Probe;

namespace {

class WorldManagerTest : public world_test::WorldTest {
protected:
  // A probe at a whole cell heading one cell per step.
  Probe *mover(Vector where, Vector velocity, Solidness solidness = HARD) {
    // Ownership passes to the world: outside the looped cases no test deletes what this helper
    // returns.
    Probe *p_o = new Probe(where, solidness);
    p_o->setVelocity(velocity);
    return p_o;
  }
};

// ---- collisions ----------------------------------------------------------------------------

TEST_F(WorldManagerTest, CollisionRulesFollowTheSolidnessOfBothObjects) {
  // One row per pairing: the mover's solidness, whether the mover refuses soft objects, the other
  // object's solidness, whether both objects get a collision event, and whether the mover reaches
  // the other's cell.
  struct Case {
    Solidness mover;
    bool no_soft;
    Solidness other;
    bool events;
    bool moves;
  };
  // Read from the rows: a SPECTRAL object on either side means no event and the move goes ahead.
  // Otherwise both objects are told, and the move is refused only when both are HARD or when a
  // no-soft mover meets a SOFT object. For example, SOFT with no-soft into HARD still moves.
  const Case cases[] = {
      {HARD, false, HARD, true, false},     {HARD, false, SOFT, true, true},
      {HARD, true, SOFT, true, false},      {HARD, true, HARD, true, false},
      {SOFT, false, HARD, true, true},      {SOFT, true, HARD, true, true},
      {SOFT, false, SOFT, true, true},      {SOFT, true, SOFT, true, false},
      {SPECTRAL, false, HARD, false, true}, {SPECTRAL, true, SOFT, false, true},
      {HARD, false, SPECTRAL, false, true}, {SOFT, true, SPECTRAL, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "mover " << c.mover << " no_soft " << c.no_soft << " other " << c.other);
    // Velocity (1, 0) predicts (11, 10), which is exactly the other probe's cell, so one update is
    // one attempted collision.
    Probe *p_mover = mover(Vector(10, 10), Vector(1, 0), c.mover);
    p_mover->setNoSoft(c.no_soft);
    Probe *p_other = new Probe(Vector(11, 10), c.other);

    world().update();

    EXPECT_EQ(p_mover->getPosition(), c.moves ? Vector(11, 10) : Vector(10, 10));
    EXPECT_EQ(p_mover->count("tq-collision"), c.events ? 1 : 0);
    EXPECT_EQ(p_other->count("tq-collision"), c.events ? 1 : 0);
    if (c.events) {
      // Object1 is always the mover and object2 the object hit, and the recorded position is the
      // target cell rather than the start cell.
      EXPECT_EQ(p_mover->collisions[0].getObject1(), p_mover);
      EXPECT_EQ(p_mover->collisions[0].getObject2(), p_other);
      EXPECT_EQ(p_mover->collisions[0].getPosition(), Vector(11, 10));
      EXPECT_EQ(p_other->collisions[0].getObject1(), p_mover);
    }
    // Both probes are deleted here so they cannot add events to later cases.
    delete p_mover;
    delete p_other;
  }
}

TEST_F(WorldManagerTest, EveryColliderIsToldEvenAfterTheMoveIsRefused) {
  Probe *p_mover = mover(Vector(10, 10), Vector(1, 0));
  Probe *p_wall = new Probe(Vector(11, 10), HARD);
  Probe *p_rug = new Probe(Vector(11, 10), SOFT);
  // A refused move returns -1, but only after the mover has been told once per collider and each
  // collider once.
  EXPECT_EQ(world().moveObject(p_mover, Vector(11, 10)), -1);
  EXPECT_EQ(p_mover->count("tq-collision"), 2);
  EXPECT_EQ(p_wall->count("tq-collision"), 1);
  EXPECT_EQ(p_rug->count("tq-collision"), 1);
}

TEST_F(WorldManagerTest, HandlerThatGivesWayLetsTheMoverThrough) {
  Probe *p_mover = mover(Vector(10, 10), Vector(1, 0));
  Probe *p_door = new Probe(Vector(11, 10), HARD);
  // The door turns SOFT inside its own collision handler, so a HARD mover gets through. This shows
  // the move is decided after the events are delivered, not before.
  p_door->on_event = [](Probe *p_self, const Event *) { p_self->setSolidness(SOFT); };
  world().update();
  EXPECT_EQ(p_mover->getPosition(), Vector(11, 10));
}

// A collision handler that repositions, stops or removes the object being moved has the last
// word: the move does not overwrite it. What it does to the other object changes nothing here.
TEST_F(WorldManagerTest, WhatAHandlerDoesToTheMoverStandsInsteadOfTheMove) {
  // Each case has a handler run on the mover from inside the coin's collision handler, plus the
  // position, velocity and moveObject result the test expects afterwards.
  struct Case {
    const char *name;
    std::function<void(WorldManager &, Probe *)> handler;
    Vector expected_position;
    Vector expected_velocity;
    int expected_result;
  };
  // Every case that touches the mover gets -1, and the mover stays where the handler left it.
  // Marking for deletion also counts, because marking alone keeps the mover at (10, 10).
  const Case cases[] = {
      {"sets the position",
       [](WorldManager &, Probe *p_mover) { p_mover->setPosition(Vector(40, 5)); },
       Vector(40, 5), Vector(1, 0), -1},
      {"stops it", [](WorldManager &, Probe *p_mover) { p_mover->setVelocity(Vector(0, 0)); },
       Vector(10, 10), Vector(0, 0), -1},
      {"turns it back",
       [](WorldManager &, Probe *p_mover) { p_mover->setVelocity(Vector(-1, 0)); },
       Vector(10, 10), Vector(-1, 0), -1},
      {"moves it elsewhere",
       [](WorldManager &world, Probe *p_mover) { world.moveObject(p_mover, Vector(10, 20)); },
       Vector(10, 20), Vector(1, 0), -1},
      {"marks it for deletion",
       [](WorldManager &world, Probe *p_mover) { world.markForDelete(p_mover); },
       Vector(10, 10), Vector(1, 0), -1},
      {"leaves it alone", [](WorldManager &, Probe *) {}, Vector(11, 10), Vector(1, 0), 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Probe *p_mover = mover(Vector(10, 10), Vector(1, 0), SOFT);
    Probe *p_coin = new Probe(Vector(11, 10), SOFT);
    // This flag runs the handler only on the first collision, so nested moveObject calls or later
    // events cannot apply it twice.
    bool handled = false;
    p_coin->on_event = [&](Probe *, const Event *p_event) {
      if (handled || p_event->getType() != COLLISION_EVENT)
        return;
      handled = true;
      // c is captured by reference, which is valid because the lambda is only called inside this
      // iteration.
      c.handler(world(), p_mover);
    };
    EXPECT_EQ(world().moveObject(p_mover, Vector(11, 10)), c.expected_result);
    EXPECT_EQ(p_mover->getPosition(), c.expected_position);
    EXPECT_EQ(p_mover->getVelocity(), c.expected_velocity);
    // The coin is told exactly once, whatever the handler then does to the mover.
    EXPECT_EQ(p_coin->count("tq-collision"), 1);
    delete p_mover;
    delete p_coin;
  }
}

TEST_F(WorldManagerTest, MoverRepositionedByItsOwnHandlerStaysThereThroughTheUpdate) {
  Probe *p_hero = mover(Vector(10, 10), Vector(1, 0), SOFT);
  new Probe(Vector(11, 10), SOFT);
  // Here the hero repositions itself, not the coin. The update's move must still not put it back
  // at (11, 10).
  p_hero->on_event = [](Probe *p_self, const Event *p_event) {
    if (p_event->getType() == COLLISION_EVENT)
      p_self->setPosition(Vector(2, 2));
  };
  world().update();
  EXPECT_EQ(p_hero->getPosition(), Vector(2, 2));
}

// Marking only schedules deletion: the move still returns 0 and completes.
TEST_F(WorldManagerTest, MoverMarkedBeforeItsMoveStillMoves) {
  Probe *p_o = mover(Vector(10, 10), Vector(1, 0), SOFT);
  new Probe(Vector(11, 10), SOFT);
  world().markForDelete(p_o);
  EXPECT_EQ(world().moveObject(p_o, Vector(11, 10)), 0);
  EXPECT_EQ(p_o->getPosition(), Vector(11, 10));
}

// Two hard objects sharing a cell without moving get no events, because collisions come only from
// moves.
TEST_F(WorldManagerTest, ObjectStandingStillCausesNoCollision) {
  Probe *p_still = new Probe(Vector(10, 10), HARD);
  Probe *p_overlap = new Probe(Vector(10, 10), HARD);
  world().update();
  EXPECT_TRUE(p_still->received.empty());
  EXPECT_TRUE(p_overlap->received.empty());
}

TEST_F(WorldManagerTest, InactiveObjectsDoNotMove) {
  Probe *p_o = mover(Vector(10, 10), Vector(1, 0));
  p_o->setActive(false);
  world().update();
  EXPECT_EQ(p_o->getPosition(), Vector(10, 10));
}

// Velocity is updated after the position step. Update 1 moves by 0 and velocity becomes 1; update
// 2 moves to 11 and velocity becomes 2; update 3 moves to 13.
TEST_F(WorldManagerTest, AccelerationTakesEffectFromTheNextStep) {
  Probe *p_o = mover(Vector(10, 10), Vector(0, 0), SPECTRAL);
  p_o->setAcceleration(Vector(1, 0));
  world().update();
  EXPECT_EQ(p_o->getPosition(), Vector(10, 10));
  world().update();
  EXPECT_EQ(p_o->getPosition(), Vector(11, 10));
  world().update();
  EXPECT_EQ(p_o->getPosition(), Vector(13, 10));
}

// An object created inside a collision handler is not moved by the update that created it, only by
// the next one.
TEST_F(WorldManagerTest, ObjectsCreatedDuringTheUpdateFirstMoveNextStep) {
  mover(Vector(10, 10), Vector(1, 0));
  Probe *p_block = new Probe(Vector(11, 10), HARD);
  Probe *p_spawned = nullptr;
  p_block->on_event = [&](Probe *, const Event *) {
    // The guard makes one spawn, because the block is hit again on later updates.
    if (!p_spawned)
      p_spawned = mover(Vector(0, 0), Vector(1, 0), SPECTRAL);
  };
  world().update();
  ASSERT_NE(p_spawned, nullptr);
  EXPECT_EQ(p_spawned->getPosition(), Vector(0, 0));
  world().update();
  EXPECT_EQ(p_spawned->getPosition(), Vector(1, 0));
}

// ---- obstacle avoidance --------------------------------------------------------------------

class ObstacleAvoidanceTest : public WorldManagerTest {
protected:
  void SetUp() override {
    WorldManagerTest::SetUp();
    // Level 5 makes the double-collision message reach the log that the test searches.
    LogManager::getInstance().setLogLevel(5);
  }
  // Heading down and to the right at speed 1, with a wall in the cell to its right.
  Probe *diagonalMover() {
    Probe *p_o = new Probe(Vector(10, 10), HARD);
    // A unit-length diagonal. With the wall in the cell to the right, the test expects the object
    // to end one cell straight down at (10, 11).
    p_o->setVelocity(Vector(0.70710678f, 0.70710678f));
    p_o->setAvoidCollisions(true);
    return p_o;
  }
  // The exact log text that moveObject writes when both slide directions are blocked.
  const char *double_collision =
      "WorldManager::moveObject(): Double collision. Object (avoid obstacles) cannot move.";
};

// A slide avoids the collision altogether, so neither object receives an event.
TEST_F(ObstacleAvoidanceTest, HardMoverSlidesAlongTheWall) {
  Probe *p_o = diagonalMover();
  Probe *p_wall = new Probe(Vector(11, 10), HARD);
  world().update();
  EXPECT_FLOAT_EQ(p_o->getPosition().getX(), 10);
  EXPECT_NEAR(p_o->getPosition().getY(), 11, 1e-6);
  EXPECT_TRUE(p_o->received.empty());
  EXPECT_TRUE(p_wall->received.empty());
  // The slide lasts one step: the object keeps its heading.
  EXPECT_FLOAT_EQ(p_o->getDirection().getX(), 0.70710678f);
}

// With the wall to the right and another HARD object below, the object stays put. Nobody is told,
// and only the log records it.
TEST_F(ObstacleAvoidanceTest, SlideIntoAnotherHardObjectIsADoubleCollision) {
  Probe *p_o = diagonalMover();
  Probe *p_wall = new Probe(Vector(11, 10), HARD);
  Probe *p_below = new Probe(Vector(10, 11), HARD);
  world().update();
  EXPECT_EQ(p_o->getPosition(), Vector(10, 10));
  EXPECT_TRUE(p_o->received.empty());
  EXPECT_TRUE(p_wall->received.empty());
  EXPECT_TRUE(p_below->received.empty());
  EXPECT_NE(logText().find(double_collision), std::string::npos);
}

// Sliding onto a SOFT object still collides with it. The event's position is the cell the mover
// slid into.
TEST_F(ObstacleAvoidanceTest, SlideOntoASoftObjectCollidesWithIt) {
  Probe *p_o = diagonalMover();
  new Probe(Vector(11, 10), HARD);
  Probe *p_rug = new Probe(Vector(10, 11), SOFT);
  world().update();
  EXPECT_NEAR(p_o->getPosition().getY(), 11, 1e-6);
  EXPECT_EQ(p_o->count("tq-collision"), 1);
  EXPECT_EQ(p_rug->count("tq-collision"), 1);
  EXPECT_EQ(p_rug->collisions[0].getPosition(), p_o->getPosition());
}

// Moving straight at a wall leaves nothing to slide along. moveObject returns 0, not the -1 of a
// refused move, and no events are sent.
TEST_F(ObstacleAvoidanceTest, HeadOnIntoAWallIsAZeroSlide) {
  Probe *p_o = mover(Vector(10, 10), Vector(1, 0));
  p_o->setAvoidCollisions(true);
  Probe *p_wall = new Probe(Vector(11, 10), HARD);
  EXPECT_EQ(world().moveObject(p_o, p_o->predictPosition()), 0);
  EXPECT_EQ(p_o->getPosition(), Vector(10, 10));
  EXPECT_TRUE(p_o->received.empty());
  EXPECT_TRUE(p_wall->received.empty());
}

// Sliding applies only to a HARD mover against a HARD obstacle. Here a SOFT mover and a HARD mover
// meeting a SOFT object both simply move into the target cell.
TEST_F(ObstacleAvoidanceTest, SoftMoversAndSoftObstaclesDoNotSlide) {
  Probe *p_soft = mover(Vector(10, 10), Vector(1, 0), SOFT);
  p_soft->setAvoidCollisions(true);
  new Probe(Vector(11, 10), HARD);
  Probe *p_hard = mover(Vector(10, 20), Vector(1, 0));
  p_hard->setAvoidCollisions(true);
  new Probe(Vector(11, 20), SOFT);
  world().update();
  EXPECT_EQ(p_soft->getPosition(), Vector(11, 10));
  EXPECT_EQ(p_hard->getPosition(), Vector(11, 20));
}

// ---- leaving the world ---------------------------------------------------------------------

TEST_F(WorldManagerTest, LeavingTheBoundarySendsOneOutEvent) {
  world().setBoundary(Box(Vector(0, 0), 20, 20));
  // The probe is out only once its box no longer overlaps the boundary. The event fires once on
  // crossing and is not repeated while the probe stays outside.
  Probe *p_o = mover(Vector(19, 10), Vector(1, 0), SPECTRAL);
  world().update(); // x 20: the box still overlaps the boundary's edge
  EXPECT_EQ(p_o->count("tq-out"), 0);
  world().update(); // x 21: out
  EXPECT_EQ(p_o->count("tq-out"), 1);
  world().update();
  world().update();
  EXPECT_EQ(p_o->count("tq-out"), 1);

  // After four updates x is 23. Velocity -3 brings it to 20, back inside, and +3 takes it to 23
  // again, so a second out event is sent.
  p_o->setVelocity(Vector(-3, 0));
  world().update(); // x 20: back in
  p_o->setVelocity(Vector(3, 0));
  world().update();
  EXPECT_EQ(p_o->count("tq-out"), 2);
}

TEST_F(WorldManagerTest, OutEventsNeedNoRegistration) {
  Probe *p_o = new Probe;
  // Both built-in event types are refused as interests, yet out events still arrive without them.
  EXPECT_EQ(p_o->registerInterest("tq-out"), -1);
  EXPECT_EQ(p_o->registerInterest("tq-collision"), -1);
  world().setBoundary(Box(Vector(0, 0), 5, 5));
  // (50, 50) is far past the 5 by 5 boundary, so a single moveObject is enough to trigger the
  // event.
  world().moveObject(p_o, Vector(50, 50));
  EXPECT_EQ(p_o->count("tq-out"), 1);
}

// ---- deletion ------------------------------------------------------------------------------

TEST_F(WorldManagerTest, MarkedTwiceIsDeletedOnceAtTheEndOfTheUpdate) {
  // A view covering the probe, so draw() reaches it.
  world().setView(Box(Vector(0, 0), 80, 24));
  Probe *p_o = mover(Vector(10, 10), Vector(1, 0), SPECTRAL);
  Probe *p_stays = new Probe;
  EXPECT_EQ(world().markForDelete(p_o), 0);
  // Marking the same object again also returns 0. The count below confirms it is deleted only
  // once.
  EXPECT_EQ(world().markForDelete(p_o), 0);

  // A marked object is still drawn until the update that deletes it.
  world().draw();
  EXPECT_EQ(p_o->draws, 1);
  EXPECT_EQ(liveProbes(), 2);

  world().update();
  EXPECT_EQ(liveProbes(), 1);
  EXPECT_EQ(items(world().getAllObjects(true)), std::vector<Object *>{p_stays});
}

TEST_F(WorldManagerTest, MarkedObjectStillMovesAndCollidesInItsLastStep) {
  // The doomed mover still moves and hits the wall in its final update, then it alone is deleted.
  Probe *p_doomed = mover(Vector(10, 10), Vector(1, 0));
  Probe *p_wall = new Probe(Vector(11, 10), HARD);
  world().markForDelete(p_doomed);
  world().update();
  EXPECT_EQ(p_wall->count("tq-collision"), 1);
  EXPECT_EQ(liveProbes(), 1);
}

TEST_F(WorldManagerTest, MarkingNothingIsAnError) {
  // A null object is rejected with -1 and a logged error.
  EXPECT_EQ(world().markForDelete(nullptr), -1);
  EXPECT_NE(logText().find("WorldManager::markForDelete(): Error! unable to add Object"),
            std::string::npos);
}

TEST_F(WorldManagerTest, DeletionsHappenInMarkingOrder) {
  std::vector<int> order;
  struct Recorder : Probe {
    // Each Recorder writes its tag from its destructor, so order shows the sequence in which the
    // world deletes them.
    Recorder(std::vector<int> &order, int tag) : order(order), tag(tag) {}
    ~Recorder() override { order.push_back(tag); }
    std::vector<int> &order;
    int tag;
  };
  Recorder *p_a = new Recorder(order, 1);
  Recorder *p_b = new Recorder(order, 2);
  Recorder *p_c = new Recorder(order, 3);
  world().markForDelete(p_c);
  world().markForDelete(p_a);
  world().markForDelete(p_b);
  world().update();
  // The objects were created in order 1, 2, 3 but marked in order 3, 1, 2, and deletion follows
  // the marking.
  EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
}

TEST_F(WorldManagerTest, HandlersMayMarkObjectsLaterInTheWalk) {
  Probe *p_mover = mover(Vector(10, 10), Vector(1, 0));
  Probe *p_wall = new Probe(Vector(11, 10), HARD);
  Probe *p_later = mover(Vector(30, 30), Vector(1, 0), SPECTRAL);
  // The wall marks an object that the update has not reached yet. That object is gone at the end
  // of the same update, while the mover and the wall remain.
  p_wall->on_event = [&](Probe *, const Event *) { world().markForDelete(p_later); };
  world().update();
  EXPECT_EQ(liveProbes(), 2);
  EXPECT_FALSE(holds(world().getAllObjects(true), p_later));
  EXPECT_TRUE(holds(world().getAllObjects(true), p_mover));
}

TEST_F(WorldManagerTest, ObjectDeletedOutrightDuringTheWalkIsSkipped) {
  Probe *p_mover = mover(Vector(10, 10), Vector(1, 0));
  Probe *p_wall = new Probe(Vector(11, 10), HARD);
  Probe *p_later = mover(Vector(30, 30), Vector(1, 0), SPECTRAL);
  // The handler deletes p_later outright in the middle of the walk, so the update must skip it.
  // Setting the pointer to null stops a second delete if the handler runs again.
  p_wall->on_event = [&](Probe *, const Event *) {
    if (p_later) {
      delete p_later;
      p_later = nullptr;
    }
  };
  world().update();
  EXPECT_EQ(liveProbes(), 2);
  EXPECT_EQ(p_mover->count("tq-collision"), 1);
}

TEST_F(WorldManagerTest, MoverDeletedByTheObjectItHitStopsItsMove) {
  Probe *p_mover = mover(Vector(10, 10), Vector(1, 0));
  Probe *p_trap = new Probe(Vector(11, 10), SOFT);
  Probe *p_second = new Probe(Vector(11, 10), SOFT);
  p_trap->on_event = [](Probe *, const Event *p_event) {
    // The trap deletes the mover, which is object1 of the event, from inside the collision
    // handler. The move ends there, so the second object at the cell is never told.
    delete static_cast<const EventCollision *>(p_event)->getObject1();
  };
  world().update();
  EXPECT_EQ(liveProbes(), 2);
  EXPECT_EQ(p_trap->count("tq-collision"), 1);
  EXPECT_EQ(p_second->count("tq-collision"), 0);
  (void)p_mover;
}

TEST_F(WorldManagerTest, MarkedObjectDeletedByOtherMeansIsNotDeletedAgain) {
  Probe *p_a = new Probe;
  Probe *p_b = new Probe;
  world().markForDelete(p_a);
  world().markForDelete(p_b);
  // p_a is deleted directly after being marked. The update must not delete it again, but still
  // deletes p_b.
  delete p_a;
  world().update();
  EXPECT_EQ(liveProbes(), 0);
}

TEST_F(WorldManagerTest, DestructorMayMarkAnotherObjectDuringDeletion) {
  Probe *p_drop = new Probe;
  struct Dropper : Probe {
    // The member p_drop shadows the local of the same name. It is set just after construction, and
    // the destructor marks it while the world is already deleting marked objects.
    ~Dropper() override { WorldManager::getInstance().markForDelete(p_drop); }
    Probe *p_drop = nullptr;
  };
  Dropper *p_dropper = new Dropper;
  p_dropper->p_drop = p_drop;
  world().markForDelete(p_dropper);
  world().update();
  // The object marked during deletion is also gone by the end of the same update.
  EXPECT_EQ(liveProbes(), 0);
}

// ---- the view ------------------------------------------------------------------------------

TEST_F(WorldManagerTest, ViewFollowsOnceTheObjectLeavesTheSlack) {
  world().setBoundary(Box(Vector(0, 0), 200, 24));
  world().setView(Box(Vector(0, 0), 80, 24));
  // With a slack of a third per axis, the object can roam a box a third of the view's size around
  // the view's centre before the view moves.
  world().setViewSlack(Vector(1.0f / 3, 1.0f / 3));
  Probe *p_hero = mover(Vector(40, 12), Vector(1, 0), SPECTRAL);
  ASSERT_EQ(world().setViewFollowing(p_hero), 0);
  EXPECT_EQ(world().getView().getCorner(), Vector(0, 0));

  // The slack's right edge is the centre 40 plus a sixth of 80: 53.33.
  for (int x = 41; x <= 53; x++)
    world().update();
  // At x 53 the hero is still inside the slack's right edge of 53.33, so the view has not moved
  // yet.
  EXPECT_EQ(p_hero->getPosition().getX(), 53);
  EXPECT_EQ(world().getView().getCorner(), Vector(0, 0));
  world().update();
  // At x 54 the view shifts just enough to put the slack edge on the hero: a corner of 54 - 53.33
  // = 0.67.
  EXPECT_NEAR(world().getView().getCorner().getX(), 54 - 40 - 80.0f / 6, 1e-4);

  float last_corner = 0;
  // The hero runs past the boundary's right edge at 200. The corner never moves backwards and
  // never passes 200 - 80 = 120.
  for (int x = 55; x <= 230; x++) {
    world().update();
    float corner = world().getView().getCorner().getX();
    EXPECT_GE(corner, last_corner);
    EXPECT_LE(corner, 120);
    last_corner = corner;
  }
  EXPECT_EQ(world().getView().getCorner().getX(), 120);
  // The view is as tall as the boundary, so the vertical corner can only be 0.
  EXPECT_EQ(world().getView().getCorner().getY(), 0);
}

TEST_F(WorldManagerTest, ViewAsLargeAsTheWorldNeverMoves) {
  world().setBoundary(Box(Vector(0, 0), 80, 24));
  world().setView(Box(Vector(0, 0), 80, 24));
  world().setViewSlack(Vector(1.0f / 3, 1.0f / 3));
  Probe *p_o = new Probe(Vector(0, 0), SPECTRAL);
  world().setViewFollowing(p_o);
  // When view and boundary are the same size, clamping pins the corner at (0, 0), even when the
  // followed object is placed far outside the world.
  for (Vector where : {Vector(79, 23), Vector(0, 23), Vector(300, -50), Vector(-10, 10)}) {
    world().moveObject(p_o, where);
    EXPECT_EQ(world().getView().getCorner(), Vector(0, 0));
  }
}

TEST_F(WorldManagerTest, ViewPositionIsClampedToTheBoundary) {
  world().setBoundary(Box(Vector(0, 0), 200, 50));
  world().setView(Box(Vector(0, 0), 80, 24));
  struct Case {
    Vector centre;
    Vector corner;
  };
  // The centre is turned into a corner by subtracting half the view size, then clamped. (100, 25)
  // gives (60, 13); (195, 48) gives (155, 36), clamped to (120, 26); negative values clamp to 0.
  const Case cases[] = {
      {Vector(100, 25), Vector(60, 13)},
      {Vector(10, 5), Vector(0, 0)},
      {Vector(195, 48), Vector(120, 26)},
      {Vector(-40, -40), Vector(0, 0)},
  };
  for (const Case &c : cases) {
    world().setViewPosition(c.centre);
    EXPECT_EQ(world().getView().getCorner(), c.corner);
  }
  // A view larger than the boundary in both axes keeps its size and stays at (0, 0).
  world().setView(Box(Vector(0, 0), 300, 100));
  world().setViewPosition(Vector(100, 25));
  EXPECT_EQ(world().getView().getCorner(), Vector(0, 0));
  EXPECT_EQ(world().getView().getHorizontal(), 300);
}

TEST_F(WorldManagerTest, DisplayOriginStaysAtTheViewCornerHoweverTheViewMoves) {
  const auto origin = [] { return DisplayManager::getInstance().getViewOrigin(); };
  world().setBoundary(Box(Vector(0, 0), 200, 50));
  // Each way of moving the view, whether setView, setViewPosition or following, moves the
  // display's origin to the view's corner.
  world().setView(Box(Vector(30, 10), 80, 24));
  EXPECT_EQ(origin(), Vector(30, 10));
  world().setViewPosition(Vector(100, 25));
  EXPECT_EQ(origin(), Vector(60, 13));
  Probe *p_hero = mover(Vector(190, 40), Vector(1, 0), SPECTRAL);
  // Following the hero at (190, 40) centres on it, and clamping gives (120, 26).
  ASSERT_EQ(world().setViewFollowing(p_hero), 0);
  EXPECT_EQ(origin(), world().getView().getCorner());
  EXPECT_EQ(origin(), Vector(120, 26));
  world().shutDown();
  world().startUp();
  // A restart puts the display origin back at (0, 0).
  EXPECT_EQ(origin(), Vector(0, 0));
}

TEST_F(WorldManagerTest, FollowingSomethingOutsideTheWorldIsRefused) {
  world().setBoundary(Box(Vector(0, 0), 200, 50));
  world().setView(Box(Vector(30, 10), 80, 24));
  // The Object is created while the world is shut down, so it is never inserted. The boundary and
  // view are set again after the restart.
  world().shutDown();
  Object *p_stranger = new Object;
  world().startUp();
  world().setBoundary(Box(Vector(0, 0), 200, 50));
  world().setView(Box(Vector(30, 10), 80, 24));
  // Following an object the world does not hold returns -1, leaves the followed object null and
  // does not move the view.
  EXPECT_EQ(world().setViewFollowing(p_stranger), -1);
  EXPECT_EQ(world().getViewFollowing(), nullptr);
  EXPECT_EQ(world().getView().getCorner(), Vector(30, 10));
  // The world never held this object, so the test deletes it itself.
  delete p_stranger;
}

TEST_F(WorldManagerTest, FollowingNothingLeavesTheViewWhereItIs) {
  world().setBoundary(Box(Vector(0, 0), 200, 50));
  world().setView(Box(Vector(0, 0), 80, 24));
  Probe *p_o = new Probe(Vector(100, 25), SPECTRAL);
  p_o->setActive(false);
  // Following centres the view at once, even on an inactive object: (100, 25) gives a corner of
  // (60, 13).
  ASSERT_EQ(world().setViewFollowing(p_o), 0);
  EXPECT_EQ(world().getView().getCorner(), Vector(60, 13));
  // Following nullptr returns 0 and stops following, so the later move leaves the view alone.
  EXPECT_EQ(world().setViewFollowing(nullptr), 0);
  p_o->setActive(true);
  world().moveObject(p_o, Vector(150, 25));
  EXPECT_EQ(world().getView().getCorner(), Vector(60, 13));
}

TEST_F(WorldManagerTest, DeletingTheFollowedObjectStopsTheFollowing) {
  world().setBoundary(Box(Vector(0, 0), 200, 50));
  world().setView(Box(Vector(0, 0), 80, 24));
  Probe *p_o = new Probe(Vector(100, 25), SPECTRAL);
  world().setViewFollowing(p_o);
  world().markForDelete(p_o);
  world().update();
  // Deleting the followed object also clears the world's followed pointer.
  EXPECT_EQ(world().getViewFollowing(), nullptr);
  Probe *p_next = mover(Vector(100, 25), Vector(1, 0), SPECTRAL);
  world().update();
  // The new mover is not followed, so the view keeps the corner it had from following the deleted
  // object.
  EXPECT_EQ(world().getView().getCorner(), Vector(60, 13));
  (void)p_next;
}

TEST_F(WorldManagerTest, SlackOutsideZeroToOneIsWarnedAboutAndKept) {
  // A slack outside 0 to 1 is stored as given; the only effect is the logged warning.
  world().setViewSlack(Vector(1.5f, 0));
  EXPECT_EQ(world().getViewSlack(), Vector(1.5f, 0));
  EXPECT_NE(logText().find("WorldManager::setViewSlack(): Warning! view slack units out of "
                           "range [0-1]"),
            std::string::npos);
}

// ---- drawing -------------------------------------------------------------------------------

TEST_F(WorldManagerTest, DrawingSkipsWhatIsOutOfViewExceptViewObjects) {
  world().setView(Box(Vector(0, 0), 80, 24));
  Probe *p_inside = new Probe(Vector(10, 10));
  // A position exactly on the view's far corner still counts as in view.
  Probe *p_edge = new Probe(Vector(80, 24));
  Probe *p_outside = new Probe(Vector(100, 10));
  // The ViewObject type is drawn even outside the view. Hidden and inactive probes are never
  // drawn, even inside it.
  Probe *p_hud = new Probe(Vector(100, 10), SPECTRAL);
  p_hud->setType("ViewObject");
  Probe *p_hidden = new Probe(Vector(10, 10));
  p_hidden->setVisible(false);
  Probe *p_inactive = new Probe(Vector(10, 10));
  p_inactive->setActive(false);

  world().draw();
  EXPECT_EQ(p_inside->draws, 1);
  EXPECT_EQ(p_edge->draws, 1);
  EXPECT_EQ(p_outside->draws, 0);
  EXPECT_EQ(p_hud->draws, 1);
  EXPECT_EQ(p_hidden->draws, 0);
  EXPECT_EQ(p_inactive->draws, 0);

  // After the view moves right to x 90, the inside probe is skipped and the outside one is drawn.
  world().setView(Box(Vector(90, 0), 80, 24));
  world().draw();
  EXPECT_EQ(p_inside->draws, 1);
  EXPECT_EQ(p_outside->draws, 1);
  EXPECT_EQ(p_hud->draws, 2);
}

TEST_F(WorldManagerTest, HigherLayersAreDrawnLater) {
  world().setView(Box(Vector(0, 0), 80, 24));
  std::vector<Object *> order;
  auto record = [&](Probe *p_self) { order.push_back(p_self); };
  Probe *p_top = new Probe(Vector(5, 5));
  p_top->setAltitude(4);
  Probe *p_middle_first = new Probe(Vector(5, 5));
  Probe *p_bottom = new Probe(Vector(5, 5));
  p_bottom->setAltitude(0);
  Probe *p_middle_second = new Probe(Vector(5, 5));
  for (Probe *p : {p_top, p_middle_first, p_bottom, p_middle_second})
    p->on_draw = record;
  world().draw();
  // Lower altitude is drawn first. The two probes with the default altitude, which falls between 0
  // and 4, keep their creation order.
  EXPECT_EQ(order, (std::vector<Object *>{p_bottom, p_middle_first, p_middle_second, p_top}));
}

// ---- registration, queries, start-up and shut-down -----------------------------------------

TEST_F(WorldManagerTest, AcceptsEveryTypeButThoseOtherManagersOrItselfDeliver) {
  struct Case {
    std::string type;
    bool valid;
    std::string message;
  };
  // Input and step events are refused as belonging elsewhere. Out and collision events are refused
  // because the world sends them itself. Any other name, including one unknown to the engine, is
  // accepted.
  const Case cases[] = {
      {"tq-keyboard", false, "WorldManager::isValid(): WorldManager does not handle tq-keyboard"},
      {"tq-mouse", false, "WorldManager::isValid(): WorldManager does not handle tq-mouse"},
      {"tq-step", false, "WorldManager::isValid(): WorldManager does not handle tq-step"},
      {"tq-out", false, "WorldManager::isValid(): Event tq-out handled automatically."},
      {"tq-collision", false, "WorldManager::isValid(): Event tq-collision handled automatically."},
      {"tq-view", true, ""},
      {"unlock", true, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(world().isValid(c.type), c.valid);
    if (!c.message.empty()) {
      // The trailing newline ensures that the logged line ends exactly with the message.
      EXPECT_NE(logText().find(c.message + "\n"), std::string::npos);
    }
  }
}

TEST_F(WorldManagerTest, GameEventsReachRegisteredObjects) {
  Probe *p_hud = new Probe;
  ASSERT_EQ(p_hud->registerInterest("tq-view"), 0);
  EventView view("Health", -1, true);
  // With one interested object, the call returns 1 and the event is delivered to it.
  EXPECT_EQ(world().onEvent(&view), 1);
  EXPECT_EQ(p_hud->count("tq-view"), 1);
}

TEST_F(WorldManagerTest, QueriesReturnTheObjectsAsked) {
  Probe *p_a = new Probe;
  Probe *p_b = new Probe;
  p_b->setType("Monster");
  Probe *p_sleeping = new Probe;
  p_sleeping->setType("Monster");
  p_sleeping->setActive(false);

  // By default inactive objects are left out; passing true includes them. objectsOfType also
  // leaves out the inactive monster.
  EXPECT_EQ(items(world().getAllObjects()), (std::vector<Object *>{p_a, p_b}));
  EXPECT_EQ(items(world().getAllObjects(true)), (std::vector<Object *>{p_a, p_b, p_sleeping}));
  EXPECT_EQ(items(world().objectsOfType("Monster")), std::vector<Object *>{p_b});
  // The result lists neither p_a itself nor the inactive monster.
  EXPECT_EQ(items(world().getCollisions(p_a, Vector(1, 1))), std::vector<Object *>{p_b});
}

TEST_F(WorldManagerTest, StartingTwiceIsOnlyReported) {
  new Probe;
  // A second startUp returns 0, only logs, and keeps the existing objects.
  EXPECT_EQ(world().startUp(), 0);
  EXPECT_NE(logText().find("WorldManager::startup(): already started."), std::string::npos);
  EXPECT_EQ(liveProbes(), 1);
}

TEST_F(WorldManagerTest, ShutDownDeletesEveryObjectAndRefusesNewOnes) {
  // Level 5 lets the success message reach the log.
  LogManager::getInstance().setLogLevel(5);
  new Probe;
  Probe *p_inactive = new Probe;
  p_inactive->setActive(false);
  world().markForDelete(new Probe);
  // shutDown deletes active, inactive and marked probes alike.
  world().shutDown();
  EXPECT_EQ(liveProbes(), 0);
  EXPECT_NE(logText().find("WorldManager::shutDown(): Successfully stopped."), std::string::npos);

  // After shut-down, a new object is refused with a warning. The test deletes it by hand and
  // restarts the world for the fixture's teardown.
  Probe *p_late = new Probe;
  EXPECT_NE(logText().find("WorldManager::insertObject(): Warning! Not adding Object"),
            std::string::npos);
  EXPECT_FALSE(holds(world().getAllObjects(true), p_late));
  delete p_late;
  world().startUp();
}

TEST_F(WorldManagerTest, ObjectsCreatedWhileShuttingDownAreDeletedToo) {
  struct Debris : Probe {
    explicit Debris(int generations) : generations(generations) {}
    // Each Debris creates another with one fewer generation while it is deleted. Debris(3) leaves
    // 2, 1 and 0 behind, so shutDown must keep deleting until nothing new appears.
    ~Debris() override {
      if (generations > 0)
        new Debris(generations - 1);
    }
    int generations;
  };
  new Debris(3);
  new Debris(0);
  world().shutDown();
  EXPECT_EQ(liveProbes(), 0);
  world().startUp();
}

} // namespace

namespace {

// The game manager runs the world: it starts and stops it, and moves and draws it every step.
class GameLoopWorldTest : public testing_support::LoggedTest {
protected:
  void SetUp() override {
    // This fixture does not derive from WorldTest, so it resets the probe counter itself. It also
    // writes a config file that runs the game without a window.
    liveProbes() = 0;
    testing_support::writeFile(dir.file("tq-config.txt"), "headless:true,\n");
  }

  // Runs the loop on a simulated clock until the step numbered last_step has completed.
  void runSteps(int last_step) {
    long long now = 0;
    // Time only moves when the loop sleeps, so steps are deterministic. Game over is set from the
    // sleep callback once the step count reaches last_step.
    game.setLoopTiming([&now] { return now; },
                       [&](std::chrono::microseconds slept) {
                         now += slept.count();
                         if (game.getStepCount() == last_step)
                           game.setGameOver(true);
                       });
    game.run();
  }

  // Points the config environment variable at the file for the fixture's lifetime. As a member, it
  // is set before SetUp writes the file.
  testing_support::ScopedEnv config_env{"TARQUEL_CONFIG", dir.file("tq-config.txt")};
  GameManager &game = GameManager::getInstance();
};

TEST_F(GameLoopWorldTest, WorldAndViewStartAsLargeAsTheWindow) {
  ASSERT_EQ(game.startUp(), 0);
  const DisplayManager &display = DisplayManager::getInstance();
  ASSERT_GT(display.getHorizontal(), 0);
  Box window(Vector(0, 0), static_cast<float>(display.getHorizontal()),
             static_cast<float>(display.getVertical()));
  // After the game starts up, both boundary and view equal the window size, and the slack defaults
  // to a third per axis.
  EXPECT_TRUE(WorldManager::getInstance().getBoundary() == window);
  EXPECT_TRUE(WorldManager::getInstance().getView() == window);
  EXPECT_EQ(WorldManager::getInstance().getViewSlack(), Vector(1.0f / 3, 1.0f / 3));
  game.shutDown();
}

TEST_F(GameLoopWorldTest, EveryStepMovesTheWorldAndShutDownEmptiesIt) {
  ASSERT_EQ(game.startUp(), 0);
  EXPECT_TRUE(WorldManager::getInstance().isStarted());
  Probe *p_o = new Probe(Vector(0, 0), SPECTRAL);
  p_o->setVelocity(Vector(1, 0));

  runSteps(4);
  // The probe moves one cell per world update. x 5 is the number of updates the loop ran before
  // the game-over set after step 4 took effect.
  EXPECT_EQ(p_o->getPosition(), Vector(5, 0));

  game.shutDown();
  EXPECT_FALSE(WorldManager::getInstance().isStarted());
  // Shutting down the game also shuts down the world, which deletes the probe.
  EXPECT_EQ(liveProbes(), 0);
}

} // namespace
