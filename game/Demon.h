#pragma once
// A monster that walks along one axis and picks a new random axis direction every few steps.
#include "Monster.h"

class Demon : public Monster {
public:
  Demon();

  void move() override;

private:
  float move_countdown;
  float move_period;
};
