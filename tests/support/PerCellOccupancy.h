#pragma once
// Whether a cell is blocked for a searcher, asked of the world cell by cell with a collision
// query: the rule the occupancy snapshot must match cell for cell.
#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "path/Cell.h"
#include "world/Object.h"
#include "world/WorldManager.h"
#include "world/geometry.h"

namespace path_test {

inline bool isBlockedPerCell(const tq::Object *p_searcher, tq::Cell cell, tq::Cell goal) {
  const tq::ObjectList collisions = tq::WorldManager::getInstance().getCollisions(
      p_searcher, tq::Vector(static_cast<float>(cell.x), static_cast<float>(cell.y)));
  for (tq::ObjectListIterator it(&collisions); !it.isDone(); it.next())
    if (it.currentObject()->getSolidness() == tq::HARD)
      return !tq::boxContainsPosition(
          tq::getWorldBox(it.currentObject()),
          tq::Vector(static_cast<float>(goal.x), static_cast<float>(goal.y)));
  return false;
}

} // namespace path_test
