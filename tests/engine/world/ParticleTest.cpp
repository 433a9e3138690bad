// Particles and their emitters: every property and its random variation, the ready-made
// effects, ids, lifetimes and fireworks, in a headless engine.
#include <gtest/gtest.h>

#include <SFML/Graphics/CircleShape.hpp>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "LoggedTest.h"
#include "TestSupport.h"
#include "core/EventOut.h"
#include "core/EventStep.h"
#include "core/LogManager.h"
#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "loop/GameManager.h"
#include "world/Firework.h"
#include "world/Particle.h"
#include "world/WorldManager.h"
#include "world/particles.h"

using namespace tq;
using testing_support::readFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// What a particle shows, read back through its shape.
struct Look {
  // Size and opacity come straight from the Shape; r, g and b come from the fill colour that
  // configure() writes into an SFML circle.
  float size;
  unsigned char opacity;
  unsigned char r, g, b;
};

// Colour is read by letting the shape configure a throwaway sf::CircleShape with a default Vector
// and taking its fill colour, so tests compare actual channels rather than the Color enum, which
// stays CUSTOM for scattered particles.
Look lookOf(const Object *p_o) {
  const Shape shape = p_o->getShape();
  sf::CircleShape figure;
  shape.configure(figure, Vector());
  const sf::Color fill = figure.getFillColor();
  return Look{shape.getSize(), shape.getOpacity(), fill.r, fill.g, fill.b};
}

// Walks the list with an ObjectListIterator into a std::vector, so tests can size, compare and
// range-for over the result.
std::vector<Object *> toVector(const ObjectList &list) {
  std::vector<Object *> result;
  for (ObjectListIterator it(&list); !it.isDone(); it.next())
    result.push_back(it.currentObject());
  return result;
}

// Each test gets a headless GameManager started in SetUp and shut down in TearDown, with a config
// file written into the base fixture's temporary dir.
class ParticleTest : public testing_support::LoggedTest {
protected:
  // config_env is built in the initializer list, so TARQUEL_CONFIG already names the config file
  // when SetUp writes it and starts the engine.
  ParticleTest()
      : config_env("TARQUEL_CONFIG", dir.file("tq-config.txt")) {}

  void SetUp() override {
    // The config is written before startUp so the engine starts headless.
    writeFile(dir.file("tq-config.txt"), "headless:true,\nrandom_seed:-1,\n");
    ASSERT_EQ(GameManager::getInstance().startUp(), 0);
    // Flushing every line lets logText() see messages written earlier in the same test.
    LogManager::getInstance().setFlush(true);
    // Seeding after startUp makes the rand()-based spreads repeat from run to run; some tests
    // reseed to compare two scatters draw for draw.
    srand(20240);
  }
  void TearDown() override { GameManager::getInstance().shutDown(); }

  std::vector<Object *> ofType(const std::string &type) {
    return toVector(WorldManager::getInstance().objectsOfType(type));
  }
  // Firework objects have their own type, so this returns plain particles only, for example the
  // trail a firework leaves.
  std::vector<Object *> particles() { return ofType("Particle"); }

  // One game step: the step event, then the world update that moves and deletes.
  void step() {
    // step_count++ numbers the step events 0, 1, 2 and so on. The event goes through
    // GameManager::onEvent so particles age; update() then moves objects and removes those marked
    // during the step.
    EventStep event(step_count++);
    GameManager::getInstance().onEvent(&event);
    WorldManager::getInstance().update();
  }

  // The world's objects are copied out first, so marking them does not disturb the walk; a single
  // update then removes them all.
  void clearWorld() {
    for (Object *p_o : toVector(WorldManager::getInstance().getAllObjects(true)))
      WorldManager::getInstance().markForDelete(p_o);
    WorldManager::getInstance().update();
  }

  // A scatter of plain particles that varies only what the caller asks for.
  int scatter(int count, Vector direction, float direction_spread = 0, float position_spread = 0,
              float size_spread = 0, float speed_spread = 0, int age_spread = 0,
              unsigned char opacity = 200, signed char opacity_spread = 0, unsigned char r = 10,
              unsigned char g = 20, unsigned char b = 30, unsigned char color_spread = 0,
              ParticleClass particle_class = PLAIN_PARTICLE) {
    // Position (40, 12), size 2, speed 0.5 and age 10 are fixed, so every test reads its spreads
    // against these values. Returns addParticles' result: 0 when particles were made, -1 for an
    // unknown class.
    return addParticles(count, 0, Vector(40, 12), position_spread, direction, direction_spread,
                        2.0f, size_spread, 0.5f, speed_spread, 10, age_spread, opacity,
                        opacity_spread, r, g, b, color_spread, particle_class);
  }

  // Keeps TARQUEL_CONFIG set for as long as the fixture lives.
  ScopedEnv config_env;
  int step_count = 0;
};

// A zero or negative count still returns 0 and leaves the world empty.
TEST_F(ParticleTest, NoParticlesForACountOfZeroOrLess) {
  for (int count : {0, -4}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(scatter(count, Vector(1, 0)), 0);
    EXPECT_TRUE(WorldManager::getInstance().getAllObjects(true).isEmpty());
  }
}

TEST_F(ParticleTest, WithoutSpreadsEveryParticleIsExactAndNoRandomNumberIsDrawn) {
  // The first value after srand(77) is saved and the generator reseeded; if scatter draws nothing,
  // the next rand() gives that same value again.
  srand(77);
  const int first_draw = rand();
  srand(77);
  ASSERT_EQ(scatter(5, Vector(3, 4)), 0);
  EXPECT_EQ(rand(), first_draw);

  const std::vector<Object *> made = particles();
  ASSERT_EQ(made.size(), 5u);
  for (Object *p_o : made) {
    EXPECT_EQ(p_o->getId(), 0);
    EXPECT_EQ(p_o->getSolidness(), SPECTRAL);
    EXPECT_EQ(p_o->getAltitude(), 3);
    EXPECT_EQ(p_o->getPosition(), Vector(40, 12));
    // Direction (3, 4) normalises to (0.6, 0.8); at speed 0.5 that gives velocity (0.3, 0.4).
    EXPECT_NEAR(p_o->getVelocity().getX(), 0.3f, 1e-6);
    EXPECT_NEAR(p_o->getVelocity().getY(), 0.4f, 1e-6);
    EXPECT_EQ(static_cast<Particle *>(p_o)->getAge(), 10);
    EXPECT_EQ(p_o->getShape().getType(), CIRCLE);
    EXPECT_EQ(p_o->getShape().getColor(), CUSTOM);
    const Look look = lookOf(p_o);
    EXPECT_EQ(look.size, 2.0f);
    EXPECT_EQ(look.opacity, 200);
    EXPECT_EQ(look.r, 10);
    EXPECT_EQ(look.g, 20);
    EXPECT_EQ(look.b, 30);
  }
}

// Random fractions must stay in [0, 1] whatever the range of the platform's generator, and use
// most of it: each spread covers its whole width around the given value.
TEST_F(ParticleTest, SpreadsStayWithinHalfTheirWidthAndUseIt) {
  // Spreads: position 10, size 1, speed 0.2 and age 8. With 2000 particles the extremes come
  // within a hair of each bound.
  ASSERT_EQ(scatter(2000, Vector(1, 0), 0, 10.0f, 1.0f, 0.2f, 8), 0);
  // The starting values lie far outside every range, so the first particle replaces them.
  float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
  float min_size = 1e9f, max_size = -1e9f, min_speed = 1e9f, max_speed = -1e9f;
  int min_age = 1000, max_age = -1000;
  for (Object *p_o : particles()) {
    const Vector p = p_o->getPosition();
    min_x = std::min(min_x, p.getX());
    max_x = std::max(max_x, p.getX());
    min_y = std::min(min_y, p.getY());
    max_y = std::max(max_y, p.getY());
    const float size = lookOf(p_o).size;
    min_size = std::min(min_size, size);
    max_size = std::max(max_size, size);
    min_speed = std::min(min_speed, p_o->getSpeed());
    max_speed = std::max(max_speed, p_o->getSpeed());
    const int age = static_cast<Particle *>(p_o)->getAge();
    min_age = std::min(min_age, age);
    max_age = std::max(max_age, age);
  }
  // Position spread 10 around (40, 12) bounds x to [35, 45] and y to [7, 17]; the looser second
  // pair of checks requires the draws to reach within 0.1 of each end.
  EXPECT_GE(min_x, 35.0f);
  EXPECT_LE(max_x, 45.0f);
  EXPECT_LT(min_x, 35.1f);
  EXPECT_GT(max_x, 44.9f);
  EXPECT_GE(min_y, 7.0f);
  EXPECT_LE(max_y, 17.0f);
  EXPECT_LT(min_y, 7.1f);
  EXPECT_GT(max_y, 16.9f);
  // Size 2 with spread 1 gives [1.5, 2.5].
  EXPECT_GE(min_size, 1.5f);
  EXPECT_LE(max_size, 2.5f);
  EXPECT_LT(min_size, 1.51f);
  EXPECT_GT(max_size, 2.49f);
  // Speed 0.5 with spread 0.2 gives [0.4, 0.6], with a float tolerance.
  EXPECT_GE(min_speed, 0.4f - 1e-6f);
  EXPECT_LE(max_speed, 0.6f + 1e-6f);
  // The int offset with spread 8 is 0..7 minus 4.
  EXPECT_EQ(min_age, 6);
  EXPECT_EQ(max_age, 13);
}

TEST_F(ParticleTest, DirectionSpreadTurnsAGivenDirectionButKeepsTheSpeed) {
  // Direction (1, 0) with direction spread 1.
  ASSERT_EQ(scatter(500, Vector(1, 0), 1.0f), 0);
  bool turned = false;
  for (Object *p_o : particles()) {
    // The test expects the speed to stay 0.5 however far the direction turns.
    EXPECT_NEAR(p_o->getSpeed(), 0.5f, 1e-5);
    // Before normalisation x lies in [0.5, 1.5] and y in [-0.5, 0.5]: always heading right.
    EXPECT_GT(p_o->getDirection().getX(), 0.7f);
    turned = turned || std::fabs(p_o->getDirection().getY()) > 0.2f;
  }
  EXPECT_TRUE(turned);
}

TEST_F(ParticleTest, RandomDirectionIgnoresTheDirectionSpread) {
  srand(9);
  // Direction (0, 0) asks for a random direction.
  ASSERT_EQ(scatter(50, Vector(0, 0), 0.0f), 0);
  std::vector<Vector> without_spread;
  for (Object *p_o : particles())
    without_spread.push_back(p_o->getVelocity());
  clearWorld();

  // Reseeding with 9 replays the same draws, so equal velocities prove that direction spread 3
  // neither changes nor adds draws when the direction is random.
  srand(9);
  ASSERT_EQ(scatter(50, Vector(0, 0), 3.0f), 0);
  std::vector<Vector> with_spread;
  for (Object *p_o : particles())
    with_spread.push_back(p_o->getVelocity());

  ASSERT_EQ(with_spread.size(), 50u);
  EXPECT_EQ(with_spread, without_spread);
  bool left = false, right = false, up = false, down = false;
  for (const Vector &v : with_spread) {
    EXPECT_NEAR(v.getMagnitude(), 0.5f, 1e-5);
    left = left || v.getX() < 0;
    right = right || v.getX() > 0;
    up = up || v.getY() < 0;
    down = down || v.getY() > 0;
  }
  // Velocities with both signs on both axes show that the random directions cover the full circle.
  EXPECT_TRUE(left && right && up && down);
}

TEST_F(ParticleTest, OpacityOffsetWrapsAroundInsteadOfSaturating) {
  // Opacity 255 with spread 75 gives offsets of 0..74 minus 37, that is -37..37.
  ASSERT_EQ(scatter(2000, Vector(1, 0), 0, 0, 0, 0, 0, 255, 75), 0);
  int high = 0, low = 0, lowest_high = 255, highest_low = 0;
  for (Object *p_o : particles()) {
    const int opacity = lookOf(p_o).opacity;
    // 255 - 37 = 218 is the lowest value that did not wrap; 255 + 37 = 292 wraps modulo 256 to 36,
    // the highest value that did.
    if (opacity >= 218) {
      high++;
      lowest_high = std::min(lowest_high, opacity);
    } else {
      ASSERT_LE(opacity, 36);
      low++;
      highest_low = std::max(highest_low, opacity);
    }
  }
  EXPECT_EQ(lowest_high, 218);
  EXPECT_EQ(highest_low, 36);
  EXPECT_GT(high, 0);
  EXPECT_GT(low, 0);
}

TEST_F(ParticleTest, ColourSpreadShiftsOnlyLitChannelsAndClamps) {
  struct Case {
    unsigned char r, g, b;
  };
  // The cases are pure red, equal red and green, and a dim green next to a bright blue that clamps
  // near the ends.
  for (const Case &c : {Case{255, 0, 0}, Case{100, 100, 0}, Case{0, 5, 250}}) {
    SCOPED_TRACE(testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b));
    // Colour spread 50 gives one offset of 0..49 minus 25 per particle.
    ASSERT_EQ(scatter(400, Vector(1, 0), 0, 0, 0, 0, 0, 200, 0, c.r, c.g, c.b, 50), 0);
    bool varied = false;
    for (Object *p_o : particles()) {
      const Look look = lookOf(p_o);
      const unsigned char channels[3] = {look.r, look.g, look.b};
      const unsigned char given[3] = {c.r, c.g, c.b};
      for (int i = 0; i < 3; i++) {
        if (given[i] == 0) {
          EXPECT_EQ(channels[i], 0);
          continue;
        }
        // One offset of -25..24 for all channels, clamped at both ends.
        EXPECT_GE(channels[i], std::max(0, given[i] - 25));
        EXPECT_LE(channels[i], std::min(255, given[i] + 24));
        varied = varied || channels[i] != given[i];
      }
      // Only the (100, 100, 0) case has both red and green lit; because all channels share one
      // offset, they stay equal.
      if (c.r != 0 && c.g != 0) {
        EXPECT_EQ(look.r, look.g);
      }
    }
    EXPECT_TRUE(varied);
    clearWorld();
  }
}

TEST_F(ParticleTest, UnknownParticleClassCreatesNothingAndIsLogged) {
  // ParticleClass(5) is outside the known classes. The call returns -1 and adds nothing.
  EXPECT_EQ(scatter(3, Vector(1, 0), 0, 0, 0, 0, 0, 200, 0, 1, 1, 1, 0, ParticleClass(5)), -1);
  EXPECT_TRUE(WorldManager::getInstance().getAllObjects(true).isEmpty());
  EXPECT_NE(logText().find("addParticles(): Type 5 not defined.\n"), std::string::npos);
}

TEST_F(ParticleTest, MonsterBurstInCustomColourIsOrangeRed) {
  // Scale 3 triples the BURST count from 50 to 150 and its size from 1.5 to 4.5. CUSTOM gives a
  // fixed colour of 255, 69, 0.
  ASSERT_EQ(addParticles(BURST, Vector(10, 10), 3.0f, CUSTOM), 0);
  const std::vector<Object *> made = particles();
  ASSERT_EQ(made.size(), 150u);
  for (Object *p_o : made) {
    const Look look = lookOf(p_o);
    EXPECT_EQ(look.r, 255);
    EXPECT_EQ(look.g, 69);
    EXPECT_EQ(look.b, 0);
    EXPECT_FLOAT_EQ(look.size, 4.5f);
    // Opacity falls in the same two wrapped bands as in the opacity test.
    EXPECT_TRUE(look.opacity >= 218 || look.opacity <= 36);
    const int age = static_cast<Particle *>(p_o)->getAge();
    EXPECT_GE(age, 23);
    EXPECT_LE(age, 67);
    EXPECT_GE(p_o->getSpeed(), 0.07f - 1e-6f);
    EXPECT_LE(p_o->getSpeed(), 0.21f + 1e-6f);
    // BURST has no position spread: every particle starts where it was asked to.
    EXPECT_EQ(p_o->getPosition(), Vector(10, 10));
  }
}

TEST_F(ParticleTest, EachEffectBuildsItsOwnScatter) {
  struct Case {
    ParticleKind kind;
    float scale;
    Color color;
    size_t count;
    const char *type;
    unsigned char r, g, b;
    float min_size, max_size;
    int min_age, max_age;
    bool heads_up;
  };
  // ROCKETS makes Firework objects, counted by their own type. heads_up cases must move up, with
  // negative y velocity. RING and BURST have exact colours, DRIFT and ROCKETS a colour spread.
  const Case cases[] = {
      {DRIFT, 2.0f, WHITE, 40, "Particle", 255, 255, 255, 6.5167f, 6.8167f, 35, 44, true},
      {BURST, 1.0f, RED, 50, "Particle", 255, 0, 0, 1.5f, 1.5f, 8, 22, false},
      {RING, 1.0f, GREEN, 50, "Particle", 0, 255, 0, 2.5f, 2.5f, 10, 10, false},
      {ROCKETS, 2.0f, BLUE, 8, "Firework", 0, 0, 255, 4.0f, 4.0f, 20, 59, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(addParticles(c.kind, Vector(40, 12), c.scale, c.color), 0);
    // The type name picks out the effect's own objects, so trail particles are not counted here.
    const std::vector<Object *> made = ofType(c.type);
    ASSERT_EQ(made.size(), c.count);
    for (Object *p_o : made) {
      const Look look = lookOf(p_o);
      EXPECT_GE(look.size, c.min_size - 1e-4f);
      EXPECT_LE(look.size, c.max_size + 1e-4f);
      const int age = static_cast<Particle *>(p_o)->getAge();
      EXPECT_GE(age, c.min_age);
      EXPECT_LE(age, c.max_age);
      if (c.kind == RING || c.kind == BURST) {
        EXPECT_EQ(look.r, c.r);
        EXPECT_EQ(look.g, c.g);
        EXPECT_EQ(look.b, c.b);
      } else {
        // Colour spread moves every lit channel by one offset; unlit ones stay dark.
        EXPECT_EQ(look.r == 0, c.r == 0);
        EXPECT_EQ(look.g == 0, c.g == 0);
        EXPECT_EQ(look.b == 0, c.b == 0);
      }
      if (c.heads_up) {
        EXPECT_LT(p_o->getVelocity().getY(), 0.0f);
      }
    }
    clearWorld();
  }
}

TEST_F(ParticleTest, RingParticlesAllFlyAtTheSameSpeed) {
  // At scale 2, RING makes 100 particles instead of 50, all at one speed.
  ASSERT_EQ(addParticles(RING, Vector(40, 12), 2.0f, YELLOW), 0);
  const std::vector<Object *> made = particles();
  ASSERT_EQ(made.size(), 100u);
  for (Object *p_o : made)
    EXPECT_NEAR(p_o->getSpeed(), 0.12f, 1e-5);
}

TEST_F(ParticleTest, UnsupportedColourFallsBackToTheEffectsOwn) {
  // Color(42) is not among the colours the effect handles, so the ring keeps its default colour of
  // 255, 20, 147.
  ASSERT_EQ(addParticles(RING, Vector(40, 12), 1.0f, Color(42)), 0);
  for (Object *p_o : particles()) {
    const Look look = lookOf(p_o);
    EXPECT_EQ(look.r, 255);
    EXPECT_EQ(look.g, 20);
    EXPECT_EQ(look.b, 147);
  }
}

TEST_F(ParticleTest, UnknownEffectCreatesNothing) {
  // Unlike an unknown particle class, an unknown effect returns 0, but it still creates nothing.
  EXPECT_EQ(addParticles(ParticleKind(7), Vector(40, 12), 3.0f, RED), 0);
  EXPECT_TRUE(WorldManager::getInstance().getAllObjects(true).isEmpty());
}

TEST_F(ParticleTest, ParticlesUseUpNoObjectIds) {
  // After setId(41), the next ordinary object getting 42 shows that the three particles made in
  // between took no ids.
  Object *p_before = new Object;
  p_before->setId(41);
  ASSERT_EQ(scatter(3, Vector(1, 0)), 0);
  for (Object *p_o : particles())
    EXPECT_EQ(p_o->getId(), 0);
  Object *p_after = new Object;
  EXPECT_EQ(p_after->getId(), 42);
}

TEST_F(ParticleTest, ParticleIsDeletedAtTheEndOfTheStepItsAgeRunsOut) {
  for (int age : {1, 2, 5}) {
    SCOPED_TRACE(age);
    // Arguments as used here: size, age, opacity, then r, g, b.
    Particle *p_particle = new Particle(2.0f, age, 255, 1, 2, 3);
    p_particle->setPosition(Vector(40, 12));
    // Each step takes one from the age. The particle survives while the age stays above 0, and it
    // is gone after the step where the age reaches 0; age 1 goes at the first step.
    for (int i = 1; i < age; i++) {
      step();
      ASSERT_EQ(particles().size(), 1u);
      EXPECT_EQ(p_particle->getAge(), age - i);
    }
    step();
    EXPECT_TRUE(particles().empty());
  }
}

TEST_F(ParticleTest, ParticleLeavingTheWorldIsDeleted) {
  // One particle at x = 1 heading left at speed 1 with age 100, so only leaving the world can
  // remove it.
  ASSERT_EQ(addParticles(1, 0, Vector(1, 12), 0, Vector(-1, 0), 0, 2.0f, 0, 1.0f, 0, 100, 0, 255, 0,
                         1, 2, 3, 0, PLAIN_PARTICLE),
            0);
  // The first update brings it to x = 0, still inside; the second takes it past the edge.
  WorldManager::getInstance().update();
  ASSERT_EQ(particles().size(), 1u);
  WorldManager::getInstance().update();
  EXPECT_TRUE(particles().empty());
}

TEST_F(ParticleTest, HandlerAnswersStepAndOutOnly) {
  Particle *p_particle = new Particle(2.0f, 50, 255, 1, 2, 3);
  EventStep step_event(0);
  EventOut out_event;
  Event other;
  other.setType("unlock");
  // A step event ages the particle from 50 to 49 and is reported as handled with 1.
  EXPECT_EQ(p_particle->eventHandler(&step_event), 1);
  EXPECT_EQ(p_particle->getAge(), 49);
  EXPECT_EQ(p_particle->eventHandler(&other), 0);
  // The out event also returns 1. It only marks the particle for deletion, which the following
  // update carries out.
  EXPECT_EQ(p_particle->eventHandler(&out_event), 1);
  WorldManager::getInstance().update();
  EXPECT_TRUE(particles().empty());
}

TEST_F(ParticleTest, FireworkAgesTwiceAStepAndLeavesTwoTrailParticles) {
  // Age 8 and colour 10, 20, 30. The trail shows that trail particles take the firework's colour
  // but use size 2 and opacity 255 rather than its own values.
  Firework *p_firework = new Firework(4.0f, 8, 100, 10, 20, 30);
  p_firework->setPosition(Vector(40, 12));
  EXPECT_EQ(p_firework->getType(), "Firework");
  EXPECT_EQ(p_firework->getId(), 0);
  // Constant downward acceleration of 0.01 per update.
  EXPECT_EQ(p_firework->getAcceleration(), Vector(0, 0.01f));

  EventStep first(0);
  // Sent without an update, so the trail can be checked at the launch position before anything
  // moves.
  GameManager::getInstance().onEvent(&first);
  EXPECT_EQ(p_firework->getAge(), 6);
  const std::vector<Object *> trail = particles();
  ASSERT_EQ(trail.size(), 2u);
  for (Object *p_o : trail) {
    EXPECT_EQ(p_o->getPosition(), Vector(40, 12));
    EXPECT_EQ(static_cast<Particle *>(p_o)->getAge(), 2);
    const Look look = lookOf(p_o);
    EXPECT_EQ(look.size, 2.0f);
    EXPECT_EQ(look.opacity, 255);
    EXPECT_EQ(look.r, 10);
    EXPECT_EQ(look.g, 20);
    EXPECT_EQ(look.b, 30);
  }
  WorldManager::getInstance().update();

  // Ages 4 and 2 over the next two steps, 0 in the last one, which still leaves its trail. Trail
  // particles live 2 steps, so three pairs are alive then.
  step();
  step();
  EXPECT_EQ(p_firework->getAge(), 2);
  EventStep last(3);
  GameManager::getInstance().onEvent(&last);
  // Checked before the update: the pair now at age 0 is only marked, so pairs of ages 0, 1 and 2
  // are all still listed.
  EXPECT_EQ(particles().size(), 2u + 2u + 2u);
  WorldManager::getInstance().update();
  EXPECT_TRUE(ofType("Firework").empty());
}

TEST_F(ParticleTest, FireworkSlowsItsClimbAndFallsBack) {
  // Age 1000 keeps it alive, and plain updates send no step events, so only motion changes.
  Firework *p_firework = new Firework(4.0f, 1000, 100, 10, 20, 30);
  p_firework->setPosition(Vector(40, 12));
  p_firework->setVelocity(Vector(0, -0.05f));
  WorldManager &world = WorldManager::getInstance();
  for (int i = 0; i < 5; i++)
    world.update();
  // -0.05 + 5 × 0.01 = 0: the climb stops after five updates, above the start.
  EXPECT_NEAR(p_firework->getVelocity().getY(), 0.0f, 1e-6);
  EXPECT_LT(p_firework->getPosition().getY(), 12.0f);
  for (int i = 0; i < 5; i++)
    world.update();
  // Five more updates give +0.05, falling back down.
  EXPECT_NEAR(p_firework->getVelocity().getY(), 0.05f, 1e-6);
}

TEST_F(ParticleTest, SerializationOnlyWarns) {
  // Level 1 so the warnings below reach the log.
  LogManager::getInstance().setLogLevel(1);
  Particle *p_particle = new Particle(2.0f, 5, 255, 1, 2, 3);
  // Only the id is written, whatever is asked for.
  EXPECT_EQ(p_particle->serialize("ID,"), "id:0,");
  const std::string text = logText();
  EXPECT_NE(text.find("Particle::serialize(): Warning!  Particles attributes are not serialized\n"),
            std::string::npos);
  p_particle->deserialize("id:0,");
  EXPECT_NE(logText().find("Particle::deserialize(): Warning! Cannot deserialize particles.\n"),
            std::string::npos);
}

} // namespace
