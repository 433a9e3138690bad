#pragma once
// The base of the room's enemies: hit points, the hurt state after a sword hit (the hurt picture
// and a knock-back), and everything a monster leaves behind when it is destroyed (sound, pick-up,
// burst of particles, and the unlock event when it was the last one). The kinds supply their
// movement.
#include <string>

#include "core/EventCollision.h"
#include "core/Vector.h"
#include "world/Object.h"

// What a dying monster leaves, from its two draws in [0, 1]: the first says whether it drops
// anything, the second which pick-up.
enum class Drop { NOTHING, HEART, POWERUP };
Drop chooseDrop(float a, float b);

class Monster : public tq::Object {
public:
  Monster();
  ~Monster() override;

  int eventHandler(const tq::Event *p_event) override;

  // The per-step movement of an unhurt monster; the base stands still.
  virtual void move();
  // Reacts to a collision; returns 1 when a sword hit was counted.
  virtual int hit(const tq::EventCollision *p_collision);

  int getHealth() const { return health; }
  int getHurtCountdown() const { return hurt_countdown; }

protected:
  int health;
  int hurt_countdown;
  int hurt_steps;
  tq::Vector move_speed;
  float speed_factor;
  std::string sprite_name;
  std::string hurt_sprite_name;

private:
  void step();
  void dropPickup(Drop drop);
};
