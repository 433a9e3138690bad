/*
 * Gives a particle its look and lifetime. The constructor makes it a spectral circle on layer 3
 * with a step-event interest, and each step event lowers its age until the world manager is asked
 * to delete it; leaving the world ends it too. Its text form is only Object's, with a warning
 * logged.
 */
#include "world/Particle.h"

#include "core/EventOut.h"
#include "core/EventStep.h"
#include "core/LogManager.h"
#include "world/WorldManager.h"

namespace tq {

Particle::Particle(float size, int age, unsigned char opacity, unsigned char r, unsigned char g,
                   unsigned char b)
    : age(age) {
  setSolidness(SPECTRAL);
  setType("Particle");
  setAltitude(3);
  // Bursts create hundreds of particles; they must not use up the ids that game objects show.
  setId(0);
  releaseLastId();
  Shape circle;
  circle.setType(CIRCLE);
  circle.setSize(size);
  circle.setOpacity(opacity);
  circle.setColor(r, g, b);
  setShape(circle);
  registerInterest(STEP_EVENT);
}

Particle::~Particle() = default;

int Particle::eventHandler(const Event *p_event) {
  const std::string event_type = p_event->getType();
  if (event_type == STEP_EVENT) {
    // With an age of 3 the third step event marks it for deletion; an age of 0 or less marks it on
    // the first.
    age--;
    if (age <= 0)
      WorldManager::getInstance().markForDelete(this);
    return 1;
  }
  if (event_type == OUT_EVENT) {
    WorldManager::getInstance().markForDelete(this);
    return 1;
  }
  // Any other event is left unhandled, which the 0 tells the caller.
  return 0;
}

std::string Particle::serialize(std::string attr) {
  LogManager::getInstance().writeLog(
      1, "Particle::serialize(): Warning!  Particles attributes are not serialized");
  return Object::serialize(attr);
}

int Particle::deserialize(std::string str) {
  LogManager::getInstance().writeLog(
      1, "Particle::deserialize(): Warning! Cannot deserialize particles.");
  return Object::deserialize(str);
}

} // namespace tq
