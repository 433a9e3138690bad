/*
 * A monster that, every 20 steps, turns to one of the four axis directions at random and walks
 * that way at a quarter of the monster speed.
 */
#include "Demon.h"

#include <cstdlib>

namespace {

const float TURN_PERIOD = 20;
const float DEMON_SPEED_FACTOR = 0.25f;

// The four axis directions, indexed by the random draw.
const tq::Vector AXIS_DIRECTIONS[4] = {tq::Vector(-1, 0), tq::Vector(1, 0), tq::Vector(0, -1),
                                       tq::Vector(0, 1)};

} // namespace

Demon::Demon() : move_countdown(0), move_period(TURN_PERIOD) {
  sprite_name = "demon";
  hurt_sprite_name = "demon-hurt";
  speed_factor = DEMON_SPEED_FACTOR;
  setSprite("demon");
}

void Demon::move() {
  // The countdown starts at 0, so the first step already picks a direction; leftward gives (-0.5,
  // 0), scaled by 0.25 to (-0.125, 0).
  if (move_countdown <= 0) {
    move_countdown = move_period;
    const tq::Vector axis = AXIS_DIRECTIONS[rand() % 4];
    tq::Vector velocity(axis.getX() * move_speed.getX(), axis.getY() * move_speed.getY());
    velocity.scale(speed_factor);
    setVelocity(velocity);
  }
  move_countdown -= 1;
}
