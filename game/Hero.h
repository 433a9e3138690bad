#pragma once
// The player's object: turns held movement keys into motion, slides along walls on diagonals,
// swings the sword, takes damage from monsters (with a short invulnerable time and a knock-back),
// collects pick-ups and moves the game into the next room when it walks out through a door gap.
// The world manager owns it; the game global `hero` points to it while it exists.
#include "core/Color.h"
#include "core/Vector.h"
#include "world/Object.h"

namespace tq {
class EventCollision;
class EventKeyboard;
} // namespace tq

class Hero : public tq::Object {
public:
  // Type "Hero", sprite "hero", solidness HARD, in the middle of the room.
  Hero();
  ~Hero() override;

  int eventHandler(const tq::Event *p_event) override;

  int getHealth() const { return health; }
  int getMaxHealth() const { return max_health; }
  tq::Vector getFacing() const { return facing; }
  // Steps left before the hero may swing again.
  int getFireCooldown() const { return fire_cooldown; }
  // Steps left during which the movement keys do not move the hero: after a swing, and on
  // entering a room.
  int getMoveHold() const { return move_hold; }
  // Steps left of the push away from the monster that last hurt the hero.
  int getKnockBackCountdown() const { return knock_back_countdown; }
  int getInvulnerableCountdown() const { return invulnerable_countdown; }
  int getPowerCountdown() const { return power_countdown; }
  // Where the hero last left a room; it enters the next room from the opposite side.
  tq::Vector getExitDirection() const { return exit_direction; }

private:
  void handleKeyboard(const tq::EventKeyboard *p_keyboard);
  void handleStep();
  void handleCollision(const tq::EventCollision *p_collision);
  void handleOut();
  void attack(bool powered);

  void flash();
  void setColor(tq::Color color);
  tq::Vector nextVelocity();
  tq::Vector slideAlongWalls(tq::Vector velocity) const;
  bool isBlockedByWall(tq::Vector velocity) const;
  void turn();
  void animateWhileMoving();
  void takeHit(const tq::Object *p_monster);
  void pickUpHeart(tq::Object *p_heart);
  void pickUpPowerup(tq::Object *p_powerup);
  void sendHealthChange(int change);

  // Movement requested by the keys held during the current step.
  tq::Vector move_step;
  // Movement keys pressed during the current step: a tap too short to be seen held still turns
  // the hero.
  tq::Vector tap_step;
  // The direction of the next swing: the last direction the keys asked for.
  tq::Vector facing;
  bool fire;
  int fire_cooldown;
  int move_hold;
  tq::Vector move_speed;
  int health;
  int max_health;
  // Steps left during which monster contact does nothing.
  int invulnerable_countdown;
  int invulnerable_steps;
  int knock_back_countdown;
  tq::Vector knock_back;
  // Steps the hero has been drawn in its current colour: a colour is kept long enough that the
  // hero never flashes faster than three times a second.
  int colour_steps;
  // Steps left of the double sword.
  int power_countdown;
  tq::Vector exit_direction;
  // Where the hero stood when the current step began: the way back in when it leaves the world
  // on a side that has no room behind it.
  tq::Vector step_start;
};
