/*
 * Tests a growable list of object pointers and the iterator that walks it. Each test builds lists
 * by inserting addresses from a zeroed array. It reads them back through the iterator and compares
 * the result with a vector of the expected addresses. Between them, the tests pin down several
 * behaviours: capacity starts at one and doubles, removal keeps the order of the rest, and copies,
 * assignments and sums own separate storage. The iterator follows its list by position, so changes
 * made to the list during a walk show up at that position.
 */
#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"

#include <gtest/gtest.h>

#include <vector>

using tq::Object;
using tq::ObjectList;
using tq::ObjectListIterator;

namespace {

// Lists never look inside their objects, so distinct addresses stand in for objects.
class ObjectListTest : public testing::Test {
protected:
  // Gives a distinct address for each index from 0 to 63, the size of slots; the list only stores
  // these addresses and never reads through them.
  Object *object(int i) { return reinterpret_cast<Object *>(&slots[i]); }

  // Records every element in the order the iterator yields it, from the first until isDone, so a
  // test can compare a whole list with objects() in one check.
  static std::vector<Object *> contents(const ObjectList &list) {
    std::vector<Object *> pointers;
    for (ObjectListIterator li(&list); !li.isDone(); li.next()) {
      pointers.push_back(li.currentObject());
    }
    return pointers;
  }

  // Inserts the indices in the order given, duplicates included, so {0, 1, 0} yields three
  // entries; each insert must report 0.
  ObjectList listOf(std::initializer_list<int> indices) {
    ObjectList list;
    for (int i : indices) {
      EXPECT_EQ(0, list.insert(object(i)));
    }
    return list;
  }

  // Builds the expected contents in the same order as the indices, for comparison with contents().
  std::vector<Object *> objects(std::initializer_list<int> indices) {
    std::vector<Object *> pointers;
    for (int i : indices) {
      pointers.push_back(object(i));
    }
    return pointers;
  }

private:
  // Zeroed so no test relies on uninitialized memory; 64 entries are enough for the largest list
  // built here.
  long slots[64] = {};
};

} // namespace

TEST_F(ObjectListTest, NewListIsEmptyWithOneSlot) {
  ObjectList list;
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(0, list.getCount());
  EXPECT_EQ(1, list.getCapacity());
}

// Capacity grows only when a full list takes another insert: the 3rd insert finds 2 of 2 used and
// doubles to 4, the 5th goes to 8 and the 9th to 16.
TEST_F(ObjectListTest, CapacityDoublesAsItGrows) {
  ObjectList list;
  const int expected_capacity[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
  for (int i = 0; i < 9; i++) {
    SCOPED_TRACE(i);
    ASSERT_EQ(0, list.insert(object(i)));
    EXPECT_EQ(i + 1, list.getCount());
    EXPECT_EQ(expected_capacity[i], list.getCapacity());
  }
  EXPECT_EQ(objects({0, 1, 2, 3, 4, 5, 6, 7, 8}), contents(list));
}

// Sixty-four inserts double the capacity from 1 up to exactly 64, and no further, because 64 is a
// power of two.
TEST_F(ObjectListTest, HoldsManyMoreThanItsFirstCapacity) {
  ObjectList list;
  for (int i = 0; i < 64; i++) {
    ASSERT_EQ(0, list.insert(object(i)));
  }
  EXPECT_EQ(64, list.getCount());
  EXPECT_EQ(64, list.getCapacity());
  std::vector<Object *> got = contents(list);
  ASSERT_EQ(64u, got.size());
  for (int i = 0; i < 64; i++) {
    EXPECT_EQ(object(i), got[i]);
  }
}

TEST_F(ObjectListTest, InsertRefusesNull) {
  ObjectList list = listOf({0});
  EXPECT_EQ(-1, list.insert(nullptr));
  EXPECT_EQ(objects({0}), contents(list));
}

TEST_F(ObjectListTest, RemoveKeepsOrderOfTheRest) {
  ObjectList list = listOf({0, 1, 2});
  EXPECT_EQ(0, list.remove(object(1)));
  EXPECT_EQ(objects({0, 2}), contents(list));
  EXPECT_EQ(0, list.remove(object(0)));
  EXPECT_EQ(objects({2}), contents(list));
  EXPECT_EQ(0, list.remove(object(2)));
  EXPECT_TRUE(list.isEmpty());
}

// With {0, 1, 0}, removing object 0 takes the entry at position 0 and leaves the later duplicate,
// giving {1, 0}.
TEST_F(ObjectListTest, RemoveTakesOnlyTheFirstOccurrence) {
  ObjectList list = listOf({0, 1, 0});
  EXPECT_EQ(0, list.remove(object(0)));
  EXPECT_EQ(objects({1, 0}), contents(list));
}

// Removal reports -1 for an empty list, an absent address and null, and leaves the contents as
// they were.
TEST_F(ObjectListTest, RemoveOfAbsentPointerFails) {
  ObjectList empty;
  EXPECT_EQ(-1, empty.remove(object(0)));

  ObjectList list = listOf({0, 1});
  EXPECT_EQ(-1, list.remove(object(2)));
  EXPECT_EQ(-1, list.remove(nullptr));
  EXPECT_EQ(objects({0, 1}), contents(list));
}

// Three inserts raised the capacity to 4; clear only resets the count, so the storage is reused by
// the next insert.
TEST_F(ObjectListTest, ClearKeepsCapacity) {
  ObjectList list = listOf({0, 1, 2});
  list.clear();
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(4, list.getCapacity());
  EXPECT_EQ(0, list.insert(object(3)));
  EXPECT_EQ(objects({3}), contents(list));
}

// Changes to either list, in either direction, do not show in the other.
TEST_F(ObjectListTest, CopyIsIndependent) {
  ObjectList source = listOf({0, 1, 2});
  ObjectList copy(source);
  EXPECT_EQ(source.getCapacity(), copy.getCapacity());
  EXPECT_EQ(0, copy.insert(object(3)));
  EXPECT_EQ(0, copy.remove(object(0)));
  EXPECT_EQ(objects({0, 1, 2}), contents(source));
  EXPECT_EQ(objects({1, 2, 3}), contents(copy));

  EXPECT_EQ(0, source.remove(object(2)));
  EXPECT_EQ(objects({1, 2, 3}), contents(copy));
}

// The target takes the source's capacity of 2, not the 8 it had reached with five entries.
TEST_F(ObjectListTest, AssignmentReplacesContentsAndIsIndependent) {
  ObjectList source = listOf({0, 1});
  ObjectList target = listOf({5, 6, 7, 8, 9});
  target = source;
  EXPECT_EQ(objects({0, 1}), contents(target));
  EXPECT_EQ(2, target.getCapacity());
  EXPECT_EQ(0, target.insert(object(2)));
  EXPECT_EQ(objects({0, 1}), contents(source));
}

TEST_F(ObjectListTest, SelfAssignmentChangesNothing) {
  ObjectList list = listOf({0, 1, 2});
  ObjectList &same = list;
  list = same;
  EXPECT_EQ(objects({0, 1, 2}), contents(list));
  EXPECT_EQ(4, list.getCapacity());
}

TEST_F(ObjectListTest, SumAppendsInOrderAndLeavesOperandsAlone) {
  const ObjectList a = listOf({0, 1});
  const ObjectList b = listOf({2});
  const ObjectList sum = a + b;
  EXPECT_EQ(objects({0, 1, 2}), contents(sum));
  EXPECT_EQ(objects({0, 1}), contents(a));
  EXPECT_EQ(objects({2}), contents(b));

  EXPECT_TRUE((ObjectList() + ObjectList()).isEmpty());
  EXPECT_EQ(objects({0, 1}), contents(ObjectList() + a));
  EXPECT_EQ(objects({0, 1, 0, 1}), contents(a + a));
}

TEST_F(ObjectListTest, SumGrowsPastBothCapacities) {
  const ObjectList a = listOf({0, 1, 2, 3});
  const ObjectList b = listOf({4, 5, 6, 7, 8});
  const ObjectList sum = a + b;
  EXPECT_EQ(objects({0, 1, 2, 3, 4, 5, 6, 7, 8}), contents(sum));
  EXPECT_EQ(16, sum.getCapacity());
}

TEST_F(ObjectListTest, IteratorOnEmptyListIsDoneAtOnce) {
  ObjectList list;
  ObjectListIterator li(&list);
  EXPECT_TRUE(li.isDone());
  EXPECT_EQ(nullptr, li.currentObject());
  li.next();
  EXPECT_TRUE(li.isDone());
  EXPECT_EQ(nullptr, li.currentObject());
}

// Extra next() calls stop at position 2, the count, instead of running on to 3, so the element
// inserted at position 2 becomes current.
TEST_F(ObjectListTest, IteratorStopsAtTheEnd) {
  ObjectList list = listOf({0, 1});
  ObjectListIterator li(&list);
  li.next();
  li.next();
  li.next();
  EXPECT_TRUE(li.isDone());
  EXPECT_EQ(nullptr, li.currentObject());
  // Still at the end, not beyond it: one new element is the next one seen.
  EXPECT_EQ(0, list.insert(object(2)));
  EXPECT_FALSE(li.isDone());
  EXPECT_EQ(object(2), li.currentObject());
}

TEST_F(ObjectListTest, IteratorFirstRestartsTheWalk) {
  ObjectList list = listOf({0, 1});
  ObjectListIterator li(&list);
  li.next();
  EXPECT_EQ(object(1), li.currentObject());
  li.first();
  EXPECT_EQ(object(0), li.currentObject());
}

TEST_F(ObjectListTest, IteratorSetListWalksAnotherListFromItsStart) {
  ObjectList one = listOf({0, 1});
  ObjectList other = listOf({5, 6});
  ObjectListIterator li(&one);
  li.next();
  li.setList(&other);
  EXPECT_EQ(objects({5, 6}), [&] {
    std::vector<Object *> seen;
    for (; !li.isDone(); li.next()) {
      seen.push_back(li.currentObject());
    }
    return seen;
  }());
}

// Removing object 1 at position 1 slides object 2 down into that position; next() then moves to
// position 2, which now holds object 3, so object 2 is never seen.
TEST_F(ObjectListTest, IteratorSkipsElementThatMovesIntoRemovedSlot) {
  ObjectList list = listOf({0, 1, 2, 3});
  std::vector<Object *> seen;
  for (ObjectListIterator li(&list); !li.isDone(); li.next()) {
    seen.push_back(li.currentObject());
    if (li.currentObject() == object(1)) {
      list.remove(object(1));
    }
  }
  EXPECT_EQ(objects({0, 1, 3}), seen);
}

// The iterator stands at position 2 when clear drops the count to 0. next() clamps the position to
// 0, so the element inserted there becomes current.
TEST_F(ObjectListTest, IteratorPastShrunkListIsDone) {
  ObjectList list = listOf({0, 1, 2});
  ObjectListIterator li(&list);
  li.next();
  li.next();
  list.clear();
  EXPECT_TRUE(li.isDone());
  EXPECT_EQ(nullptr, li.currentObject());
  li.next();
  EXPECT_EQ(0, list.insert(object(4)));
  EXPECT_EQ(object(4), li.currentObject()) << "next() clamps to the shrunken end";
}

// Walking a copy lets the loop remove each element from the source without the shifting that
// disturbs a walk over the source itself.
TEST_F(ObjectListTest, WalkOverCopyIsUnaffectedByChangesToSource) {
  ObjectList list = listOf({0, 1, 2});
  const ObjectList snapshot = list;
  std::vector<Object *> seen;
  for (ObjectListIterator li(&snapshot); !li.isDone(); li.next()) {
    seen.push_back(li.currentObject());
    list.remove(li.currentObject());
  }
  EXPECT_EQ(objects({0, 1, 2}), seen);
  EXPECT_TRUE(list.isEmpty());
}

// A null list behaves like an empty one, and next() on it stays done.
TEST_F(ObjectListTest, IteratorWithoutListIsDone) {
  ObjectListIterator li(nullptr);
  EXPECT_TRUE(li.isDone());
  EXPECT_EQ(nullptr, li.currentObject());
  li.next();
  EXPECT_TRUE(li.isDone());
}
