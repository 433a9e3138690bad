#pragma once
// Emitters of short-lived decorative particles: a fully parameterised scatter and four ready-made
// effects built on it. The particles they create belong to the world manager.
#include "core/Color.h"
#include "core/Vector.h"

namespace tq {

enum ParticleClass {
  PLAIN_PARTICLE = 0,
  FIREWORK = 1,
};

enum ParticleKind {
  DRIFT = 0,
  BURST = 1,
  RING = 2,
  ROCKETS = 3,
};

// Creates exactly `count` particles around `position`, each property varied by its spread.
// Returns 0, or -1 for an unknown particle class or a failed allocation (earlier particles stay).
int addParticles(int count, int count_spread, Vector position, float position_spread,
                 Vector direction, float direction_spread, float size, float size_spread,
                 float speed, float speed_spread, int age, int age_spread, unsigned char opacity,
                 signed char opacity_spread, unsigned char r, unsigned char g, unsigned char b,
                 unsigned char color_spread, ParticleClass particle_class);

// One of the ready-made effects, sized by `scale` and tinted by `color`.
int addParticles(ParticleKind kind, Vector position, float scale, Color color);

} // namespace tq
