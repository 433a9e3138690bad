#include "MonsterMarkers.h"

#include <algorithm>

#include "core/Box.h"
#include "core/ObjectList.h"
#include "core/ObjectListIterator.h"
#include "globals.h"
#include "graphics/DisplayManager.h"
#include "graphics/Sprite.h"
#include "world/WorldManager.h"
#include "world/geometry.h"

namespace {

tq::Color colorOf(const tq::Object *p_o) {
  const tq::Sprite *p_sprite = p_o->getAnimation().getSprite();
  return p_sprite ? p_sprite->getColor() : tq::WHITE;
}

// The edge cell of a view of `width` x `height` cells nearest to a monster at `offset` from the
// view's corner, and the arrow towards it. Sideways arrows win in the corners, where the monster
// is off both ways.
MonsterMarker markerFor(tq::Vector offset, float width, float height, tq::Color color) {
  float column = std::clamp(offset.getX(), 0.0f, width - 1);
  float row = std::clamp(offset.getY(), 0.0f, height - 1);
  char arrow = 'v';
  if (offset.getX() < 0) {
    arrow = '<';
  } else if (offset.getX() > width - 1) {
    arrow = '>';
  } else if (offset.getY() < 0) {
    arrow = '^';
  }
  return {tq::Vector(static_cast<float>(static_cast<int>(column)),
                     static_cast<float>(static_cast<int>(row))),
          arrow, color};
}

} // namespace

MonsterMarkers::MonsterMarkers() {
  setBorder(false);
  setDrawValue(false);
}

std::vector<MonsterMarker> MonsterMarkers::markers() const {
  tq::WorldManager &world_manager = tq::WorldManager::getInstance();
  tq::Box view = world_manager.getView();
  // The cells on screen: a box's edges count as inside it, so the view's own box reaches one
  // cell past the window's last column and row.
  tq::Box on_screen(view.getCorner(), view.getHorizontal() - 1, view.getVertical() - 1);
  std::vector<MonsterMarker> found;
  // Only a hero in play has monsters to look for: the end screens show none.
  if (!hero) {
    return found;
  }
  // Monsters held still by a pause are out of play but still in the room.
  tq::ObjectList objects = world_manager.getAllObjects(true);
  for (tq::ObjectListIterator it(&objects); !it.isDone(); it.next()) {
    const tq::Object *p_o = it.currentObject();
    if (p_o->getType() != "Monster" || tq::boxIntersectsBox(tq::getWorldBox(p_o), on_screen)) {
      continue;
    }
    found.push_back(markerFor(p_o->getPosition() - view.getCorner(), view.getHorizontal(),
                              view.getVertical(), colorOf(p_o)));
  }
  return found;
}

int MonsterMarkers::draw() {
  tq::DisplayManager &display_manager = tq::DisplayManager::getInstance();
  int result = 0;
  for (const MonsterMarker &marker : markers()) {
    result += display_manager.drawCh(tq::viewToWorld(marker.cell), marker.arrow, marker.color);
  }
  return result;
}
