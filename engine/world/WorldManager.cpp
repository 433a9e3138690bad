#include "world/WorldManager.h"

#include <cmath>

#include "core/EventCollision.h"
#include "core/EventKeyboard.h"
#include "core/EventMouse.h"
#include "core/EventOut.h"
#include "core/EventStep.h"
#include "core/LogManager.h"
#include "core/ObjectListIterator.h"
#include "graphics/DisplayManager.h"
#include "world/geometry.h"

namespace tq {

namespace {

// A destructor that creates an object on every pass would otherwise keep shut-down busy forever.
const int MAX_TEARDOWN_PASSES = 100;

// View objects sit on the screen, not in the world, so they are drawn wherever the view is.
const char *const VIEW_OBJECT_TYPE = "ViewObject";

LogManager &log() {
  return LogManager::getInstance();
}

Object *firstHard(const ObjectList &list) {
  for (ObjectListIterator it(&list); !it.isDone(); it.next())
    if (it.currentObject()->getSolidness() == HARD)
      return it.currentObject();
  return nullptr;
}

bool contains(const ObjectList &list, const Object *p_o) {
  for (ObjectListIterator it(&list); !it.isDone(); it.next())
    if (it.currentObject() == p_o)
      return true;
  return false;
}

} // namespace

WorldManager::WorldManager() : view_following(nullptr), walk_depth(0), tearing_down(false) {
  setType("WorldManager");
}

WorldManager &WorldManager::getInstance() {
  static WorldManager world_manager;
  return world_manager;
}

int WorldManager::startUp() {
  if (isStarted()) {
    log().writeLog("WorldManager::startup(): already started.");
    return 0;
  }
  deletions.clear();
  boundary = Box();
  placeView(Box());
  view_slack = Vector(0, 0);
  view_following = nullptr;
  if (scene_graph.startUp() == -1) {
    log().writeLog("WorldManager::startUp(): Error! Unable to startup Scenegraph");
    return -1;
  }
  Manager::startUp();
  log().writeLog(5, "WorldManager::startUp(): successfully started.");
  return 0;
}

void WorldManager::shutDown() {
  Manager::shutDown();
  // Destructors may create objects (debris, drops); they are filed while the world is torn down
  // and deleted in the next pass, so that shut-down leaves nothing behind.
  tearing_down = true;
  beginWalk();
  int passes = 0;
  while (deleteLiveObjects() > 0) {
    if (++passes == MAX_TEARDOWN_PASSES) {
      log().writeLog("WorldManager::shutDown(): Warning! Objects still being created after %d "
                     "passes.",
                     MAX_TEARDOWN_PASSES);
      break;
    }
  }
  endWalk();
  tearing_down = false;
  scene_graph.shutDown();
  log().writeLog(5, "WorldManager::shutDown(): Successfully stopped.");
}

// One pass of the tear-down. The whole tear-down is one walk, so an object is deleted once even
// if a list still names it afterwards.
int WorldManager::deleteLiveObjects() {
  ObjectList remaining = getAllObjects(true);
  int deleted = 0;
  for (ObjectListIterator it(&remaining); !it.isDone(); it.next()) {
    if (!wasDestroyed(it.currentObject())) {
      delete it.currentObject();
      deleted++;
    }
  }
  return deleted;
}

bool WorldManager::isValid(std::string event_type) const {
  if (event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT || event_type == STEP_EVENT) {
    log().writeLog("WorldManager::isValid(): WorldManager does not handle %s", event_type.c_str());
    return false;
  }
  if (event_type == OUT_EVENT || event_type == COLLISION_EVENT) {
    log().writeLog("WorldManager::isValid(): Event %s handled automatically.", event_type.c_str());
    return false;
  }
  return true;
}

int WorldManager::insertObject(Object *p_o) {
  if (!isStarted() && !tearing_down) {
    log().writeLog(2, "WorldManager::insertObject(): Warning! Not adding Object %d", p_o->getId());
    log().writeLog(2, "%30s%s", "", "because WorldManager not started.");
    return -1;
  }
  // A new object may take the address of one destroyed earlier in the current walk.
  destroyed.remove(p_o);
  return scene_graph.insertObject(p_o);
}

int WorldManager::removeObject(Object *p_o) {
  // The world forgets the object entirely: nothing may follow it or delete it again.
  if (p_o == view_following)
    view_following = nullptr;
  deletions.remove(p_o);
  if (walk_depth > 0)
    destroyed.insert(p_o);
  return scene_graph.removeObject(p_o);
}

int WorldManager::markForDelete(Object *p_o) {
  if (contains(deletions, p_o))
    return 0;
  if (deletions.insert(p_o) != 0) {
    log().writeLog("WorldManager::markForDelete(): Error! unable to add Object %p to deletions "
                   "list",
                   static_cast<void *>(p_o));
    return -1;
  }
  return 0;
}

ObjectList WorldManager::getAllObjects(bool include_inactive) const {
  if (include_inactive)
    return scene_graph.activeObjects() + scene_graph.inactiveObjects();
  return scene_graph.activeObjects();
}

ObjectList WorldManager::objectsOfType(std::string type) {
  return scene_graph.objectsOfType(type);
}

ObjectList WorldManager::getCollisions(const Object *p_o, Vector where) const {
  return scene_graph.getCollisions(p_o, where);
}

void WorldManager::update() {
  // Objects created during the walk are first moved next step; deletions wait until it is over.
  ObjectList active = scene_graph.activeObjects();
  beginWalk();
  for (ObjectListIterator it(&active); !it.isDone(); it.next()) {
    Object *p_o = it.currentObject();
    if (wasDestroyed(p_o))
      continue;
    Vector where = p_o->predictPosition();
    if (where != p_o->getPosition())
      moveObject(p_o, where);
    if (wasDestroyed(p_o))
      continue;
    p_o->stepPath();
    p_o->stepAcceleration();
  }
  endWalk();
  deleteMarked();
}

void WorldManager::deleteMarked() {
  // In marking order; a destructor may mark or delete further objects along the way.
  while (!deletions.isEmpty()) {
    ObjectListIterator it(&deletions);
    Object *p_o = it.currentObject();
    deletions.remove(p_o);
    delete p_o;
  }
}

int WorldManager::moveObject(Object *p_o, Vector where) {
  beginWalk();
  int result = moveWithCollisions(p_o, where);
  endWalk();
  return result;
}

int WorldManager::moveWithCollisions(Object *p_o, Vector where) {
  if (p_o->isSolid()) {
    ObjectList collisions = getCollisions(p_o, where);
    Object *p_obstacle = collisions.isEmpty() ? nullptr : firstHard(collisions);
    if (p_obstacle && p_o->getSolidness() == HARD && p_o->getAvoidCollisions()) {
      Vector slide_to = slideTarget(p_o, p_obstacle);
      ObjectList slide_collisions = getCollisions(p_o, slide_to);
      if (firstHard(slide_collisions)) {
        log().writeLog(
            5,
            "WorldManager::moveObject(): Double collision. Object (avoid obstacles) cannot move.");
        return -1;
      }
      collisions = slide_collisions;
      where = slide_to;
    }
    // The handlers have the last word on the mover: a position or velocity one of them gives it
    // stands instead of this move, and a mover marked for deletion goes no further.
    const Vector position_before = p_o->getPosition();
    const Vector velocity_before = p_o->getVelocity();
    const bool marked_before = contains(deletions, p_o);
    if (!sendCollisions(p_o, collisions, where))
      return -1;
    if (p_o->getPosition() != position_before || p_o->getVelocity() != velocity_before ||
        (!marked_before && contains(deletions, p_o)))
      return -1;
  }
  Box old_box = getWorldBox(p_o);
  p_o->setPosition(where);
  if (boxIntersectsBox(old_box, boundary) && !boxIntersectsBox(getWorldBox(p_o), boundary)) {
    EventOut out;
    p_o->eventHandler(&out);
    if (wasDestroyed(p_o))
      return 0;
  }
  if (p_o == view_following)
    followView(p_o->getPosition());
  return 0;
}

// Keeps the part of the motion along the obstacle's side and drops the part across it; the
// object's own direction is left alone, so it slides for this step only.
Vector WorldManager::slideTarget(const Object *p_o, const Object *p_obstacle) const {
  Vector normal = getNormal(p_o, p_obstacle);
  Vector direction = p_o->getDirection();
  Vector slide(direction.getX() * std::fabs(normal.getY()),
               direction.getY() * std::fabs(normal.getX()));
  if (std::fabs(normal.getX()) == 1 && std::fabs(normal.getY()) == 1)
    slide.setX(-slide.getX());
  slide.normalize();
  slide.scale(p_o->getSpeed());
  return p_o->getPosition() + slide;
}

// Returns whether the move may go ahead. Every collider gets its event, whatever earlier ones
// decided, unless a handler destroyed the mover.
bool WorldManager::sendCollisions(Object *p_o, const ObjectList &collisions, Vector where) {
  bool do_move = true;
  for (ObjectListIterator it(&collisions); !it.isDone(); it.next()) {
    Object *p_other = it.currentObject();
    if (wasDestroyed(p_other))
      continue;
    EventCollision collision(p_o, p_other, where);
    p_o->eventHandler(&collision);
    if (!wasDestroyed(p_other))
      p_other->eventHandler(&collision);
    if (wasDestroyed(p_o))
      return false;
    if (wasDestroyed(p_other))
      continue;
    // Handlers may have changed either object's solidness.
    if (p_o->getSolidness() == HARD && p_other->getSolidness() == HARD)
      do_move = false;
    if (p_o->getNoSoft() && p_other->getSolidness() == SOFT)
      do_move = false;
  }
  return do_move;
}

void WorldManager::followView(Vector position) {
  float centre_x = view.getCorner().getX() + view.getHorizontal() * 0.5f;
  float centre_y = view.getCorner().getY() + view.getVertical() * 0.5f;
  float left = centre_x - view_slack.getX() * view.getHorizontal() * 0.5f;
  float right = centre_x + view_slack.getX() * view.getHorizontal() * 0.5f;
  float top = centre_y - view_slack.getY() * view.getVertical() * 0.5f;
  float bottom = centre_y + view_slack.getY() * view.getVertical() * 0.5f;
  if (position.getX() < left)
    centre_x -= left - position.getX();
  else if (position.getX() > right)
    centre_x += position.getX() - right;
  if (position.getY() < top)
    centre_y -= top - position.getY();
  else if (position.getY() > bottom)
    centre_y += position.getY() - bottom;
  setViewPosition(Vector(centre_x, centre_y));
}

void WorldManager::setViewPosition(Vector view_pos) {
  // Only the boundary's extents count: the world starts at (0, 0).
  float x = view_pos.getX() - view.getHorizontal() * 0.5f;
  if (view.getHorizontal() + x > boundary.getHorizontal())
    x = boundary.getHorizontal() - view.getHorizontal();
  if (x < 0)
    x = 0;
  float y = view_pos.getY() - view.getVertical() * 0.5f;
  if (view.getVertical() + y > boundary.getVertical())
    y = boundary.getVertical() - view.getVertical();
  if (y < 0)
    y = 0;
  Box moved = view;
  moved.setCorner(Vector(x, y));
  placeView(moved);
}

void WorldManager::setView(Box new_view) {
  placeView(new_view);
}

void WorldManager::placeView(Box new_view) {
  view = new_view;
  DisplayManager::getInstance().setViewOrigin(view.getCorner());
}

int WorldManager::setViewFollowing(Object *p_new_view_following) {
  if (!p_new_view_following) {
    view_following = nullptr;
    return 0;
  }
  if (!contains(scene_graph.activeObjects(), p_new_view_following) &&
      !contains(scene_graph.inactiveObjects(), p_new_view_following))
    return -1;
  view_following = p_new_view_following;
  setViewPosition(view_following->getPosition());
  return 0;
}

void WorldManager::setViewSlack(Vector new_view_slack) {
  if (new_view_slack.getX() < 0 || new_view_slack.getX() > 1 || new_view_slack.getY() < 0 ||
      new_view_slack.getY() > 1)
    log().writeLog("WorldManager::setViewSlack(): Warning! view slack units out of range [0-1]");
  view_slack = new_view_slack;
}

void WorldManager::draw() {
  for (int altitude = 0; altitude <= MAX_ALTITUDE; altitude++) {
    ObjectList layer = scene_graph.visibleObjects(altitude);
    for (ObjectListIterator it(&layer); !it.isDone(); it.next()) {
      Object *p_o = it.currentObject();
      if (p_o->getType() == VIEW_OBJECT_TYPE || boxIntersectsBox(getWorldBox(p_o), view))
        p_o->draw();
    }
  }
}

void WorldManager::endWalk() {
  walk_depth--;
  if (walk_depth == 0)
    destroyed.clear();
}

bool WorldManager::wasDestroyed(const Object *p_o) const {
  return contains(destroyed, p_o);
}

} // namespace tq
