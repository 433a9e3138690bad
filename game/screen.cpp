/*
 * Computes the screen's middle from the world manager's current view box.
 */
#include "screen.h"

#include "core/Box.h"
#include "world/WorldManager.h"

tq::Vector middleOfView() {
  tq::Box view = tq::WorldManager::getInstance().getView();
  return view.getCorner() + tq::Vector(view.getHorizontal() / 2, view.getVertical() / 2);
}
