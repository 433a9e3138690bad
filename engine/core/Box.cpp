/*
 * Out-of-line setters and equality for Box; the setters store any value, with no check on sign or
 * size.
 */
#include "core/Box.h"

namespace tq {

void Box::setCorner(Vector new_corner) {
  corner = new_corner;
}

void Box::setHorizontal(float new_horizontal) {
  horizontal = new_horizontal;
}

void Box::setVertical(float new_vertical) {
  vertical = new_vertical;
}

bool Box::operator==(const Box &other) const {
  // Floats are compared exactly, so boxes reached by different arithmetic may compare unequal.
  return corner == other.corner && horizontal == other.horizontal && vertical == other.vertical;
}

} // namespace tq
