#include "Sword.h"

#include <string>

#include "core/EventStep.h"
#include "world/WorldManager.h"

namespace {

const int POWERED_SWORD_STEPS = 32;
const float SWORD_SPEED = 0.05f;
const float POWERED_SWORD_SPEED = 0.875f;

// The sprite label for a swing direction, or an empty label for any other direction.
std::string spriteFor(tq::Vector dir, bool powered) {
  std::string label;
  if (dir == tq::Vector(-1, 0)) {
    label = "sword-left";
  } else if (dir == tq::Vector(1, 0)) {
    label = "sword-right";
  } else if (dir == tq::Vector(0, -1)) {
    label = "sword-up";
  } else if (dir == tq::Vector(0, 1)) {
    label = "sword-down";
  } else {
    return label;
  }
  return powered ? label + "-powered" : label;
}

} // namespace

Sword::Sword(tq::Vector dir, bool powered)
    : time_to_live(powered ? POWERED_SWORD_STEPS : SWORD_STEPS), swing_direction(dir) {
  setType("Sword");
  setSolidness(tq::SOFT);
  std::string label = spriteFor(dir, powered);
  if (!label.empty()) {
    setSprite(label);
  }
  tq::Vector velocity = dir;
  velocity.scale(powered ? POWERED_SWORD_SPEED : SWORD_SPEED);
  // Swings cover more ground sideways, as a cell is narrower than it is tall.
  velocity.setX(velocity.getX() * 2);
  setVelocity(velocity);
  registerInterest(tq::STEP_EVENT);
}

int Sword::eventHandler(const tq::Event *p_event) {
  if (p_event->getType() != tq::STEP_EVENT) {
    return 0;
  }
  time_to_live--;
  if (time_to_live <= 0) {
    tq::WorldManager::getInstance().markForDelete(this);
  }
  return 1;
}
