/*
 * Checks how the scene graph files each Object into its active, inactive, solid, per-altitude
 * visible and per-type lists as setters change it, and what its queries return. Lists are read
 * back as copies through the world test support's holds and items; the solid list is seen only
 * through a collision query made by a bystander. A second fixture builds objects before the world
 * starts, to see how each update reports an object it never filed, during play and after game
 * over. Parameterised fixtures load a scene_graph kind, restart the world, and compare the area
 * query for HARD objects against collision queries and the hard-change hook against expected
 * boxes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "LoggedTest.h"
#include "WorldTestSupport.h"
#include "core/Config.h"
#include "loop/GameManager.h"
#include "world/SceneGraph.h"

using namespace tq;
using world_test::holds;
using world_test::items;

namespace {

class SceneGraphTest : public world_test::WorldTest {
protected:
  SceneGraph &graph() { return world().getSceneGraph(); }

  // Where the object is filed: one letter per list, visible lists by altitude.
  std::string filing(const Object *p_o) {
    // Letters come in a fixed order, A, I, S, V with an altitude, then T. A fresh object reads
    // "ASV2T"; an inactive one reads only "I".
    std::string where;
    if (holds(graph().activeObjects(), p_o))
      where += "A";
    if (holds(graph().inactiveObjects(), p_o))
      where += "I";
    if (isSolidFiled(p_o))
      where += "S";
    // Every layer is checked, so an object filed in two layers would show both.
    for (int altitude = 0; altitude <= MAX_ALTITUDE; altitude++)
      if (holds(graph().visibleObjects(altitude), p_o))
        where += "V" + std::to_string(altitude);
    // Only the object's current type is looked up, so an entry left under an old type does not
    // show here.
    if (holds(graph().objectsOfType(p_o->getType()), p_o))
      where += "T";
    return where;
  }

  // The solid list is seen through a collision query asked by a bystander.
  bool isSolidFiled(const Object *p_o) {
    // Made on first use and kept for the rest of the test.
    if (!p_bystander)
      p_bystander = new Object;
    // Asked at the object's own position, the bystander overlaps it, so the object shows up when
    // it is filed as solid. Spectral objects never appear in collisions.
    return holds(graph().getCollisions(p_bystander, p_o->getPosition()), p_o);
  }

  Object *p_bystander = nullptr;
};

// By default an object is active, solid, visible at altitude 2 and of type "(Undefined)".
TEST_F(SceneGraphTest, NewObjectIsFiledInEveryListThatDescribesIt) {
  Object *p_o = new Object;
  EXPECT_EQ(filing(p_o), "ASV2T");
  EXPECT_TRUE(holds(graph().objectsOfType("(Undefined)"), p_o));
}

TEST_F(SceneGraphTest, EachSetterRefilesTheObject) {
  struct Case {
    const char *change;
    std::function<void(Object *)> apply;
    const char *filing;
  };
  // Each case starts from a fresh object: SOFT stays in the solid list and only SPECTRAL leaves
  // it. An inactive object is in no list but the inactive one.
  const std::vector<Case> cases = {
      {"spectral", [](Object *p) { p->setSolidness(SPECTRAL); }, "AV2T"},
      {"soft", [](Object *p) { p->setSolidness(SOFT); }, "ASV2T"},
      {"spectral to hard", [](Object *p) { p->setSolidness(SPECTRAL), p->setSolidness(HARD); },
       "ASV2T"},
      {"hard to soft", [](Object *p) { p->setSolidness(SOFT); }, "ASV2T"},
      {"altitude", [](Object *p) { p->setAltitude(4); }, "ASV4T"},
      {"invisible", [](Object *p) { p->setVisible(false); }, "AST"},
      {"invisible then altitude then visible",
       [](Object *p) { p->setVisible(false), p->setAltitude(0), p->setVisible(true); }, "ASV0T"},
      {"inactive", [](Object *p) { p->setActive(false); }, "I"},
      {"inactive and back", [](Object *p) { p->setActive(false), p->setActive(true); }, "ASV2T"},
      {"inactive, changed, back",
       [](Object *p) {
         // Changes made while inactive take effect on return: no S because the object is spectral,
         // no V because it is invisible.
         p->setActive(false), p->setAltitude(3), p->setSolidness(SPECTRAL), p->setVisible(false),
             p->setActive(true);
       },
       "AT"},
      {"type", [](Object *p) { p->setType("Hero"); }, "ASV2T"},
      {"box", [](Object *p) { p->setBox(Box(Vector(-1, -1), 2, 2)); }, "ASV2T"},
      {"position", [](Object *p) { p->setPosition(Vector(7, 3)); }, "ASV2T"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.change);
    Object *p_o = new Object;
    c.apply(p_o);
    EXPECT_EQ(filing(p_o), c.filing);
    // Each case's object is deleted before the next one is made.
    delete p_o;
  }
}

TEST_F(SceneGraphTest, TypeChangeLeavesTheOldEntryBehindEmpty) {
  Object *p_o = new Object;
  p_o->setType("Hero");
  // The new type's list holds the object, and the old type's query comes back empty.
  EXPECT_EQ(items(graph().objectsOfType("Hero")), std::vector<Object *>{p_o});
  EXPECT_TRUE(graph().objectsOfType("(Undefined)").isEmpty());
}

TEST_F(SceneGraphTest, InactiveObjectTakesItsNewTypeWhenItComesBack) {
  Object *p_o = new Object;
  p_o->setActive(false);
  p_o->setType("Door");
  EXPECT_EQ(p_o->getType(), "Door");
  // The inactive object was never in a type list, so removing its old type fails and is logged;
  // the new type is still set on the object.
  EXPECT_NE(logText().find("SceneGraph::updateType(): Error! Unable to remove Object (1) type "
                           "(Undefined)"),
            std::string::npos);
  // The object stays unfiled by type until it is active again.
  EXPECT_TRUE(graph().objectsOfType("Door").isEmpty());
  p_o->setActive(true);
  EXPECT_EQ(items(graph().objectsOfType("Door")), std::vector<Object *>{p_o});
}

TEST_F(SceneGraphTest, ChangedLayerPutsTheObjectOnTopOfIt) {
  Object *p_first = new Object;
  Object *p_second = new Object;
  p_first->setAltitude(3);
  // Moving back to layer 2 appends p_first after p_second, which stayed in that layer throughout.
  p_first->setAltitude(2);
  EXPECT_EQ(items(graph().visibleObjects(2)), (std::vector<Object *>{p_second, p_first}));
}

TEST_F(SceneGraphTest, QueriesAreCopiesSafeToWalkWhileTheWorldChanges) {
  Object *p_o = new Object;
  // The returned list is a copy: deleting the object empties the graph's list but not `before`,
  // which is compared by pointer only.
  ObjectList before = graph().activeObjects();
  delete p_o;
  EXPECT_EQ(items(before), std::vector<Object *>{p_o});
  EXPECT_TRUE(graph().activeObjects().isEmpty());
}

TEST_F(SceneGraphTest, VisibleObjectsOutsideTheLayersWarnsAndIsEmpty) {
  new Object;
  // Both 5 and -1 fall outside [0, 4]; each returns an empty list.
  EXPECT_TRUE(graph().visibleObjects(5).isEmpty());
  EXPECT_TRUE(graph().visibleObjects(-1).isEmpty());
  EXPECT_NE(logText().find("SceneGraph::visibleObjects(): Warning! altitude 5 not in [0,4]."),
            std::string::npos);
}

// Objects that each bring a type of their own and leave again must not leave their types behind.
TEST_F(SceneGraphTest, TypeEntryGoesWithItsLastObject) {
  if (!testing_support::heapIsCounted())
    GTEST_SKIP() << "needs the address sanitizer's heap count";
  // Each object brings a unique type, is deactivated and reactivated, and is then deleted.
  auto churn = [](int objects) {
    for (int i = 0; i < objects; i++) {
      Object *p_o = new Object;
      p_o->setType("Kind-" + std::to_string(i));
      p_o->setActive(false);
      p_o->setActive(true);
      delete p_o;
    }
  };
  // A warm-up run, so one-time allocations happen before the baseline is taken.
  churn(100);
  const std::size_t before = testing_support::heapInUse();
  churn(5000);
  // 16 KiB over 5000 objects is about 3 bytes each, too little to keep a type entry for every
  // deleted object.
  EXPECT_LT(testing_support::heapInUse(), before + 16 * 1024);

  Object *p_kept = new Object;
  p_kept->setType("Kind-0");
  Object *p_other = new Object;
  // A second object of the same type: deleting it must leave the entry in place for the first.
  p_other->setType("Kind-0");
  delete p_other;
  EXPECT_EQ(items(graph().objectsOfType("Kind-0")), std::vector<Object *>{p_kept});
}

TEST_F(SceneGraphTest, UnknownTypeGivesAnEmptyList) {
  new Object;
  EXPECT_TRUE(graph().objectsOfType("Dragon").isEmpty());
}

TEST_F(SceneGraphTest, CollisionsCountTouchingBoxesButNeverTheAskerOrSpectralObjects) {
  Object *p_mover = new Object;
  p_mover->setBox(Box(Vector(0, 0), 1, 1));
  Object *p_touching = new Object;
  p_touching->setBox(Box(Vector(0, 0), 1, 1));
  // The box spans x 11..12 and the mover's spans 10..11 at (10, 10); sharing the edge at x = 11
  // counts as a collision.
  p_touching->setPosition(Vector(11, 10));
  Object *p_ghost = new Object;
  p_ghost->setSolidness(SPECTRAL);
  // The spectral ghost overlaps the mover fully but is never reported.
  p_ghost->setPosition(Vector(10, 10));
  Object *p_far = new Object;
  p_far->setPosition(Vector(30, 30));

  ObjectList collisions = graph().getCollisions(p_mover, Vector(10, 10));
  EXPECT_EQ(items(collisions), std::vector<Object *>{p_touching});
  p_mover->setPosition(Vector(10, 10));
  // Even standing at the queried position, the asker is left out of its own result.
  EXPECT_FALSE(holds(graph().getCollisions(p_mover, Vector(10, 10)), p_mover));
}

TEST_F(SceneGraphTest, StartUpAnnouncesTheSimpleKindAndShutDownEmptiesTheTypeMap) {
  LogManager::getInstance().setLogLevel(1);
  // The config is loaded before startUp, which reads the kind from it.
  tq::Config::getInstance().loadConfig("scene_graph:simple,");
  EXPECT_EQ(graph().startUp(), 0);
  EXPECT_NE(logText().find("Scenegraph configuration: SIMPLE"), std::string::npos);
  Object *p_o = new Object;
  graph().shutDown();
  // shutDown empties the type map but leaves the active list untouched.
  EXPECT_TRUE(graph().objectsOfType("(Undefined)").isEmpty());
  EXPECT_TRUE(holds(graph().activeObjects(), p_o));
}

// Objects built before the world starts are filed nowhere: every update misses them.
class UnfiledObjectTest : public testing_support::LoggedTest {
protected:
  void SetUp() override {
    // Only logging is started; the world is not, so the object made below is never filed.
    LogManager::getInstance().startUp();
    LogManager::getInstance().setFlush(true);
    // Level 2 so the warnings and errors below are written.
    LogManager::getInstance().setLogLevel(2);
    // The first object made gets id 1, which the expected messages quote.
    p_o = new Object;
  }
  void TearDown() override {
    delete p_o;
    LogManager::getInstance().shutDown();
  }

  Object *p_o = nullptr;
};

TEST_F(UnfiledObjectTest, InsertionBeforeStartUpIsRefusedWithTwoLines) {
  std::string log = logText();
  EXPECT_NE(log.find("WorldManager::insertObject(): Warning! Not adding Object 1\n"),
            std::string::npos);
  // The warning spans two lines, the second indented by 30 spaces.
  EXPECT_NE(log.find(std::string(30, ' ') + "because WorldManager not started.\n"),
            std::string::npos);
}

TEST_F(UnfiledObjectTest, RemovalReportsTheIdAndAddress) {
  EXPECT_EQ(WorldManager::getInstance().getSceneGraph().removeObject(p_o), -1);
  char expected[128];
  // The expected text is formatted with the same %p as the log, so the address matches.
  std::snprintf(expected, sizeof expected,
                "SceneGraph::removeObject(): Error removing Object (id 1)! Pointer is %p.",
                static_cast<void *>(p_o));
  EXPECT_NE(logText().find(expected), std::string::npos);
}

// The updates that miss an unfiled object, with the line each writes while the game runs.
struct MissCase {
  const char *change;
  std::function<int(Object *)> apply;
  const char *message;
  int result_in_play;
  int result_at_game_over;
};

const std::vector<MissCase> &missCases() {
  // Built once, on first call. After game over only deactivate still returns -1, while make
  // spectral returns 0 in both states even though it logs during play.
  static const std::vector<MissCase> cases = {
      {"deactivate", [](Object *p) { return p->setActive(false); },
       "SceneGraph::updateActive(): remove object ((Undefined)) failed for objects!", -1, -1},
      {"hide", [](Object *p) { return p->setVisible(false); },
       "SceneGraph::updateVisible(): unable to remove visible object ((Undefined))", -1, 0},
      {"lift", [](Object *p) { return p->setAltitude(3); },
       "SceneGraph::updateAltitude(): remove from old altitude (2) failed!", -1, 0},
      {"make spectral", [](Object *p) { return p->setSolidness(SPECTRAL); },
       "SceneGraph::updateSolidness(): unable to remove solid object ((Undefined))", 0, 0},
  };
  return cases;
}

TEST_F(UnfiledObjectTest, MissingEntriesAreReportedDuringPlay) {
  for (const MissCase &c : missCases()) {
    SCOPED_TRACE(c.change);
    Object *p_unfiled = new Object;
    // A fresh unfiled object for each case, so no case depends on an earlier one.
    EXPECT_EQ(c.apply(p_unfiled), c.result_in_play);
    EXPECT_NE(logText().find(c.message), std::string::npos);
    delete p_unfiled;
  }
}

TEST_F(UnfiledObjectTest, MissingEntriesAreQuietOnceTheGameIsOver) {
  // With the game over, none of the lines may be logged.
  GameManager::getInstance().setGameOver(true);
  for (const MissCase &c : missCases()) {
    SCOPED_TRACE(c.change);
    Object *p_unfiled = new Object;
    EXPECT_EQ(c.apply(p_unfiled), c.result_at_game_over);
    EXPECT_EQ(logText().find(c.message), std::string::npos);
    delete p_unfiled;
  }
}

} // namespace

// The area query of both kinds against what a collision query by an object as large as the area
// reports, keeping only its HARD objects: the same objects in the same order, over seeded worlds
// of hard, soft and spectral objects of many sizes, some inactive, and areas from a point to
// wider than the grid walks bucket by bucket.
class HardObjectsInTest : public world_test::WorldTest,
                          public testing::WithParamInterface<const char *> {};

TEST_P(HardObjectsInTest, AnswersAsACollisionQueryOverTheAreaKeepingItsHardObjects) {
  // The kind comes from the parameter; the world is restarted so the scene graph is rebuilt with
  // it.
  tq::Config::getInstance().loadConfig(std::string("scene_graph:") + GetParam() + ",");
  world().shutDown();
  ASSERT_EQ(world().startUp(), 0);
  SceneGraph &graph = world().getSceneGraph();
  // Fixed seed 5, so every run builds the same world and queries.
  std::mt19937 random(5);
  std::uniform_real_distribution<float> place(-5, 105);
  std::uniform_real_distribution<float> size(0, 6);
  for (int i = 0; i < 400; i++) {
    Object *p_o = new Object;
    // The box corner is (-0.5, -0.5) with a width of 0 to 6. Three boxes in four get a height of
    // 0.99; the rest get 0 to 6.
    p_o->setBox(Box(Vector(-0.5f, -0.5f), size(random), random() % 4 ? 0.99f : size(random)));
    p_o->setPosition(Vector(place(random), place(random)));
    // Picks among the first three Solidness values at random.
    p_o->setSolidness(static_cast<Solidness>(random() % 3));
    if (random() % 10 == 0)
      p_o->setActive(false);
  }
  // A spectral asker never appears in anyone's collisions.
  Object *p_asker = new Object;
  p_asker->setSolidness(SPECTRAL);
  for (int query = 0; query < 300; query++) {
    // Every third query has a width up to 20 times larger, and every fifth a height up to 20 times
    // larger, up to 120 units.
    const Box area(Vector(place(random), place(random)), size(random) * (query % 3 ? 1 : 20),
                   size(random) * (query % 5 ? 1 : 20));
    // With its box corner at (0, 0), the asker placed at the area's corner covers exactly the
    // area.
    p_asker->setBox(Box(Vector(0, 0), area.getHorizontal(), area.getVertical()));
    std::vector<Object *> expected;
    for (Object *p_o : items(graph.getCollisions(p_asker, area.getCorner())))
      if (p_o->getSolidness() == HARD)
        expected.push_back(p_o);
    // The vectors are compared in order, so the area query must return the same order as the
    // collision query.
    ASSERT_EQ(items(graph.hardObjectsIn(area)), expected) << "query " << query;
  }
}

INSTANTIATE_TEST_SUITE_P(BothKinds, HardObjectsInTest, testing::Values("simple", "grid"));

// The hook hears of every change to where HARD objects stand, with the boxes concerned, and of
// nothing else, under both kinds.
class HardChangeHookTest : public world_test::WorldTest,
                           public testing::WithParamInterface<const char *> {
protected:
  void SetUp() override {
    world_test::WorldTest::SetUp();
    tq::Config::getInstance().loadConfig(std::string("scene_graph:") + GetParam() + ",");
    world().shutDown();
    ASSERT_EQ(world().startUp(), 0);
  }

  void TearDown() override {
    // The hook captures this fixture, so it is cleared before the fixture goes away.
    world().getSceneGraph().setHardChangeHook(nullptr);
    world_test::WorldTest::TearDown();
  }

  static std::string text(Box box) {
    // Boxes are compared as text, corner then size.
    return std::to_string(box.getCorner().getX()) + "," + std::to_string(box.getCorner().getY()) +
           " " + std::to_string(box.getHorizontal()) + "x" + std::to_string(box.getVertical());
  }

  std::vector<std::string> heard;
};

TEST_P(HardChangeHookTest, TellsTheBoxesWhereHardObjectsChange) {
  // At (5, 5) the default box has its corner at (4.5, 4.5), so hook boxes are world boxes:
  // position plus box corner. Moving to (7, 5.5) gives (6.5, 5), and Box((0, -1), 2, 3) gives (5,
  // 4).
  const Box at_five(Vector(4.5f, 4.5f), 0.99f, 0.99f);
  struct Case {
    const char *change;
    Solidness solidness;
    bool active;
    std::function<void(Object *)> apply;
    std::vector<Box> boxes;
  };
  const std::vector<Case> cases = {
      {"moved",
       HARD,
       true,
       [](Object *p_o) { p_o->setPosition(Vector(7, 5.5f)); },
       {at_five, Box(Vector(6.5f, 5), 0.99f, 0.99f)}},
      {"box changed",
       HARD,
       true,
       [](Object *p_o) { p_o->setBox(Box(Vector(0, -1), 2, 3)); },
       {at_five, Box(Vector(5, 4), 2, 3)}},
      {"made soft", HARD, true, [](Object *p_o) { p_o->setSolidness(SOFT); }, {at_five}},
      {"made spectral", HARD, true, [](Object *p_o) { p_o->setSolidness(SPECTRAL); }, {at_five}},
      {"soft made hard", SOFT, true, [](Object *p_o) { p_o->setSolidness(HARD); }, {at_five}},
      {"deactivated", HARD, true, [](Object *p_o) { p_o->setActive(false); }, {at_five}},
      {"activated", HARD, false, [](Object *p_o) { p_o->setActive(true); }, {at_five}},
      {"destroyed", HARD, true, [](Object *p_o) { delete p_o; }, {at_five}},
      {"layer, visibility and type",
       HARD,
       true,
       [](Object *p_o) {
         p_o->setAltitude(3);
         p_o->setVisible(false);
         p_o->setType("Wall");
       },
       {}},
      {"soft moved", SOFT, true, [](Object *p_o) { p_o->setPosition(Vector(9, 9)); }, {}},
      {"spectral made soft", SPECTRAL, true, [](Object *p_o) { p_o->setSolidness(SOFT); }, {}},
      {"inactive moved", HARD, false, [](Object *p_o) { p_o->setPosition(Vector(9, 9)); }, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.change);
    Object *p_o = new Object;
    p_o->setPosition(Vector(5, 5));
    p_o->setSolidness(c.solidness);
    p_o->setActive(c.active);
    heard.clear();
    // The hook is set only after the object is built and prepared, so only the case's change is
    // heard.
    world().getSceneGraph().setHardChangeHook([this](Box box) { heard.push_back(text(box)); });
    c.apply(p_o);
    // Removed before the next case, so building the next object is not recorded.
    world().getSceneGraph().setHardChangeHook(nullptr);
    std::vector<std::string> expected;
    for (Box box : c.boxes)
      expected.push_back(text(box));
    EXPECT_EQ(heard, expected);
  }
}

TEST_P(HardChangeHookTest, NewHardObjectAndRestartsAreHeard) {
  world().getSceneGraph().setHardChangeHook([this](Box box) { heard.push_back(text(box)); });
  new Object;
  // A new object at the default position is heard with a box at (0.5, 0.5).
  EXPECT_EQ(heard, std::vector<std::string>{text(Box(Vector(0.5f, 0.5f), 0.99f, 0.99f))});
  // A restart may change anything: the box it tells has no finite edges.
  std::vector<Box> restarts;
  world().getSceneGraph().setHardChangeHook([&restarts](Box box) { restarts.push_back(box); });
  world().getSceneGraph().shutDown();
  ASSERT_EQ(world().getSceneGraph().startUp(), 0);
  // shutDown and startUp each tell one box.
  ASSERT_EQ(restarts.size(), 2u);
  for (Box box : restarts)
    EXPECT_FALSE(std::isfinite(box.getCorner().getX() + box.getHorizontal()));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, HardChangeHookTest, testing::Values("simple", "grid"));
