#pragma once
// A monster that flies straight at the hero when it is near, and hovers otherwise.
#include "Monster.h"

class Harpy : public Monster {
public:
  Harpy();

  void move() override;
};
