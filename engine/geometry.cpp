/*
 * Inclusive containment, overlap and distance tests on boxes and points. The box tests use
 * valueInRange, taking each box's range on an axis from its corner to corner plus extent.
 */
#include "geometry.h"

#include <cmath>

namespace tq {

bool boxContainsPosition(Box b, Vector p) {
  const Vector corner = b.getCorner();
  // A box with corner (2,3), 4 wide and 1 high contains (6,4), because 2<=6<=6 and 3<=4<=4.
  return valueInRange(p.getX(), corner.getX(), corner.getX() + b.getHorizontal()) &&
         valueInRange(p.getY(), corner.getY(), corner.getY() + b.getVertical());
}

bool boxIntersectsBox(Box a, Box b) {
  const float ax = a.getCorner().getX();
  const float ay = a.getCorner().getY();
  const float bx = b.getCorner().getX();
  const float by = b.getCorner().getY();
  // Two ranges overlap exactly when one of them starts inside the other.
  const bool x_overlap =
      valueInRange(ax, bx, bx + b.getHorizontal()) || valueInRange(bx, ax, ax + a.getHorizontal());
  const bool y_overlap =
      valueInRange(ay, by, by + b.getVertical()) || valueInRange(by, ay, ay + a.getVertical());
  return x_overlap && y_overlap;
}

float distance(Vector p1, Vector p2) {
  const float dx = std::fabs(p1.getX() - p2.getX());
  const float dy = std::fabs(p1.getY() - p2.getY());
  return std::sqrt(dx * dx + dy * dy);
}

bool valueInRange(float value, float min, float max) {
  return min <= value && value <= max;
}

} // namespace tq
