#include "world/Firework.h"

#include <new>

#include "core/EventStep.h"

namespace tq {

Firework::Firework(float size, int age, unsigned char opacity, unsigned char r, unsigned char g,
                   unsigned char b)
    : Particle(size, age, opacity, r, g, b), r(r), g(g), b(b), opacity(opacity), initial_age(age),
      size(size) {
  setType("Firework");
  setAcceleration(Vector(0, 0.01f));
  // Registered a second time on purpose: the doubled step makes a firework age twice as fast
  // and leave two trail particles per step.
  registerInterest(STEP_EVENT);
}

Firework::~Firework() = default;

int Firework::eventHandler(const Event *p_event) {
  const int handled = Particle::eventHandler(p_event);
  if (p_event->getType() != STEP_EVENT)
    return handled;
  Particle *p_trail = new (std::nothrow) Particle(size * 0.5f, initial_age / 4, 255, r, g, b);
  if (p_trail)
    p_trail->setPosition(getPosition());
  return 1;
}

} // namespace tq
