#pragma once
// A monster that walks straight at a random heading and turns whenever it bumps into a wall, a
// door or another monster.
#include "Monster.h"

class Cyclops : public Monster {
public:
  Cyclops();

  int hit(const tq::EventCollision *p_collision) override;
  // A new random heading, uniform over whole degrees, at 0.125 cells per step.
  void pickDirection();

private:
  bool isObstacle(const tq::Object *p_o) const;
};
