/*
 * This is the pick-up's setup; RoomView recognises it by the type name "Powerup".
 */
#include "Powerup.h"

Powerup::Powerup() {
  setSprite("powerup");
  setType("Powerup");
  setSolidness(tq::SOFT);
}
