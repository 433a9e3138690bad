#pragma once

namespace tq {

// A position, displacement, velocity or extent in character cells (x grows to the right,
// y downward). A plain value: copied freely, owns nothing.
class Vector {
public:
  // Constructors and getters are inline: geometry and collision queries call them in their
  // innermost loops.
  Vector() : x(0), y(0) {}
  Vector(float init_x, float init_y) : x(init_x), y(init_y) {}

  float getX() const { return x; }
  float getY() const { return y; }
  void setX(float new_x);
  void setY(float new_y);
  void setXY(float new_x, float new_y);

  float getMagnitude() const;
  // Makes the vector one unit long; a zero vector stays zero.
  void normalize();
  void scale(float s);

  Vector operator+(const Vector &other) const;
  Vector operator-(const Vector &other) const;
  Vector &operator+=(const Vector &other);
  // Exact comparison of both components: no tolerance, and NaN never equals anything.
  bool operator==(const Vector &other) const;
  bool operator!=(const Vector &other) const;
  // True for the zero vector.
  bool operator!() const;

private:
  float x;
  float y;
};

} // namespace tq
