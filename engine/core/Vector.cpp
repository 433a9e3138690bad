/*
 * Out-of-line members of a two-component float vector: setters, magnitude, in-place normalising
 * and scaling, component-wise addition and subtraction, and exact comparisons. Each operation
 * reads or writes only the x and y of the vectors involved.
 */
#include "core/Vector.h"

#include <cmath>

namespace tq {

void Vector::setX(float new_x) {
  x = new_x;
}

void Vector::setY(float new_y) {
  y = new_y;
}

void Vector::setXY(float new_x, float new_y) {
  x = new_x;
  y = new_y;
}

float Vector::getMagnitude() const {
  // The sum stays in single precision; only the root is taken in double.
  const float sum = x * x + y * y;
  return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

void Vector::normalize() {
  const float magnitude = getMagnitude();
  // Only a positive magnitude is divided by. A zero or NaN magnitude fails this test, so the
  // components stay as they are and no division by zero occurs.
  if (magnitude > 0) {
    x /= magnitude;
    y /= magnitude;
  }
}

void Vector::scale(float s) {
  x *= s;
  y *= s;
}

Vector Vector::operator+(const Vector &other) const {
  return Vector(x + other.x, y + other.y);
}

Vector Vector::operator-(const Vector &other) const {
  return Vector(x - other.x, y - other.y);
}

Vector &Vector::operator+=(const Vector &other) {
  x += other.x;
  y += other.y;
  return *this;
}

bool Vector::operator==(const Vector &other) const {
  return x == other.x && y == other.y;
}

bool Vector::operator!=(const Vector &other) const {
  return !(*this == other);
}

bool Vector::operator!() const {
  return x == 0 && y == 0;
}

} // namespace tq
