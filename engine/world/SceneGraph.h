#pragma once
// The world manager's index of its objects: active, solid, visible-by-altitude, inactive and
// by-type lists, so that each question asked every step walks one short list. The grid kind also
// files the solid objects in a spatial grid for collision queries. It borrows the objects; the
// world manager owns them.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ObjectList.h"
#include "core/Vector.h"
#include "world/Object.h"

namespace tq {

class SpatialGrid;

class SceneGraph {
public:
  SceneGraph();
  ~SceneGraph();
  SceneGraph(const SceneGraph &) = delete;
  SceneGraph &operator=(const SceneGraph &) = delete;

  // Asked whether the game is over before a list that misses an object is reported: the game
  // loop enters its own; until then the game goes on.
  static void setGameOverQuery(bool (*query)());

  // Takes its kind from the configuration's scene_graph; the grid kind files the solid objects
  // already in the lists.
  int startUp();
  void shutDown();

  int insertObject(Object *p_o);
  int removeObject(Object *p_o);

  // Queries hand out copies, so callers may change the world while walking them.
  ObjectList activeObjects() const;
  ObjectList inactiveObjects() const;
  ObjectList visibleObjects(int altitude) const;
  ObjectList objectsOfType(std::string type);
  ObjectList getCollisions(const Object *p_o, Vector where) const;
  // Every HARD object whose world box touches area (edges count), in the order getCollisions
  // meets them, so that the first of them that touches a box is the first HARD object a
  // collision query for that box would report.
  ObjectList hardObjectsIn(Box area) const;

  // Called by the object's setters before the attribute changes; the object still reports its
  // old value while these run.
  int updateActive(Object *p_o, bool new_active);
  int updateVisible(Object *p_o, bool new_visible);
  int updateAltitude(Object *p_o, int new_altitude);
  int updateSolidness(Object *p_o, Solidness new_solidness);
  int updateType(Object *p_o, std::string new_type);
  int updatePosition(Object *p_o, Vector new_pos);
  // For a box that changes without the object leaving the lists (an animation's box).
  int updateBox(Object *p_o, Box new_box);

  // Called with a world box wherever the answer to hardObjectsIn may have changed: that of a
  // HARD object that is about to enter or leave the lists, to become or stop being HARD, and both
  // the box it leaves and the box it takes when it moves or its box changes. A box without finite
  // edges (at start-up and shut-down) stands for the whole plane. Lets those who keep answers
  // drawn from the hard objects keep them as long as they hold. Null for none.
  void setHardChangeHook(std::function<void(Box world_box)> hook);

private:
  int deactivate(Object *p_o);
  int activate(Object *p_o);
  // The solid list and the grid change together, so the grid's filing order is the list's order.
  int insertSolid(Object *p_o);
  int removeSolid(Object *p_o);
  int startGrid();
  int removeFromType(Object *p_o, const std::string &type);
  // Tells the hook about world_box if p_o is HARD.
  void hardChanged(const Object *p_o, Box world_box);
  void everywhereChanged();

  ObjectList objects;
  ObjectList solid_objects;
  ObjectList visible_objects[MAX_ALTITUDE + 1];
  ObjectList inactive_objects;
  std::map<std::string, ObjectList> type_map;
  bool use_grid = false;
  std::unique_ptr<SpatialGrid> grid;
  // Reused by every collision query.
  mutable std::vector<Object *> touching;
  std::function<void(Box world_box)> hard_change_hook;
};

} // namespace tq
