/*
 * Checks the geometry helpers: box-to-box intersection, whether a box holds a point, Euclidean
 * distance and closed range checks. Intersection rows sit in a table and run in both argument
 * orders, so each row also checks symmetry. Across all helpers, touching counts as inside: shared
 * edges, shared corners, zero-size boxes and both ends of a range.
 */
#include "world/geometry.h"

#include <gtest/gtest.h>

using tq::Box;
using tq::Vector;

namespace {

// One table row: two boxes and whether they should intersect, with a name that SCOPED_TRACE prints
// when a check fails.
struct IntersectCase {
  const char *name;
  Box a;
  Box b;
  bool intersects;
};

// The "neighbouring object cells" row shows why object boxes are 0.99 wide: at corners -0.5 and
// 0.5 they span [-0.5,0.49] and [0.5,1.49], leaving a 0.01 gap. Boxes of width 1 that share an
// edge count as intersecting.
const IntersectCase intersect_cases[] = {
    {"shared vertical edge", Box(Vector(0, 0), 1, 1), Box(Vector(1, 0), 1, 1), true},
    {"neighbouring object cells", Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f),
     Box(Vector(0.5f, -0.5f), 0.99f, 0.99f), false},
    {"shared horizontal edge", Box(Vector(0, 0), 1, 1), Box(Vector(0, 1), 1, 1), true},
    {"shared corner point", Box(Vector(0, 0), 1, 1), Box(Vector(1, 1), 1, 1), true},
    {"same box", Box(Vector(2, 3), 4, 5), Box(Vector(2, 3), 4, 5), true},
    {"point inside box", Box(Vector(0, 0), 4, 4), Box(Vector(2, 2), 0, 0), true},
    {"box inside point's box", Box(Vector(2, 2), 0, 0), Box(Vector(0, 0), 4, 4), true},
    {"contained box", Box(Vector(0, 0), 10, 10), Box(Vector(3, 3), 1, 1), true},
    {"cross shape", Box(Vector(0, 2), 10, 1), Box(Vector(4, 0), 1, 10), true},
    {"apart on x", Box(Vector(0, 0), 1, 1), Box(Vector(1.01f, 0), 1, 1), false},
    {"apart on y only", Box(Vector(0, 0), 1, 1), Box(Vector(0.5f, -2), 1, 1), false},
    {"overlap on x, apart on y", Box(Vector(0, 0), 5, 1), Box(Vector(2, 3), 5, 1), false},
    {"negative coordinates", Box(Vector(-3, -3), 2, 2), Box(Vector(-1.5f, -1.5f), 2, 2), true},
};

} // namespace

TEST(Geometry, BoxIntersectsBoxIncludesTouching) {
  for (const IntersectCase &c : intersect_cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.intersects, tq::boxIntersectsBox(c.a, c.b));
    // Swapping the arguments must give the same answer, so a check that only tests one box against
    // the other's edges fails here.
    EXPECT_EQ(c.intersects, tq::boxIntersectsBox(c.b, c.a)) << "must be symmetric";
  }
}

// A box at corner (1,2) with width 3 and height 4 covers x in [1,4] and y in [2,6]. Each corner is
// inside, and a point 0.001 past any edge is outside.
TEST(Geometry, BoxContainsPositionIncludesEdges) {
  const Box b(Vector(1, 2), 3, 4);
  struct {
    Vector p;
    bool inside;
  } cases[] = {
      {Vector(1, 2), true},          {Vector(4, 6), true},       {Vector(4, 2), true},
      {Vector(1, 6), true},          {Vector(2.5f, 3.5f), true}, {Vector(4.001f, 6), false},
      {Vector(4, 6.001f), false},    {Vector(0.999f, 2), false}, {Vector(1, 1.999f), false},
      {Vector(-2.5f, -3.5f), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.p.getX() << ", " << c.p.getY() << ")");
    EXPECT_EQ(c.inside, tq::boxContainsPosition(b, c.p));
  }
}

TEST(Geometry, ZeroSizeBoxContainsOnlyItsCorner) {
  const Box point(Vector(5, 5), 0, 0);
  EXPECT_TRUE(tq::boxContainsPosition(point, Vector(5, 5)));
  EXPECT_FALSE(tq::boxContainsPosition(point, Vector(5, 5.01f)));
}

// A 3-4-5 right triangle gives 5 in either order and with negative coordinates. Equal points give
// exactly 0.
TEST(Geometry, DistanceIsEuclidean) {
  EXPECT_FLOAT_EQ(5.0f, tq::distance(Vector(0, 0), Vector(3, 4)));
  EXPECT_FLOAT_EQ(5.0f, tq::distance(Vector(3, 4), Vector(0, 0)));
  EXPECT_FLOAT_EQ(5.0f, tq::distance(Vector(-1, -1), Vector(-4, -5)));
  EXPECT_EQ(0.0f, tq::distance(Vector(2.5f, 7), Vector(2.5f, 7)));
}

TEST(Geometry, ValueInRangeIncludesBothEnds) {
  struct {
    float value;
    bool in_range;
  } cases[] = {{4, true}, {0, true}, {2.5f, true}, {5, false}, {-1, false}, {4.0001f, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.in_range, tq::valueInRange(c.value, 0, 4));
  }
  // With the low end above the high end, no value can satisfy both bounds, so even 1 is outside
  // [4,0].
  EXPECT_FALSE(tq::valueInRange(1, 4, 0)) << "an inverted range holds nothing";
}
