/*
 * Keeps the world's object lists in step with each object's state: active and inactive objects,
 * one visible list per altitude, the solid objects and one list per type. When the configuration
 * asks for it, a spatial grid holds the same solid objects. The update methods take the new value
 * while the object still holds the old one, so each must run before the object changes its own
 * field. A hook, if set, hears every world box where a hard object appears, vanishes or moves, and
 * hears the whole plane on start-up and shut-down. Failures are passed over while the game-over
 * query answers true.
 */
#include "world/SceneGraph.h"

#include "core/Config.h"
#include "core/LogManager.h"
#include "core/ObjectListIterator.h"
#include "world/SpatialGrid.h"
#include "world/geometry.h"

#include <limits>
#include <utility>

namespace tq {

namespace {

bool validAltitude(int altitude) {
  return altitude >= 0 && altitude <= MAX_ALTITUDE;
}

// The default query says the game is never over, so every list failure is reported until
// setGameOverQuery installs another.
bool gameGoesOn() {
  return false;
}

bool (*game_over_query)() = gameGoesOn;

// While the game is over objects are torn down, and lists may legitimately miss them.
bool gameOver() {
  return game_over_query();
}

LogManager &log() {
  return LogManager::getInstance();
}

} // namespace

SceneGraph::SceneGraph() : grid(std::make_unique<SpatialGrid>()) {}

SceneGraph::~SceneGraph() = default;

void SceneGraph::setGameOverQuery(bool (*query)()) {
  game_over_query = query;
}

int SceneGraph::startUp() {
  // Only the type map is emptied here; the other lists keep their objects, and the hook is told
  // that anything anywhere may have changed.
  type_map.clear();
  everywhereChanged();
  use_grid = Config::getInstance().getSceneGraph() == SCENE_GRAPH_GRID;
  if (use_grid)
    return startGrid();
  log().writeLog(1, "Scenegraph configuration: SIMPLE");
  return 0;
}

int SceneGraph::startGrid() {
  int width = Config::getInstance().getGridWidth();
  int height = Config::getInstance().getGridHeight();
  if (width <= 0 || height <= 0) {
    log().writeLog("SceneGraph::startUp(): Error! grid cells %d x %d must be positive", width,
                   height);
    return -1;
  }
  // Objects that are already solid go into the fresh grid, so that it holds what solid_objects
  // holds.
  grid->reset(static_cast<float>(width), static_cast<float>(height));
  for (ObjectListIterator it(&solid_objects); !it.isDone(); it.next())
    grid->insert(it.currentObject());
  log().writeLog(1, "Scenegraph configuration: GRID");
  return 0;
}

void SceneGraph::shutDown() {
  type_map.clear();
  everywhereChanged();
}

int SceneGraph::insertObject(Object *p_o) {
  // An inactive object lives only in the inactive list.
  if (!p_o->isActive())
    return inactive_objects.insert(p_o);
  // The hook hears the object's box before the lists change; each later step stops at its first
  // failure.
  hardChanged(p_o, getWorldBox(p_o));
  if (objects.insert(p_o) != 0) {
    log().writeLog("SceneGraph::insertObject(): Error! unable to insert active Object (id %d)",
                   p_o->getId());
    return -1;
  }
  if (type_map[p_o->getType()].insert(p_o) != 0) {
    log().writeLog(
        "SceneGraph::insertObject(): Error! unable to insert Object (id %d) into type map",
        p_o->getId());
    return -1;
  }
  if (p_o->isSolid() && insertSolid(p_o) != 0) {
    log().writeLog("SceneGraph::insertObject(): Error! unable to insert solid Object (id %d)",
                   p_o->getId());
    return -1;
  }
  // Invisible objects go in no layer, so their altitude is not checked.
  if (!p_o->isVisible())
    return 0;
  if (!validAltitude(p_o->getAltitude())) {
    log().writeLog("SceneGraph::insertObject(): Warning! Altitude %d not in range [%d,%d]",
                   p_o->getAltitude(), 0, MAX_ALTITUDE);
    return -1;
  }
  if (visible_objects[p_o->getAltitude()].insert(p_o) != 0) {
    log().writeLog("SceneGraph::insertObject(): Error! unable to insert visible object (id %d)",
                   p_o->getId());
    return -1;
  }
  return 0;
}

int SceneGraph::removeObject(Object *p_o) {
  // Each removal returns 0 or a negative code, so the sum turns negative as soon as any one fails;
  // a visible object with an out-of-range altitude counts as one failure.
  int result = 0;
  if (p_o->isActive()) {
    hardChanged(p_o, getWorldBox(p_o));
    result += objects.remove(p_o);
    result += removeFromType(p_o, p_o->getType());
    if (p_o->isVisible()) {
      if (validAltitude(p_o->getAltitude()))
        result += visible_objects[p_o->getAltitude()].remove(p_o);
      else
        result -= 1;
    }
    if (p_o->isSolid())
      result += removeSolid(p_o);
  } else {
    result += inactive_objects.remove(p_o);
  }
  if (result < 0) {
    log().writeLog("SceneGraph::removeObject(): Error removing Object (id %d)! Pointer is %p.",
                   p_o->getId(), static_cast<void *>(p_o));
    return -1;
  }
  return 0;
}

ObjectList SceneGraph::activeObjects() const {
  // Returns a copy, so callers may change what they get without touching the graph.
  return objects;
}

ObjectList SceneGraph::inactiveObjects() const {
  return inactive_objects;
}

ObjectList SceneGraph::visibleObjects(int altitude) const {
  if (!validAltitude(altitude)) {
    log().writeLog("SceneGraph::visibleObjects(): Warning! altitude %d not in [%d,%d].", altitude,
                   0, MAX_ALTITUDE);
    return ObjectList();
  }
  return visible_objects[altitude];
}

ObjectList SceneGraph::objectsOfType(std::string type) {
  auto entry = type_map.find(type);
  // Uses find, not operator[], so asking for an unknown type leaves no empty entry behind.
  return entry == type_map.end() ? ObjectList() : entry->second;
}

// A type's entry goes with its last object, so that types that come and go do not pile up.
int SceneGraph::removeFromType(Object *p_o, const std::string &type) {
  auto entry = type_map.find(type);
  if (entry == type_map.end())
    return -1;
  int result = entry->second.remove(p_o);
  if (entry->second.isEmpty())
    type_map.erase(entry);
  return result;
}

// The grid answers from the world boxes it keeps up to date, in the solid list's order, so both
// kinds give the same answer.
ObjectList SceneGraph::getCollisions(const Object *p_o, Vector where) const {
  ObjectList collisions;
  // The mover's box placed at where, so a move can be tested before it is made.
  Box moved_box = getWorldBox(p_o, where);
  // The grid fills the touching scratch list; when it reports false, every solid object is scanned
  // instead.
  if (use_grid && grid->findTouching(moved_box, touching)) {
    for (Object *p_other : touching)
      if (p_other != p_o)
        collisions.insert(p_other);
    return collisions;
  }
  for (ObjectListIterator it(&solid_objects); !it.isDone(); it.next()) {
    Object *p_other = it.currentObject();
    if (p_other != p_o && boxIntersectsBox(moved_box, getWorldBox(p_other)))
      collisions.insert(p_other);
  }
  return collisions;
}

ObjectList SceneGraph::hardObjectsIn(Box area) const {
  ObjectList hard;
  // The grid holds soft objects too, so its answer is filtered down to HARD ones.
  if (use_grid && grid->findTouching(area, touching)) {
    for (Object *p_other : touching)
      if (p_other->getSolidness() == HARD)
        hard.insert(p_other);
    return hard;
  }
  for (ObjectListIterator it(&solid_objects); !it.isDone(); it.next()) {
    Object *p_other = it.currentObject();
    if (p_other->getSolidness() == HARD && boxIntersectsBox(area, getWorldBox(p_other)))
      hard.insert(p_other);
  }
  return hard;
}

int SceneGraph::updateActive(Object *p_o, bool new_active) {
  // Compares with the flag the object still holds, so it must be called before the object changes
  // it.
  if (new_active == p_o->isActive())
    return 0;
  hardChanged(p_o, getWorldBox(p_o));
  return new_active ? activate(p_o) : deactivate(p_o);
}

int SceneGraph::deactivate(Object *p_o) {
  int result = 0;
  std::string type_name = p_o->getType();
  // Every failure below is passed over once the game is over, except an insertion into the type
  // map.
  if (objects.remove(p_o) != 0 && !gameOver()) {
    log().writeLog("SceneGraph::updateActive(): remove object (%s) failed for objects!",
                   type_name.c_str());
    result = -1;
  }
  result += removeFromType(p_o, type_name);
  if (p_o->isVisible() && visible_objects[p_o->getAltitude()].remove(p_o) != 0 && !gameOver()) {
    log().writeLog(
        "SceneGraph::updateActive(): remove visible object (%s) failed for visible_objects!",
        type_name.c_str());
    result = -1;
  }
  if (p_o->isSolid() && removeSolid(p_o) != 0 && !gameOver()) {
    log().writeLog("SceneGraph::updateActive(): remove object (%s) failed for solid_objects!",
                   type_name.c_str());
    result = -1;
  }
  if (inactive_objects.insert(p_o) != 0 && !gameOver()) {
    log().writeLog("SceneGraph::updateActive(): insert object (%s) failed for inactive_objects!",
                   type_name.c_str());
    result = -1;
  }
  return result;
}

int SceneGraph::activate(Object *p_o) {
  int result = 0;
  std::string type_name = p_o->getType();
  if (objects.insert(p_o) != 0 && !gameOver()) {
    log().writeLog("SceneGraph::updateActive(): insert Object (%s) failed for objects!",
                   type_name.c_str());
    result = -1;
  }
  // A type-map failure ends the activation at once, game over or not.
  if (type_map[type_name].insert(p_o) != 0) {
    log().writeLog("SceneGraph::updateActive(): Error! insert Object (%s) failed for type map!",
                   type_name.c_str());
    return -1;
  }
  if (p_o->isVisible() && visible_objects[p_o->getAltitude()].insert(p_o) != 0 && !gameOver()) {
    log().writeLog("SceneGraph::updateActive(): insert Object (%s) failed for visible_objects!",
                   type_name.c_str());
    result = -1;
  }
  if (p_o->isSolid() && insertSolid(p_o) != 0 && !gameOver()) {
    log().writeLog("SceneGraph::updateActive(): insert object (%s) failed for solid_objects!",
                   type_name.c_str());
    result = -1;
  }
  if (inactive_objects.remove(p_o) != 0 && !gameOver()) {
    log().writeLog("SceneGraph::updateActive(): remove object (%s) failed for inactive_objects!",
                   type_name.c_str());
    result = -1;
  }
  return result;
}

int SceneGraph::updateVisible(Object *p_o, bool new_visible) {
  // An inactive object is in no layer, so its visibility can change without the graph.
  if (!p_o->isActive() || new_visible == p_o->isVisible())
    return 0;
  ObjectList &layer = visible_objects[p_o->getAltitude()];
  if (new_visible) {
    if (layer.insert(p_o) != 0 && !gameOver()) {
      log().writeLog("SceneGraph::updateVisible(): unable to add visible object (%s)",
                     p_o->getType().c_str());
      return -1;
    }
  } else if (layer.remove(p_o) != 0 && !gameOver()) {
    log().writeLog("SceneGraph::updateVisible(): unable to remove visible object (%s)",
                   p_o->getType().c_str());
    return -1;
  }
  return 0;
}

int SceneGraph::updateAltitude(Object *p_o, int new_altitude) {
  if (!p_o->isActive())
    return 0;
  if (!validAltitude(new_altitude)) {
    log().writeLog("SceneGraph::updateAltitude(): New altitude %d not in [%d,%d]!  No update.",
                   new_altitude, 0, MAX_ALTITUDE);
    return -1;
  }
  int old_altitude = p_o->getAltitude();
  // Both altitudes are checked even for an invisible object, which has no layer to move between.
  if (!validAltitude(old_altitude)) {
    log().writeLog("SceneGraph::updateAltitude(): Old altitude %d not in [%d,%d]! This is "
                   "unxepected. No update.",
                   old_altitude, 0, MAX_ALTITUDE);
    return -1;
  }
  if (!p_o->isVisible())
    return 0;
  if (visible_objects[old_altitude].remove(p_o) != 0 && !gameOver()) {
    log().writeLog("SceneGraph::updateAltitude(): remove from old altitude (%d) failed!",
                   old_altitude);
    return -1;
  }
  if (visible_objects[new_altitude].insert(p_o) != 0) {
    log().writeLog("SceneGraph::updateAltitude()): insert visible object at altitude %d failed!",
                   new_altitude);
    return -1;
  }
  return 0;
}

int SceneGraph::updateSolidness(Object *p_o, Solidness new_solidness) {
  if (!p_o->isActive())
    return 0;
  // The hook hears only a crossing of the HARD line: HARD to SOFT or SPECTRAL to HARD does, SOFT
  // to SPECTRAL does not.
  if (hard_change_hook && (p_o->getSolidness() == HARD) != (new_solidness == HARD))
    hard_change_hook(getWorldBox(p_o));
  bool becomes_solid = new_solidness == HARD || new_solidness == SOFT;
  // HARD to SOFT or back leaves the solid list untouched, since the object is solid either way.
  if (p_o->isSolid() && new_solidness == SPECTRAL) {
    // Only reported: the object is no longer solid whether or not the list held it.
    if (removeSolid(p_o) != 0 && !gameOver())
      log().writeLog("SceneGraph::updateSolidness(): unable to remove solid object (%s)",
                     p_o->getType().c_str());
  }
  if (!p_o->isSolid() && becomes_solid) {
    if (insertSolid(p_o) != 0 && !gameOver()) {
      log().writeLog("SceneGraph::updateSolidness(): Error! unable to insert solid object");
      return -1;
    }
  }
  return 0;
}

int SceneGraph::updateType(Object *p_o, std::string new_type) {
  // The object moves from its old type's list, which is dropped if left empty, to the new type's.
  std::string old_type = p_o->getType();
  if (removeFromType(p_o, old_type) != 0) {
    log().writeLog("SceneGraph::updateType(): Error! Unable to remove Object (%d) type %s",
                   p_o->getId(), old_type.c_str());
    return -1;
  }
  if (type_map[new_type].insert(p_o) != 0) {
    log().writeLog("SceneGraph::updateType(): Error! Unable to insert Object (%d) type %s",
                   p_o->getId(), old_type.c_str());
    return -1;
  }
  return 0;
}

// Only active solid objects are in the grid; the others, particles for one, move freely.
int SceneGraph::updatePosition(Object *p_o, Vector new_pos) {
  // Both the old and the new world box go to the hook, so the area left and the area entered are
  // both refreshed.
  if (p_o->isActive()) {
    hardChanged(p_o, getWorldBox(p_o));
    hardChanged(p_o, getWorldBox(p_o, new_pos));
  }
  if (use_grid && p_o->isActive() && p_o->isSolid())
    grid->move(p_o, getWorldBox(p_o, new_pos));
  return 0;
}

int SceneGraph::updateBox(Object *p_o, Box new_box) {
  if (!p_o->isActive())
    return 0;
  // The box is relative to the object; with corner (1,2) and position (10,5) the world box starts
  // at (11,7).
  new_box.setCorner(new_box.getCorner() + p_o->getPosition());
  hardChanged(p_o, getWorldBox(p_o));
  hardChanged(p_o, new_box);
  if (use_grid && p_o->isSolid())
    grid->move(p_o, new_box);
  return 0;
}

void SceneGraph::setHardChangeHook(std::function<void(Box world_box)> hook) {
  hard_change_hook = std::move(hook);
}

void SceneGraph::hardChanged(const Object *p_o, Box world_box) {
  // Soft and spectral objects never reach the hook.
  if (hard_change_hook && p_o->getSolidness() == HARD)
    hard_change_hook(world_box);
}

void SceneGraph::everywhereChanged() {
  // A box from minus infinity with infinite sides covers every point.
  const float infinity = std::numeric_limits<float>::infinity();
  if (hard_change_hook)
    hard_change_hook(Box(Vector(-infinity, -infinity), infinity, infinity));
}

int SceneGraph::insertSolid(Object *p_o) {
  // The grid gets the object only after the list accepts it, so the grid never holds one the list
  // refused.
  if (solid_objects.insert(p_o) != 0)
    return -1;
  if (use_grid)
    grid->insert(p_o);
  return 0;
}

int SceneGraph::removeSolid(Object *p_o) {
  // The grid drops the object before the list's own answer is returned, whatever that answer is.
  if (use_grid)
    grid->remove(p_o);
  return solid_objects.remove(p_o);
}

} // namespace tq
