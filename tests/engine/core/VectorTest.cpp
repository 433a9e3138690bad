/*
 * Tests a two-component float vector: its construction and setters, magnitude and normalization,
 * componentwise arithmetic, exact equality, and the ! operator as a test for the zero vector.
 */
#include "core/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using tq::Vector;

TEST(Vector, StartsAtOrigin) {
  Vector v;
  EXPECT_EQ(0.0f, v.getX());
  EXPECT_EQ(0.0f, v.getY());
}

TEST(Vector, SettersReplaceComponents) {
  Vector v(1, 2);
  v.setX(-3.5f);
  EXPECT_EQ(Vector(-3.5f, 2), v);
  v.setY(7);
  EXPECT_EQ(Vector(-3.5f, 7), v);
  v.setXY(0.25f, -0.5f);
  EXPECT_EQ(Vector(0.25f, -0.5f), v);
}

TEST(Vector, MagnitudeOfThreeFourIsFive) {
  EXPECT_FLOAT_EQ(5.0f, Vector(3, 4).getMagnitude());
  EXPECT_FLOAT_EQ(5.0f, Vector(-3, -4).getMagnitude());
  EXPECT_EQ(0.0f, Vector().getMagnitude());
}

TEST(Vector, NormalizeMakesUnitLength) {
  Vector v(3, 4);
  v.normalize();
  EXPECT_FLOAT_EQ(0.6f, v.getX());
  EXPECT_FLOAT_EQ(0.8f, v.getY());
}

// The zero vector has magnitude 0, so normalize must leave it alone rather than divide by zero,
// which would produce NaN components.
TEST(Vector, NormalizeLeavesZeroVectorAlone) {
  Vector v;
  v.normalize();
  EXPECT_EQ(0.0f, v.getX());
  EXPECT_EQ(0.0f, v.getY());
  EXPECT_FALSE(std::isnan(v.getX()));
}

TEST(Vector, ScaleMultipliesInPlace) {
  Vector v(2, -3);
  v.scale(-0.5f);
  EXPECT_EQ(Vector(-1, 1.5f), v);
}

TEST(Vector, ArithmeticIsComponentwise) {
  const Vector a(5, 1);
  const Vector b(2, 3);
  EXPECT_EQ(Vector(7, 4), a + b);
  EXPECT_EQ(Vector(3, -2), a - b);
  EXPECT_EQ(Vector(5, 1), a) << "operators must not change their operands";

  Vector c(1, 1);
  Vector &result = (c += b);
  EXPECT_EQ(&c, &result);
  EXPECT_EQ(Vector(3, 4), c);
}

// Components are compared exactly, with no tolerance, so a difference of 0.0001 counts as unequal.
TEST(Vector, EqualityIsExact) {
  EXPECT_TRUE(Vector(1, 2) == Vector(1, 2));
  EXPECT_FALSE(Vector(1, 2) != Vector(1, 2));
  EXPECT_FALSE(Vector(1, 2) == Vector(1, 2.0001f));
  EXPECT_TRUE(Vector(1, 2) != Vector(2, 1));
}

// NaN compares unequal to everything under IEEE rules, so a vector holding one is not even equal
// to itself.
TEST(Vector, NotANumberIsNeverEqual) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Vector v(nan, 0);
  EXPECT_FALSE(v == v);
  EXPECT_TRUE(v != v);
  EXPECT_TRUE(Vector(0, nan) != Vector(0, nan));
}

// Negative zero compares equal to zero, so !Vector(-0.0f, 0) is true; any non-zero component,
// however small, makes it false.
TEST(Vector, NotOperatorTestsForZero) {
  EXPECT_TRUE(!Vector());
  EXPECT_TRUE(!Vector(-0.0f, 0));
  EXPECT_FALSE(!Vector(0, 0.001f));
  EXPECT_FALSE(!Vector(-1, 0));
}
