#pragma once

#include "core/Vector.h"

namespace tq {

// An axis-aligned rectangle in character cells: a top-left corner and the extents to the right
// and downward. Both edges belong to the box. A plain value.
class Box {
public:
  // Constructors and getters are inline: collision queries call them in their innermost loops.
  Box() : corner(), horizontal(0), vertical(0) {}
  Box(Vector init_corner, float init_horizontal, float init_vertical)
      : corner(init_corner), horizontal(init_horizontal), vertical(init_vertical) {}

  Vector getCorner() const { return corner; }
  void setCorner(Vector new_corner);
  float getHorizontal() const { return horizontal; }
  void setHorizontal(float new_horizontal);
  float getVertical() const { return vertical; }
  void setVertical(float new_vertical);

  // Exact comparison of corner and extents. Callers negate it for inequality.
  bool operator==(const Box &other) const;

private:
  Vector corner;
  float horizontal;
  float vertical;
};

} // namespace tq
