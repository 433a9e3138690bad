/*
 * Tests a path of waypoint vectors with a current index. The index starts at 0 and stops once it
 * equals the number of waypoints, at which point the current node reads as (0, 0). Replacing the
 * waypoints keeps the index. The text form lists every waypoint as "x y|", whatever the index.
 */
#include "core/Path.h"

#include <gtest/gtest.h>

using tq::Path;
using tq::Vector;

namespace {

// Two waypoints, one with a fractional x, so text-form tests also cover decimals.
Path twoNodePath() {
  Path path;
  path.setNodes({Vector(1, 2), Vector(3.5f, 4)});
  return path;
}

} // namespace

TEST(Path, NewPathIsEmptyAndDone) {
  Path path;
  EXPECT_EQ(0, path.getIndex());
  EXPECT_TRUE(path.isDone());
  EXPECT_EQ(Vector(0, 0), path.getCurrentNode());
}

// Only indices of existing waypoints are accepted: 0 and 1 here. An empty path refuses even 0, and
// a refused index leaves the current one unchanged.
TEST(Path, SetIndexAcceptsOnlyWaypoints) {
  Path empty;
  EXPECT_EQ(-1, empty.setIndex(0));

  Path path = twoNodePath();
  EXPECT_EQ(0, path.setIndex(1));
  EXPECT_EQ(1, path.getIndex());
  EXPECT_EQ(-1, path.setIndex(2));
  EXPECT_EQ(1, path.getIndex());
  EXPECT_EQ(-1, path.setIndex(-1));
  EXPECT_EQ(1, path.getIndex());
  EXPECT_EQ(0, path.setIndex(0));
  EXPECT_EQ(0, path.getIndex());
}

// The index ends at 2, the waypoint count, and further next() calls leave it there.
TEST(Path, WalksWaypointsInOrderAndStopsAtTheEnd) {
  Path path = twoNodePath();
  EXPECT_FALSE(path.isDone());
  EXPECT_EQ(Vector(1, 2), path.getCurrentNode());
  path.next();
  EXPECT_EQ(Vector(3.5f, 4), path.getCurrentNode());
  path.next();
  EXPECT_TRUE(path.isDone());
  EXPECT_EQ(2, path.getIndex());
  EXPECT_EQ(Vector(0, 0), path.getCurrentNode());
  path.next();
  EXPECT_EQ(2, path.getIndex());
}

// The kept index 1 now points at (8, 8) in the new three-node list.
TEST(Path, SetNodesKeepsTheIndex) {
  Path path = twoNodePath();
  path.next();
  path.setNodes({Vector(7, 7), Vector(8, 8), Vector(9, 9)});
  EXPECT_EQ(1, path.getIndex());
  EXPECT_EQ(Vector(8, 8), path.getCurrentNode());

  // Fewer waypoints than the index leaves the path finished, not reading past its end.
  path.setNodes({});
  EXPECT_TRUE(path.isDone());
  EXPECT_EQ(Vector(0, 0), path.getCurrentNode());
}

TEST(Path, CopiesAreIndependent) {
  Path original = twoNodePath();
  Path copy = original;
  copy.next();
  copy.setNodes({Vector(9, 9)});
  EXPECT_EQ(0, original.getIndex());
  EXPECT_EQ(Vector(1, 2), original.getCurrentNode());
  EXPECT_EQ(1, copy.getIndex());
}

// Numbers print as a default stream would, with six significant digits, so 1234567 becomes
// 1.23457e+06.
TEST(Path, TextFormListsEveryWaypoint) {
  EXPECT_EQ("1 2|3.5 4|", toString(twoNodePath()));
  EXPECT_EQ("", toString(Path()));

  Path path;
  path.setNodes({Vector(-0.25f, 100), Vector(1234567, 0)});
  EXPECT_EQ("-0.25 100|1.23457e+06 0|", toString(path));
}

TEST(Path, TextFormIgnoresAndKeepsTheIndex) {
  Path path = twoNodePath();
  path.next();
  path.next();
  ASSERT_TRUE(path.isDone());
  EXPECT_EQ("1 2|3.5 4|", toString(path));
  EXPECT_EQ(2, path.getIndex());
  EXPECT_TRUE(path.isDone());
}
