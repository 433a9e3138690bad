/*
 * Checks that Box keeps the corner and the horizontal and vertical extents it is given, starts
 * empty at the origin, and counts as equal only when all three match.
 */
#include "core/Box.h"

#include <gtest/gtest.h>

using tq::Box;
using tq::Vector;

TEST(Box, DefaultIsEmptyAtOrigin) {
  Box b;
  EXPECT_EQ(Vector(0, 0), b.getCorner());
  EXPECT_EQ(0.0f, b.getHorizontal());
  EXPECT_EQ(0.0f, b.getVertical());
}

TEST(Box, KeepsCornerAndExtents) {
  // The vertical extent goes in as the whole number 2 and reads back as 2.0f.
  Box b(Vector(-0.5f, -0.5f), 0.99f, 2);
  EXPECT_EQ(Vector(-0.5f, -0.5f), b.getCorner());
  EXPECT_EQ(0.99f, b.getHorizontal());
  EXPECT_EQ(2.0f, b.getVertical());

  b.setCorner(Vector(3, 4));
  b.setHorizontal(5);
  b.setVertical(6);
  EXPECT_EQ(Box(Vector(3, 4), 5, 6), b);
}

TEST(Box, EqualityComparesEveryField) {
  const Box b(Vector(1, 2), 3, 4);
  EXPECT_TRUE(b == Box(Vector(1, 2), 3, 4));
  EXPECT_FALSE(b == Box(Vector(1, 2.5f), 3, 4));
  EXPECT_FALSE(b == Box(Vector(1, 2), 3.5f, 4));
  EXPECT_FALSE(b == Box(Vector(1, 2), 3, 4.5f));
}
