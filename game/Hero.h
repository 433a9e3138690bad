#pragma once
// The player's object: turns held movement keys into motion, swings the sword, takes damage from
// monsters, collects pick-ups and moves the game into the next room when it walks out through a
// door gap. The world manager owns it; the game global `hero` points to it while it exists.
#include "world/Object.h"
#include "world/Vector.h"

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
  int getFireCooldown() const { return fire_cooldown; }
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
  void animateWhileMoving();
  void takeHit();
  void pickUpHeart(tq::Object *p_heart);
  void pickUpPowerup(tq::Object *p_powerup);
  void sendHealthChange(int change);

  // Movement requested by the keys during the current step.
  tq::Vector move_step;
  // Last non-zero velocity: the direction of the next swing.
  tq::Vector facing;
  bool fire;
  // Steps left before the hero may move or swing again.
  int fire_cooldown;
  tq::Vector move_speed;
  int health;
  int max_health;
  // Steps left during which monster contact does nothing.
  int invulnerable_countdown;
  int invulnerable_steps;
  // Steps left of the double sword.
  int power_countdown;
  tq::Vector exit_direction;
  // Where the hero stood when the current step began: the way back in when it leaves the world
  // on a side that has no room behind it.
  tq::Vector step_start;
};
