#pragma once
// Spatial reasoning on positions and boxes in world cells. Every comparison is inclusive:
// a box holds its edges, and boxes that only touch intersect.
#include "core/Box.h"
#include "core/Vector.h"

namespace tq {

class Object;

// True when p lies in b, edges included.
bool boxContainsPosition(Box b, Vector p);

// True when min <= value <= max.
inline bool valueInRange(float value, float min, float max) {
  return min <= value && value <= max;
}

// True when a and b overlap on both axes; sharing an edge or a corner point counts. Inline, as
// every collision query runs it on each candidate.
inline bool boxIntersectsBox(Box a, Box b) {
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

// Euclidean distance of two points, in single precision.
float distance(Vector p1, Vector p2);

// The object's box placed in the world at its position.
Box getWorldBox(const Object *p_o);
// The box the object would cover if it stood at where.
Box getWorldBox(const Object *p_o, Vector where);

// Conversions between world cells and cells of the world manager's current view.
Vector worldToView(Vector world_pos);
Vector viewToWorld(Vector view_pos);

// The side of the second object against which the first one runs while moving along its
// velocity: each component -1, 0 or 1, pointing from the second object towards the first.
// (0, 0), with a log line, when the two never touch.
Vector getNormal(const Object *p_o1, const Object *p_o2);

} // namespace tq
