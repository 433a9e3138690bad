/*
 * Keeps a world object's state and keeps the world's records of it in step. The constructor
 * inserts the object into the world manager, and the destructor drops its event interests, then
 * its search, then its world entry. Setters the scene graph tracks tell it before storing the new
 * value; those whose call can fail leave the field untouched on failure. Each setter that changes
 * a value marks that attribute modified. pathTo lists a search with the path manager, the path
 * event it sends installs the path and deletes the search, and stepPath then walks the object
 * along the waypoints.
 */
#include "world/Object.h"

#include "core/EventPath.h"
#include "core/EventRouter.h"
#include "core/LogManager.h"
#include "core/utility.h"
#include "graphics/ResourceManager.h"
#include "path/PathFind.h"
#include "path/PathManager.h"
#include "world/WorldManager.h"
#include "world/geometry.h"

#include <climits>
#include <cstdlib>
#include <new>
#include <vector>

namespace tq {

namespace {

// Shared by every object; setId keeps it ahead of any id handed out by hand.
int next_id = 1;

// The manager that delivers events of a type; the world manager takes every type nobody else does.
Manager &managerFor(const std::string &event_type) {
  if (Manager *p_manager = routedManager(event_type))
    return *p_manager;
  return WorldManager::getInstance();
}

// Once every id up to the largest int has been handed out, the last one is handed out again
// rather than the counter overflowing.
int takeNextId() {
  return next_id < INT_MAX ? next_id++ : next_id;
}

SceneGraph &sceneGraph() {
  return WorldManager::getInstance().getSceneGraph();
}

LogManager &log() {
  return LogManager::getInstance();
}

} // namespace

// The default box runs from -0.5 to 0.49 about the position on each axis, within one cell.
Object::Object()
    : id(takeNextId()), type("(Undefined)"), is_active(true), is_visible(true),
      box(Vector(-0.5f, -0.5f), 0.99f, 0.99f), position(1, 1), speed(0), altitude(2),
      solidness(HARD), no_soft(false), event_count(0), path_find(nullptr), follow_path(false),
      avoid_collisions(false) {
  // Every attribute starts modified, so the first check reports the whole new object as changed.
  for (bool &flag : modified)
    flag = true;
  shape.setType(UNDEFINED_SHAPE);
  WorldManager::getInstance().insertObject(this);
}

Object::~Object() {
  // Walk backwards: each unregistration closes the gap behind it.
  for (int i = event_count - 1; i >= 0; i--)
    unregisterInterest(std::string(event_name[i]));
  releasePathFind();
  WorldManager::getInstance().removeObject(this);
}

// Steps the shared counter back by one, so the next object made takes the id last handed out.
void Object::releaseLastId() { next_id--; }

void Object::setId(int new_id) {
  if (new_id == id)
    return;
  // The counter must stay ahead of every id, so the largest int cannot be given.
  if (new_id == INT_MAX) {
    log().writeLog("Object::setId(): Id %d leaves no room for the next id.  Ignored.", new_id);
    return;
  }
  // With next_id at 10, setId(50) moves it to 51, while setId(5) leaves it at 10.
  if (new_id >= next_id)
    next_id = new_id + 1;
  id = new_id;
  markModified(ID);
}

void Object::setType(std::string new_type) {
  // The scene graph is told while the object still holds its old type.
  sceneGraph().updateType(this, new_type);
  type = new_type;
  markModified(TYPE);
}

int Object::setActive(bool active) {
  if (active == is_active)
    return 0;
  // When the scene graph refuses, the flag stays as it was and nothing is marked.
  if (sceneGraph().updateActive(this, active) < 0)
    return -1;
  is_active = active;
  markModified(ACTIVE);
  return 0;
}

int Object::setVisible(bool visible) {
  if (visible == is_visible)
    return 0;
  if (sceneGraph().updateVisible(this, visible) < 0)
    return -1;
  is_visible = visible;
  markModified(VISIBLE);
  return 0;
}

void Object::setBox(Box new_box) {
  // An equal box skips the remove and reinsert in the scene graph.
  if (new_box == box)
    return;
  replaceBox(new_box);
}

// The scene graph files objects by their box, so it must see the object leave and come back.
void Object::replaceBox(Box new_box) {
  SceneGraph &graph = sceneGraph();
  graph.removeObject(this);
  box = new_box;
  graph.insertObject(this);
  markModified(BOX);
}

int Object::setPosition(Vector new_pos) {
  if (new_pos == position)
    return 0;
  sceneGraph().updatePosition(this, new_pos);
  position = new_pos;
  markModified(POSITION);
  return 0;
}

void Object::setSpeed(float new_speed) {
  speed = new_speed;
  markModified(SPEED);
}

Vector Object::getVelocity() const {
  Vector velocity = direction;
  velocity.scale(speed);
  return velocity;
}

// Splits the vector into speed and unit direction: (3, 4) gives speed 5 and direction (0.6, 0.8).
void Object::setVelocity(Vector new_velocity) {
  speed = new_velocity.getMagnitude();
  new_velocity.normalize();
  direction = new_velocity;
  markModified(SPEED);
  markModified(DIRECTION);
}

void Object::setAcceleration(Vector new_acceleration) {
  acceleration = new_acceleration;
  markModified(ACCELERATION);
}

// One step ahead at the current velocity; acceleration is not applied.
Vector Object::predictPosition() const {
  return position + getVelocity();
}

int Object::setAltitude(int new_altitude) {
  if (new_altitude == altitude)
    return 0;
  if (new_altitude < 0 || new_altitude > MAX_ALTITUDE) {
    LogManager::getInstance().writeLog(
        "Object::setAltitude(): Altitude %d not in range [%d,%d].  Ignored.", new_altitude, 0,
        MAX_ALTITUDE);
    return -1;
  }
  if (sceneGraph().updateAltitude(this, new_altitude) < 0)
    return -1;
  altitude = new_altitude;
  markModified(ALTITUDE);
  return 0;
}

int Object::setSolidness(Solidness new_solid) {
  if (new_solid == solidness)
    return 0;
  // Turns away values cast into Solidness that are none of the three.
  if (new_solid != HARD && new_solid != SOFT && new_solid != SPECTRAL) {
    LogManager::getInstance().writeLog(
        "Object::setSolidness(): Solidness %d not one of HARD, SOFT or SPECTRAL.",
        static_cast<int>(new_solid));
    return -1;
  }
  if (sceneGraph().updateSolidness(this, new_solid) < 0)
    return -1;
  solidness = new_solid;
  markModified(SOLIDNESS);
  return 0;
}

bool Object::isSolid() const {
  return solidness == HARD || solidness == SOFT;
}

void Object::setNoSoft(bool new_no_soft) {
  no_soft = new_no_soft;
  markModified(NO_SOFT);
}

void Object::setAvoidCollisions(bool avoid) {
  avoid_collisions = avoid;
  markModified(AVOID_COLLISIONS);
}

int Object::setSprite(std::string sprite_label) {
  Sprite *p_sprite = ResourceManager::getInstance().getSprite(sprite_label);
  if (!p_sprite) {
    LogManager::getInstance().writeLog("Object::setSprite(): Warning! Sprite '%s' not found",
                                       sprite_label.c_str());
    return -1;
  }
  animation.setSprite(p_sprite);
  Box sprite_box = animation.getBox();
  if (!(sprite_box == box))
    replaceBox(sprite_box);
  return 0;
}

void Object::setAnimation(Animation new_animation, bool set_box) {
  animation = new_animation;
  markModified(ANIMATION);
  if (set_box) {
    // The object keeps its place in the lists; only a spatial index needs to know.
    sceneGraph().updateBox(this, animation.getBox());
    box = animation.getBox();
    markModified(BOX);
  }
}

void Object::setShape(Shape new_shape) {
  shape = new_shape;
  markModified(SHAPE);
}

void Object::setPath(Path new_path) {
  path = new_path;
  markModified(PATH);
}

void Object::setFollowPath(bool follow) {
  follow_path = follow;
  // Turns the object toward the current waypoint whenever one is left, whether following is
  // switched on or off.
  if (!path.isDone())
    direction = directionTowards(path.getCurrentNode());
  markModified(FOLLOW_PATH);
}

Vector Object::directionTowards(Vector target) const {
  Vector towards = target - position;
  towards.normalize();
  return towards;
}

int Object::registerInterest(std::string event_type) {
  // The fixed array is checked before asking the manager, and the name is stored only once the
  // manager accepts, so the array lists exactly the accepted registrations.
  if (event_count == MAX_OBJ_EVENTS) {
    LogManager::getInstance().writeLog(
        "Object::registerInterest(): maximum (%d) reached, cannot register for event '%s'",
        MAX_OBJ_EVENTS, event_type.c_str());
    return -1;
  }
  if (managerFor(event_type).registerInterest(this, event_type) == -1)
    return -1;
  event_name[event_count] = event_type;
  event_count++;
  markModified(EVENTS);
  return 0;
}

int Object::unregisterInterest(std::string event_type) {
  int slot = 0;
  while (slot < event_count && event_name[slot] != event_type)
    slot++;
  if (slot == event_count) {
    LogManager::getInstance().writeLog(
        "Object::unregisterInterest(): event '%s' not previously registered", event_type.c_str());
    return -1;
  }
  if (managerFor(event_type).unregisterInterest(this, event_type) == -1)
    return -1;
  // Shifts later names down to keep the registration order, then clears the slot freed at the end.
  for (int i = slot; i < event_count - 1; i++)
    event_name[i] = event_name[i + 1];
  event_count--;
  event_name[event_count].clear();
  markModified(EVENTS);
  return 0;
}

std::string Object::getEventName(int index) const {
  if (index < 0 || index >= event_count)
    return "";
  return event_name[index];
}

int Object::eventHandler(const Event *p_event) {
  if (p_event->getType() != PATH_EVENT)
    return 0;
  const EventPath *p_path_event = dynamic_cast<const EventPath *>(p_event);
  if (!p_path_event) {
    LogManager::getInstance().writeLog(
        "Object::eventHandler(): Error! Dynamic cast to EventPath failed.");
    return 0;
  }
  // Result 2 means the goal was reached; on 0 no path is followed, but the search is still
  // deleted.
  if (p_path_event->getResult() == 2) {
    setPath(p_path_event->getPath());
    setFollowPath(true);
  }
  // Deleting the search inside its own event is allowed, since cycleSearch touches it no further
  // once the handler returns.
  releasePathFind();
  return 1;
}

int Object::pathTo(Vector goal, Object *p_target) {
  // An object runs at most one search, so any earlier one is unlisted and deleted first.
  releasePathFind();
  PathFind *p_search = new (std::nothrow) PathFind(this, goal, p_target);
  if (!p_search || PathManager::getInstance().addPathFind(p_search) != 0) {
    LogManager::getInstance().writeLog(
        "Object::pathTo(): Error! Object %d cannot search for a path to (%g,%g).", id,
        static_cast<double>(goal.getX()), static_cast<double>(goal.getY()));
    // path_find is already null here, so a failed request leaves the object with no search.
    delete p_search;
    return -1;
  }
  path_find = p_search;
  return 0;
}

// A listed search must not outlive its object: the path manager would send the event to it.
void Object::releasePathFind() {
  if (!path_find)
    return;
  // Unlisted before it is deleted, so the manager's list never holds a freed search.
  PathManager::getInstance().removePathFind(path_find);
  delete path_find;
  path_find = nullptr;
}

int Object::draw() {
  int result = animation.draw(position);
  // The shape is drawn over the animation at the same position; only the animation's result is
  // returned.
  if (shape.getType() != UNDEFINED_SHAPE)
    shape.draw(position);
  return result;
}

bool Object::isModified() const {
  LogManager &log_manager = LogManager::getInstance();
  for (int i = 0; i < ATTRIBUTE_COUNT; i++) {
    // Logs each attribute it checks, up to the first one modified.
    log_manager.writeLog(20, "Object::isModified(): %d is %s", i, modified[i] ? "true" : "false");
    if (modified[i])
      return true;
  }
  return false;
}

bool Object::isModified(ObjectAttribute attr) const {
  return modified[attr];
}

void Object::stepPath() {
  if (!follow_path)
    return;
  // Waypoints within three quarters of a step are snapped onto, so several may pass in one step.
  while (!path.isDone()) {
    Vector target = path.getCurrentNode();
    // At speed 2 the snap distance is 1.5 cells, so a waypoint 1.2 away is reached at once and the
    // next is tried in the same step.
    if (distance(position, target) > speed * 3 * 0.25f) {
      direction = directionTowards(target);
      return;
    }
    setPosition(target);
    path.next();
    markModified(PATH);
  }
  // The path is used up: the object stops, and following is switched off.
  direction = Vector(0, 0);
  setFollowPath(false);
}

void Object::stepAcceleration() {
  if (!acceleration)
    return;
  // The new velocity is split back into speed and direction, so a constant downward pull slows a
  // climb and then turns it into a fall.
  setVelocity(getVelocity() + acceleration);
}

} // namespace tq
