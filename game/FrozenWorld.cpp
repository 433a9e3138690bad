#include "FrozenWorld.h"

#include "core/Box.h"
#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "graphics/Animation.h"
#include "world/Object.h"
#include "world/ViewObject.h"
#include "world/WorldManager.h"
#include "world/geometry.h"

namespace {

// An animation's slowdown count of -1 keeps it on its current frame.
const int STILL = -1;

void setSlowdownCount(tq::Object *p_o, int slowdown_count) {
  tq::Animation animation = p_o->getAnimation();
  animation.setSlowdownCount(slowdown_count);
  p_o->setAnimation(animation, false);
}

} // namespace

void FrozenWorld::freeze() {
  if (frozen) {
    return;
  }
  frozen = true;
  tq::ObjectList objects = tq::WorldManager::getInstance().getAllObjects(false);
  for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
    tq::Object *p_o = it.currentObject();
    // The on-screen displays stay in play: they are what the player reads while the world waits.
    if (dynamic_cast<tq::ViewObject *>(p_o)) {
      continue;
    }
    slowdown_counts[p_o] = p_o->getAnimation().getSlowdownCount();
    setSlowdownCount(p_o, STILL);
    p_o->setActive(false);
  }
}

// Only objects still in the world are touched, so one removed meanwhile is never reached through
// a stale pointer.
void FrozenWorld::thaw() {
  if (!frozen) {
    return;
  }
  frozen = false;
  tq::ObjectList objects = tq::WorldManager::getInstance().getAllObjects(true);
  for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
    tq::Object *p_o = it.currentObject();
    auto found = slowdown_counts.find(p_o);
    if (p_o->isActive() || found == slowdown_counts.end()) {
      continue;
    }
    setSlowdownCount(p_o, found->second);
    p_o->setActive(true);
  }
  slowdown_counts.clear();
}

void FrozenWorld::draw() const {
  if (!frozen) {
    return;
  }
  tq::WorldManager &world_manager = tq::WorldManager::getInstance();
  tq::Box view = world_manager.getView();
  tq::ObjectList objects = world_manager.getAllObjects(true);
  for (int altitude = 0; altitude <= tq::MAX_ALTITUDE; altitude++) {
    for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
      tq::Object *p_o = it.currentObject();
      bool is_frozen = !p_o->isActive() && slowdown_counts.count(p_o) > 0;
      if (is_frozen && p_o->isVisible() && p_o->getAltitude() == altitude &&
          tq::boxIntersectsBox(tq::getWorldBox(p_o), view)) {
        p_o->draw();
      }
    }
  }
}
