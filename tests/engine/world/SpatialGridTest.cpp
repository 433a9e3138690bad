// The grid scene graph against the simple one, its oracle: the same seeded worlds must move,
// collide and leave the boundary identically, event for event, under both kinds.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "core/Box.h"
#include "core/Config.h"
#include "core/EventCollision.h"
#include "core/EventOut.h"
#include "core/ObjectListIterator.h"
#include "graphics/Animation.h"
#include "graphics/Sprite.h"

using tq::Box;
using tq::Vector;
using world_test::WorldTest;

namespace {

const Box BOUNDARY(Vector(0, 0), 96, 40);

void useSceneGraph(const std::string &kind) {
  tq::Config::getInstance().loadConfig("scene_graph:" + kind + ",");
}

// What one run saw: per step, the events in the order they were handled and then every live
// object's state, as numbers.
using Trace = std::vector<std::vector<float>>;

// Record kinds in a trace.
const float DELETED = -1;
const float COLLISION = -2;
const float OUT = -3;
const float STATE = -4;

class Mover;

// The state of one run: its random numbers, its objects by creation number, and the trace.
struct Run {
  std::mt19937 random;
  std::map<int, Mover *> movers;
  int created = 0;
  // Creation stops while the world holds this many objects, so that deletions keep it steady.
  size_t most = 0;
  Trace trace;
  std::vector<tq::Sprite> sprites;

  explicit Run(unsigned seed) : random(seed) {}
  float uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
  int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
  void note(std::initializer_list<float> numbers) {
    trace.back().insert(trace.back().end(), numbers);
  }
  Mover *pick() {
    if (movers.empty())
      return nullptr;
    auto it = movers.begin();
    std::advance(it, below(static_cast<int>(movers.size())));
    return it->second;
  }
};

Run *p_run = nullptr;

template <typename T> float number(T value) {
  return static_cast<float>(value);
}

tq::Solidness anySolidness(Run &run) {
  return static_cast<tq::Solidness>(run.below(3));
}

// Mostly small boxes, some larger than a bucket, a few larger than the world, some of no or
// negative extent.
Box anyBox(Run &run) {
  int kind = run.below(20);
  if (kind < 14)
    return Box(Vector(-0.5f, -0.5f), run.uniform(0.2f, 3), run.uniform(0.2f, 3));
  if (kind < 17)
    return Box(Vector(-run.uniform(0, 20), -run.uniform(0, 8)), run.uniform(15, 45),
               run.uniform(6, 20));
  if (kind < 18)
    return Box(Vector(-60, -30), 160, 90);
  if (kind < 19)
    return Box(Vector(0, 0), 0, 0);
  return Box(Vector(0.5f, 0.5f), -run.uniform(0.5f, 2), -run.uniform(0.5f, 2));
}

Vector anyPlace(Run &run) {
  return Vector(run.uniform(-12, 108), run.uniform(-8, 48));
}

// An object that records what reaches it and reacts with random changes to itself, to the other
// object of a collision, and to the world.
class Mover : public tq::Object {
public:
  Mover() : serial(p_run->created++) {
    Run &run = *p_run;
    run.movers[serial] = this;
    setPosition(anyPlace(run));
    setVelocity(Vector(run.uniform(-1.5f, 1.5f), run.uniform(-1.5f, 1.5f)));
    setSolidness(anySolidness(run));
    if (run.chance(0.3))
      setBox(anyBox(run));
    setNoSoft(run.chance(0.2));
    setAvoidCollisions(run.chance(0.2));
    if (run.chance(0.05))
      setAcceleration(Vector(run.uniform(-0.05f, 0.05f), run.uniform(-0.05f, 0.05f)));
  }
  ~Mover() override {
    p_run->note({DELETED, number(serial)});
    p_run->movers.erase(serial);
  }

  int eventHandler(const tq::Event *p_event) override {
    Run &run = *p_run;
    if (auto *p_collision = dynamic_cast<const tq::EventCollision *>(p_event)) {
      Vector at = p_collision->getPosition();
      run.note({COLLISION, number(serial), number(serialOf(p_collision->getObject1())),
                number(serialOf(p_collision->getObject2())), at.getX(), at.getY()});
      react(run, p_collision->getObject1() == this ? p_collision->getObject2()
                                                   : p_collision->getObject1());
      return 1;
    }
    if (p_event->getType() == tq::OUT_EVENT) {
      run.note({OUT, number(serial)});
      turnBack();
      return 1;
    }
    return tq::Object::eventHandler(p_event);
  }

  void noteState(Run &run) const {
    Box box = getBox();
    run.note({STATE, number(serial), getPosition().getX(), getPosition().getY(),
              box.getCorner().getX(), box.getCorner().getY(), box.getHorizontal(),
              box.getVertical(), number(getSolidness()), number(isActive()),
              number(getType().size())});
  }

  const int serial;

private:
  static int serialOf(tq::Object *p_o) { return static_cast<Mover *>(p_o)->serial; }

  // Most objects turn back when they leave the world or hit something, so the world stays busy.
  void turnBack() { setVelocity(Vector(-getVelocity().getX(), -getVelocity().getY())); }

  void react(Run &run, tq::Object *p_other) {
    int action = run.below(40);
    if (action > 20) {
      turnBack();
      return;
    }
    switch (action) {
    case 1:
      setSolidness(anySolidness(run));
      break;
    case 2:
      setBox(anyBox(run));
      break;
    case 3:
      tq::WorldManager::getInstance().markForDelete(this);
      break;
    case 4:
      // Handlers may destroy the other object outright, in the middle of a move.
      if (run.chance(0.2))
        delete p_other;
      break;
    case 5:
      setActive(false);
      break;
    case 6:
      setType(run.chance(0.5) ? "Rock" : "Swift");
      break;
    case 7:
      if (run.movers.size() < run.most)
        new Mover;
      break;
    case 8:
      p_other->setSolidness(anySolidness(run));
      break;
    case 9:
      setPosition(anyPlace(run));
      break;
    default:
      break;
    }
  }
};

// Changes between steps: moves, boxes (also through an animation), solidness, activity, type,
// deletion and creation, and now and then an object sent far out of the world.
void stir(Run &run) {
  for (int i = 0; i < 6; i++) {
    Mover *p_o = run.pick();
    if (!p_o)
      break;
    switch (run.below(12)) {
    case 0:
      p_o->setPosition(anyPlace(run));
      break;
    case 1:
      p_o->setBox(anyBox(run));
      break;
    case 2: {
      tq::Animation animation;
      animation.setSprite(&run.sprites[run.below(static_cast<int>(run.sprites.size()))]);
      p_o->setAnimation(animation, true);
      break;
    }
    case 3:
      p_o->setSolidness(anySolidness(run));
      break;
    case 4:
      p_o->setActive(!p_o->isActive());
      break;
    case 5:
      p_o->setType(run.chance(0.5) ? "Rock" : "Salmon");
      break;
    case 6:
      delete p_o;
      break;
    case 7:
      tq::WorldManager::getInstance().markForDelete(p_o);
      break;
    case 8:
      p_o->setPosition(Vector(run.uniform(-1e6f, 1e6f), run.uniform(-1e6f, 1e6f)));
      break;
    default:
      if (run.movers.size() < run.most)
        new Mover;
      break;
    }
  }
}

Trace runWorld(const std::string &kind, unsigned seed, int objects, int steps) {
  useSceneGraph(kind);
  tq::WorldManager &world = tq::WorldManager::getInstance();
  EXPECT_EQ(world.startUp(), 0);
  world.setBoundary(BOUNDARY);
  Run run(seed);
  run.most = static_cast<size_t>(objects);
  p_run = &run;
  for (int size : {1, 3, 12, 30}) {
    run.sprites.emplace_back(1);
    run.sprites.back().setWidth(size);
    run.sprites.back().setHeight(size / 3 + 1);
  }
  run.trace.emplace_back();
  for (int i = 0; i < objects; i++)
    new Mover;
  for (int step = 0; step < steps; step++) {
    run.trace.emplace_back();
    stir(run);
    world.update();
    for (const auto &entry : run.movers)
      entry.second->noteState(run);
  }
  world.shutDown();
  p_run = nullptr;
  return run.trace;
}

// The world starts stopped, so that each test starts it with the kind it wants.
class SceneGraphKinds : public WorldTest {
protected:
  void SetUp() override {
    WorldTest::SetUp();
    world().shutDown();
  }

  void expectSameRuns(unsigned seed, int objects, int steps) {
    Trace simple = runWorld(tq::SCENE_GRAPH_SIMPLE, seed, objects, steps);
    Trace grid = runWorld(tq::SCENE_GRAPH_GRID, seed, objects, steps);
    ASSERT_EQ(simple.size(), grid.size());
    for (size_t step = 0; step < simple.size(); step++) {
      const std::vector<float> &expected = simple[step];
      const std::vector<float> &actual = grid[step];
      // Exact comparison, NaN positions included.
      bool same = expected.size() == actual.size() &&
                  (expected.empty() || std::memcmp(expected.data(), actual.data(),
                                                   expected.size() * sizeof(float)) == 0);
      ASSERT_TRUE(same) << "first difference in step " << step;
    }
  }
};

class SeededWorlds : public SceneGraphKinds, public ::testing::WithParamInterface<unsigned> {};

TEST_P(SeededWorlds, GiveTheSameEventsAndPositions) {
  expectSameRuns(GetParam(), 200, 1500);
}

INSTANTIATE_TEST_SUITE_P(SceneGraphKinds, SeededWorlds, ::testing::Values(1u, 2u));

TEST_F(SceneGraphKinds, CrowdedWorldGivesTheSameEventsAndPositions) {
  expectSameRuns(7, 500, 300);
}

// Objects filed in no bucket or many: the answers to the same questions under both kinds.
std::vector<std::vector<int>> collisionAnswers(const std::string &kind) {
  useSceneGraph(kind);
  tq::WorldManager &world = tq::WorldManager::getInstance();
  EXPECT_EQ(world.startUp(), 0);
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Placed {
    Vector where;
    Box box;
  };
  const Placed placed[] = {
      {Vector(5, 5), Box(Vector(-0.5f, -0.5f), 1, 1)},
      {Vector(-1e7f, 3e7f), Box(Vector(0, 0), 1, 1)},
      {Vector(0, 0), Box(Vector(-500, -500), 1000, 1000)},
      {Vector(19.5f, 7.5f), Box(Vector(0, 0), 1, 1)},
      {Vector(40, 16), Box(Vector(0, 0), 0, 0)},
      {Vector(30, 10), Box(Vector(0, 0), -3, -3)},
      {Vector(inf, 2), Box(Vector(0, 0), 1, 1)},
      {Vector(nan, 2), Box(Vector(0, 0), 1, 1)},
      {Vector(-20, -8), Box(Vector(0, 0), 45, 17)},
      {Vector(20, 8), Box(Vector(0, 0), 0, 0)},
  };
  std::vector<tq::Object *> objects;
  for (const Placed &p : placed) {
    objects.push_back(new tq::Object);
    objects.back()->setBox(p.box);
    objects.back()->setPosition(p.where);
  }
  const Vector questions[] = {
      Vector(5, 5),     Vector(-1e7f, 3e7f), Vector(20, 8),  Vector(19, 7),
      Vector(40, 16),   Vector(28, 8),       Vector(inf, 2), Vector(-inf, -inf),
      Vector(1e30f, 0), Vector(-19, -7),     Vector(700, 0), Vector(27.5f, 7.5f),
  };
  std::vector<std::vector<int>> answers;
  for (tq::Object *p_asking : objects) {
    for (Vector where : questions) {
      answers.emplace_back();
      tq::ObjectList found = world.getCollisions(p_asking, where);
      for (tq::ObjectListIterator it(&found); !it.isDone(); it.next())
        for (size_t i = 0; i < objects.size(); i++)
          if (objects[i] == it.currentObject())
            answers.back().push_back(static_cast<int>(i));
    }
  }
  world.shutDown();
  return answers;
}

TEST_F(SceneGraphKinds, FarAwayHugeAndDegenerateObjectsCollideAlike) {
  std::vector<std::vector<int>> simple = collisionAnswers(tq::SCENE_GRAPH_SIMPLE);
  std::vector<std::vector<int>> grid = collisionAnswers(tq::SCENE_GRAPH_GRID);
  EXPECT_EQ(simple, grid);
  // The questions reach the unusual objects: the huge ones from nearby, the far one from afar.
  EXPECT_EQ(simple[0], (std::vector<int>{2, 8}));
  EXPECT_EQ(simple[1], (std::vector<int>{1}));
}

TEST_F(SceneGraphKinds, StartUpNamesTheKind) {
  tq::LogManager::getInstance().setLogLevel(1);
  useSceneGraph(tq::SCENE_GRAPH_GRID);
  ASSERT_EQ(world().startUp(), 0);
  world().shutDown();
  useSceneGraph(tq::SCENE_GRAPH_SIMPLE);
  ASSERT_EQ(world().startUp(), 0);
  std::string log = logText();
  size_t grid_line = log.find("Scenegraph configuration: GRID");
  ASSERT_NE(grid_line, std::string::npos);
  EXPECT_NE(log.find("Scenegraph configuration: SIMPLE", grid_line), std::string::npos);
}

TEST_F(SceneGraphKinds, GridFilesTheObjectsAlreadyInTheWorld) {
  useSceneGraph(tq::SCENE_GRAPH_SIMPLE);
  ASSERT_EQ(world().startUp(), 0);
  world_test::Probe *p_wall = new world_test::Probe(Vector(30, 10));
  world_test::Probe *p_mover = new world_test::Probe(Vector(10, 10));
  // The world started again keeps its objects; the grid must know where they stand.
  useSceneGraph(tq::SCENE_GRAPH_GRID);
  world().getSceneGraph().startUp();
  EXPECT_EQ(world_test::items(world().getCollisions(p_mover, Vector(30, 10))),
            std::vector<tq::Object *>{p_wall});
}

// Each change the grid must follow, for an object that then reaches a place its old box did not.
TEST_F(SceneGraphKinds, GridFollowsEveryChangeOfAnObjectsWorldBox) {
  useSceneGraph(tq::SCENE_GRAPH_GRID);
  ASSERT_EQ(world().startUp(), 0);
  tq::Sprite wide(1);
  wide.setWidth(60);
  wide.setHeight(3);
  tq::Animation animation;
  animation.setSprite(&wide);
  struct Change {
    const char *name;
    std::function<void(tq::Object *)> change;
    Vector reached;
  };
  const Change changes[] = {
      {"position", [](tq::Object *p_o) { p_o->setPosition(Vector(70, 30)); }, Vector(70, 30)},
      {"box", [](tq::Object *p_o) { p_o->setBox(Box(Vector(0, 0), 70, 30)); }, Vector(70, 30)},
      {"animation", [&](tq::Object *p_o) { p_o->setAnimation(animation, true); }, Vector(30, 2)},
      {"moved while spectral",
       [](tq::Object *p_o) {
         p_o->setSolidness(tq::SPECTRAL);
         p_o->setPosition(Vector(70, 30));
         p_o->setSolidness(tq::SOFT);
       },
       Vector(70, 30)},
      {"moved while inactive",
       [](tq::Object *p_o) {
         p_o->setActive(false);
         p_o->setPosition(Vector(70, 30));
         p_o->setActive(true);
       },
       Vector(70, 30)},
  };
  for (const Change &change : changes) {
    SCOPED_TRACE(change.name);
    world_test::Probe *p_changed = new world_test::Probe(Vector(2, 2));
    world_test::Probe *p_asking = new world_test::Probe(Vector(0, 0));
    change.change(p_changed);
    EXPECT_EQ(world_test::items(world().getCollisions(p_asking, change.reached)),
              std::vector<tq::Object *>{p_changed});
    delete p_changed;
    delete p_asking;
  }
}

TEST_F(SceneGraphKinds, GridOfNoExtentRefusesToStart) {
  tq::Config::getInstance().loadConfig("scene_graph:grid,grid_width:0,");
  EXPECT_EQ(world().startUp(), -1);
  EXPECT_NE(logText().find("SceneGraph::startUp(): Error! grid cells 0 x 8 must be positive"),
            std::string::npos);
  tq::Config::getInstance().loadConfig("grid_width:20,");
  ASSERT_EQ(world().startUp(), 0);
}

} // namespace
