/*
 * Turns particle parameters into particle objects. The short addParticles expands an effect kind
 * and scale into an Effect, tints it and passes it to the long form. The long form loops once per
 * particle: it varies opacity, age, size, colour, direction, speed and position by their spreads,
 * creates a Particle or Firework and sets its position and velocity. All variation draws on rand()
 * scaled to 15 bits, and nothing here seeds it.
 */
#include "world/particles.h"

#include <cstdlib>
#include <new>

#include "core/LogManager.h"
#include "graphics/DisplayManager.h"
#include "world/Firework.h"
#include "world/Particle.h"

namespace tq {

namespace {

const int RANDOM_RANGE_MAX = 32767;

// Every variation here is tuned for a generator whose values run from 0 to 32767. The platform's
// rand() may have a wider range (31 bits with glibc), so its value is scaled down to 15 bits by
// keeping its high bits, the better mixed ones; with a 15-bit rand() this is rand() itself.
int randomInteger() {
  // With glibc's RAND_MAX of 2147483647 the divisor is 2^31 / 32768 = 65536, so the top rand()
  // value maps to 32767.
  const unsigned long range = static_cast<unsigned long>(RAND_MAX) + 1;
  return static_cast<int>(static_cast<unsigned long>(rand()) / (range / (RANDOM_RANGE_MAX + 1)));
}

// Runs from 0 to 1, both ends included.
float randomFraction() {
  return static_cast<float>(randomInteger()) / RANDOM_RANGE_MAX;
}

// Centred on zero: a spread of 0.3 gives offsets from -0.15 to 0.15.
float randomOffset(float spread) {
  return randomFraction() * spread - spread * 0.5f;
}

// A spread of 50 gives 0..49 minus 25, so -25 to 24; an odd 75 gives -37 to 37. A spread of 0
// would divide by zero, and every caller skips the call then.
int randomOffset(int spread) {
  return randomInteger() % spread - spread / 2;
}

unsigned char clampChannel(int value) {
  if (value < 0)
    return 0;
  if (value > 255)
    return 255;
  return static_cast<unsigned char>(value);
}

// A zero channel stays zero, so a shift keeps the colour's hue family: 255, 69, 0 with offset +20
// becomes 255 (clamped), 89, 0.
unsigned char spreadChannel(unsigned char channel, int offset) {
  if (channel == 0)
    return 0;
  return clampChannel(channel + offset);
}

// The nothrow form yields a null pointer when allocation fails, which addParticles checks instead
// of catching an exception.
Particle *createParticle(ParticleClass particle_class, float size, int age, unsigned char opacity,
                         unsigned char r, unsigned char g, unsigned char b) {
  if (particle_class == FIREWORK)
    return new (std::nothrow) Firework(size, age, opacity, r, g, b);
  return new (std::nothrow) Particle(size, age, opacity, r, g, b);
}

// A zero direction means every way at once: each component is the difference of two draws, in
// -1..1 and more often near 0. Otherwise the spread is added per axis before the caller
// normalises, so it tilts the direction rather than lengthening it.
Vector particleDirection(Vector direction, float direction_spread) {
  if (direction.getX() == 0 && direction.getY() == 0) {
    const int r1 = randomInteger();
    const int r2 = randomInteger();
    const int r3 = randomInteger();
    const int r4 = randomInteger();
    return Vector(static_cast<float>(r1 - r2) / RANDOM_RANGE_MAX,
                  static_cast<float>(r3 - r4) / RANDOM_RANGE_MAX);
  }
  Vector result = direction;
  if (direction_spread != 0) {
    result.setX(result.getX() + randomOffset(direction_spread));
    result.setY(result.getY() + randomOffset(direction_spread));
  }
  return result;
}

// The arguments of the long form that one ready-made effect supplies.
struct Effect {
  // Fields an effect leaves alone stay zero: no spread, a random direction and a plain particle.
  int count = 0;
  int count_spread = 0;
  Vector direction;
  float direction_spread = 0;
  float size = 0;
  float size_spread = 0;
  float speed = 0;
  float speed_spread = 0;
  int age = 0;
  int age_spread = 0;
  unsigned char opacity = 0;
  signed char opacity_spread = 0;
  unsigned char color_spread = 0;
  ParticleClass particle_class = PLAIN_PARTICLE;
  unsigned char r = 0;
  unsigned char g = 0;
  unsigned char b = 0;
};

Effect drift(float s) {
  Effect e;
  // At scale 1: 20 particles drifting towards smaller y, size about 3.3, speed 0.15 to 0.25,
  // living 18 to 22 steps.
  e.count = static_cast<int>(20 * s);
  e.direction = Vector(0, -1);
  e.direction_spread = s * 0.3f * 0.5f;
  e.size = s * 5 / 1.5f;
  e.size_spread = s * 0.15f;
  e.speed = 0.2f;
  e.speed_spread = 0.05f;
  e.age = static_cast<int>(20 * s);
  e.age_spread = static_cast<int>(5 * s);
  e.opacity = 128;
  e.opacity_spread = 50;
  e.color_spread = 50;
  e.r = e.g = e.b = 128;
  return e;
}

Effect burst(float s) {
  Effect e;
  e.count = static_cast<int>(50 * s);
  e.count_spread = static_cast<int>(20 * s);
  e.size = s * 1.5f;
  // The speed spread equals the speed, so at scale 1 the speed 0.1 varies from 0.05 to 0.15 and
  // the burst comes out filled.
  e.speed = (s * 0.25f + 1) * 0.08f;
  e.speed_spread = e.speed;
  e.age = static_cast<int>(15 * s);
  e.age_spread = static_cast<int>(15 * s);
  e.opacity = 255;
  e.opacity_spread = 75;
  e.r = 255;
  e.g = 69;
  e.b = 0;
  return e;
}

Effect ring(float s) {
  Effect e;
  // With a random direction, one speed and no position spread, every particle keeps the same
  // distance from the start, so they spread out as a ring.
  e.count = static_cast<int>(50 * s);
  e.size = s * 2.5f;
  e.speed = (s * 0.25f + 1) * 0.08f;
  e.age = static_cast<int>(10 * s);
  e.opacity = 255;
  e.opacity_spread = 75;
  e.r = 255;
  e.g = 20;
  e.b = 147;
  return e;
}

Effect rockets(float s) {
  Effect e;
  e.count = static_cast<int>(4 * s);
  e.count_spread = static_cast<int>(5 * s);
  e.direction = Vector(0, -1);
  e.direction_spread = 1.5f;
  e.size = s * 2;
  e.speed = (s / 3 + 1) * 0.1f;
  e.speed_spread = e.speed;
  e.age = static_cast<int>(20 * s);
  e.age_spread = static_cast<int>(20 * s);
  e.opacity = 255;
  e.opacity_spread = 75;
  // A colour spread of 255 shifts each nonzero channel by one offset between -127 and 127.
  e.color_spread = 255;
  e.particle_class = FIREWORK;
  e.r = 255;
  e.g = 69;
  e.b = 0;
  return e;
}

Effect effectFor(ParticleKind kind, float scale) {
  switch (kind) {
  case DRIFT:
    return drift(scale);
  case BURST:
    return burst(scale);
  case RING:
    return ring(scale);
  case ROCKETS:
    return rockets(scale);
  }
  // An unknown kind gives a count of 0, so addParticles makes nothing and returns 0.
  return Effect();
}

} // namespace

int addParticles(int count, int count_spread, Vector position, float position_spread,
                 Vector direction, float direction_spread, float size, float size_spread,
                 float speed, float speed_spread, int age, int age_spread, unsigned char opacity,
                 signed char opacity_spread, unsigned char r, unsigned char g, unsigned char b,
                 unsigned char color_spread, ParticleClass particle_class) {
  // The count spread is accepted for the effects' sake; exactly `count` particles are made.
  (void)count_spread;
  for (int i = 0; i < count; i++) {
    // The sum is kept in an int, so 255 plus 37 gives 292, which becomes 36 when narrowed below.
    int this_opacity = opacity;
    if (opacity_spread != 0)
      this_opacity += randomOffset(static_cast<int>(opacity_spread));
    int this_age = age;
    if (age_spread != 0)
      this_age += randomOffset(age_spread);
    float this_size = size;
    if (size_spread != 0)
      this_size += randomOffset(size_spread);
    unsigned char this_r = r, this_g = g, this_b = b;
    // One offset serves all three channels, so a particle gets lighter or darker as a whole.
    if (color_spread != 0) {
      const int offset = randomOffset(static_cast<int>(color_spread));
      this_r = spreadChannel(r, offset);
      this_g = spreadChannel(g, offset);
      this_b = spreadChannel(b, offset);
    }

    // The check sits inside the loop, so a count of 0 or less returns 0 even for an unknown class.
    if (particle_class != PLAIN_PARTICLE && particle_class != FIREWORK) {
      LogManager::getInstance().writeLog("addParticles(): Type %d not defined.",
                                         static_cast<int>(particle_class));
      return -1;
    }
    // Opacity wraps around rather than saturating.
    Particle *p_particle =
        createParticle(particle_class, this_size, this_age,
                       static_cast<unsigned char>(this_opacity), this_r, this_g, this_b);
    if (!p_particle) {
      LogManager::getInstance().writeLog("addParticles(): Error!  Unable to create new Particle!");
      return -1;
    }

    // Normalising before scaling makes the final speed the drawn speed, whatever the length of the
    // given direction.
    Vector velocity = particleDirection(direction, direction_spread);
    velocity.normalize();
    float this_speed = speed;
    if (speed_spread != 0)
      this_speed += randomOffset(speed_spread);
    velocity.scale(this_speed);

    Vector where = position;
    // The two axes vary on their own, so positions fill a square around the given point; the
    // ready-made effects pass no spread.
    if (position_spread != 0) {
      where.setX(where.getX() + randomOffset(position_spread));
      where.setY(where.getY() + randomOffset(position_spread));
    }
    p_particle->setPosition(where);
    p_particle->setVelocity(velocity);
  }
  return 0;
}

int addParticles(ParticleKind kind, Vector position, float scale, Color color) {
  // Counts and ages are truncated, so drift at scale 0.04 gives static_cast<int>(0.8), no
  // particles.
  Effect e = effectFor(kind, scale);
  // colorToRGB leaves the effect's own channels in place for CUSTOM and unsupported colours.
  colorToRGB(color, e.r, e.g, e.b);
  return addParticles(e.count, e.count_spread, position, 0, e.direction, e.direction_spread, e.size,
                      e.size_spread, e.speed, e.speed_spread, e.age, e.age_spread, e.opacity,
                      e.opacity_spread, e.r, e.g, e.b, e.color_spread, e.particle_class);
}

} // namespace tq
