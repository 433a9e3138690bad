/*
 * Gives the heart pick-up the type that the hero's collisions test for.
 */
#include "Heart.h"

Heart::Heart() {
  setSprite("heart");
  setType("Heart");
  setSolidness(tq::SOFT);
}
