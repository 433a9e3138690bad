#pragma once
// A particle that climbs, slows under a small constant pull and falls back, leaving a trail of
// smaller particles each step. It keeps the values it was made with to shape that trail.
#include "world/Particle.h"

namespace tq {

class Firework : public Particle {
public:
  Firework(float size, int age, unsigned char opacity, unsigned char r, unsigned char g,
           unsigned char b);
  ~Firework() override;

  int eventHandler(const Event *p_event) override;

private:
  unsigned char r;
  unsigned char g;
  unsigned char b;
  unsigned char opacity;
  int initial_age;
  float size;
};

} // namespace tq
