#pragma once

#include "world/Vector.h"

namespace tq {

// An axis-aligned rectangle in character cells: a top-left corner and the extents to the right
// and downward. Both edges belong to the box. A plain value.
class Box {
public:
  Box();
  Box(Vector init_corner, float init_horizontal, float init_vertical);

  Vector getCorner() const;
  void setCorner(Vector new_corner);
  float getHorizontal() const;
  void setHorizontal(float new_horizontal);
  float getVertical() const;
  void setVertical(float new_vertical);

  // Exact comparison of corner and extents. Callers negate it for inequality.
  bool operator==(const Box &other) const;

private:
  Vector corner;
  float horizontal;
  float vertical;
};

} // namespace tq
