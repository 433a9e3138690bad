#include "world/geometry.h"

#include <cmath>

#include "core/LogManager.h"
#include "world/Object.h"
#include "world/WorldManager.h"

namespace tq {

bool boxContainsPosition(Box b, Vector p) {
  const Vector corner = b.getCorner();
  return valueInRange(p.getX(), corner.getX(), corner.getX() + b.getHorizontal()) &&
         valueInRange(p.getY(), corner.getY(), corner.getY() + b.getVertical());
}

float distance(Vector p1, Vector p2) {
  const float dx = std::fabs(p1.getX() - p2.getX());
  const float dy = std::fabs(p1.getY() - p2.getY());
  return std::sqrt(dx * dx + dy * dy);
}

Box getWorldBox(const Object *p_o) {
  return getWorldBox(p_o, p_o->getPosition());
}

Box getWorldBox(const Object *p_o, Vector where) {
  Box box = p_o->getBox();
  box.setCorner(box.getCorner() + where);
  return box;
}

Vector worldToView(Vector world_pos) {
  return world_pos - WorldManager::getInstance().getView().getCorner();
}

Vector viewToWorld(Vector view_pos) {
  return view_pos + WorldManager::getInstance().getView().getCorner();
}

namespace {

// The last position along the velocity, in steps of halving size, at which p_o1 does not yet
// touch the obstacle box; the start itself when every probe touches it.
Vector lastFreePosition(const Object *p_o1, Box obstacle) {
  const Vector start = p_o1->getPosition();
  const Vector velocity = p_o1->getVelocity();
  Vector free_pos = start;
  float fraction = 0.5f;
  float step = 0.5f;
  for (int k = 1; k <= 7; k++) {
    Vector stride = velocity;
    stride.scale(fraction);
    const Vector probe = start + stride;
    if (boxIntersectsBox(getWorldBox(p_o1, probe), obstacle)) {
      fraction -= step;
    } else {
      free_pos = probe;
      fraction += step;
    }
    step *= 0.5f;
  }
  return free_pos;
}

struct Side {
  float dx; // displacement of the obstacle copy, in obstacle widths
  float dy; // and heights
  Vector normal;
};

// Sides before corners, vertical sides first: a position touching two bands takes the first.
const Side SIDES[] = {
    {0, -1, Vector(0, -1)},   {0, 1, Vector(0, 1)},   {-1, 0, Vector(-1, 0)}, {1, 0, Vector(1, 0)},
    {-1, -1, Vector(-1, -1)}, {1, -1, Vector(1, -1)}, {-1, 1, Vector(-1, 1)}, {1, 1, Vector(1, 1)},
};

} // namespace

Vector getNormal(const Object *p_o1, const Object *p_o2) {
  const Box obstacle = getWorldBox(p_o2);
  const Box mover = getWorldBox(p_o1, lastFreePosition(p_o1, obstacle));
  const float h = obstacle.getHorizontal();
  const float w = obstacle.getVertical();
  for (const Side &side : SIDES) {
    Box band = obstacle;
    band.setCorner(obstacle.getCorner() + Vector(side.dx * h, side.dy * w));
    if (boxIntersectsBox(mover, band))
      return side.normal;
  }
  LogManager::getInstance().writeLog("getNormal(): collision not detected. Returning (0,0).");
  return Vector(0, 0);
}

} // namespace tq
