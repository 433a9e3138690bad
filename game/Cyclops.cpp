/*
 * A monster that walks at a fixed speed on a random heading and picks a new heading when it bumps
 * a block, door or other monster; Monster::hit handles the rest.
 */
#include "Cyclops.h"

#include <cmath>
#include <cstdlib>

namespace {

const double FULL_TURN = 6.2831853;
const float WALK_SPEED = 0.125f;

} // namespace

Cyclops::Cyclops() {
  sprite_name = "cyclops";
  hurt_sprite_name = "cyclops-hurt";
  pickDirection();
  setSprite("cyclops");
}

bool Cyclops::isObstacle(const tq::Object *p_o) const {
  const std::string type = p_o->getType();
  if (type == "Block" || type == "Door")
    return true;
  // A collision names the cyclops itself as one object, which must not count as a monster in its
  // way.
  return p_o != this && type == "Monster";
}

int Cyclops::hit(const tq::EventCollision *p_collision) {
  if (isObstacle(p_collision->getObject1()) || isObstacle(p_collision->getObject2()))
    pickDirection();
  return Monster::hit(p_collision);
}

void Cyclops::pickDirection() {
  const int degrees = rand() % 360;
  // 90 degrees gives 0.25 of a full turn, about 1.571 radians, so heading (0, 1) scaled to 0.125.
  const double angle = static_cast<float>(degrees / 360.0) * FULL_TURN;
  tq::Vector heading(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)));
  heading.scale(WALK_SPEED);
  setVelocity(heading);
}
