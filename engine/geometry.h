#pragma once
// Spatial reasoning on positions and boxes in world cells. Every comparison is inclusive:
// a box holds its edges, and boxes that only touch intersect.
#include "Box.h"
#include "Vector.h"

namespace tq {

// True when p lies in b, edges included.
bool boxContainsPosition(Box b, Vector p);

// True when a and b overlap on both axes; sharing an edge or a corner point counts.
bool boxIntersectsBox(Box a, Box b);

// Euclidean distance of two points, in single precision.
float distance(Vector p1, Vector p2);

// True when min <= value <= max.
bool valueInRange(float value, float min, float max);

} // namespace tq
